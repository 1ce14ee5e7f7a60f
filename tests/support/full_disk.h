#pragma once
// Saving onto a full disk, for the tests of every file the program writes: a small file system
// of the test's own that is filled to the last byte, and the save fault that stands in for one
// where no file system can be mounted. Qt-free, for the engine's tests too.

#include "platform/core/safe_save.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace varnell::test {

inline std::vector<char> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void putFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, to show that a failed save left nothing behind.
inline std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace detail {

inline bool writeProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Moves the process into a mount namespace of its own whose mounts reach no other process and
// vanish with it: directly as root, otherwise inside a user namespace of its own (which needs a
// process of one thread). Tried once; the answer is why not, empty when it worked.
inline std::string enterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string uid = std::to_string(::getuid());
        const std::string gid = std::to_string(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        writeProcFile("/proc/self/setgroups", "deny");
        if (!writeProcFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return "no user mapping in the user namespace";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts cannot be made private: ") + std::strerror(errno);
    return {};
}

} // namespace detail

// A tmpfs of a few pages on a temporary folder of its own, unmounted and removed when the
// object goes. prepare() lays down the files that must survive; fill() then takes every free
// byte.
class SmallDisk {
public:
    static constexpr size_t kSize = 256 * 1024;

    SmallDisk() {
        static const std::string refused = detail::enterPrivateMounts();
        why_ = refused;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varnell-full-disk-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            why_ = "no temporary folder";
            return;
        }
        folder_ = pattern;
        if (!why_.empty())
            return;
        const std::string options = "size=" + std::to_string(kSize) + ",mode=0777";
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
            0) {
            why_ = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Why there is no small disk, for the skip message.
    const std::string& why() const { return why_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Writes a filler file until the disk refuses another byte.
    void fill() const {
        std::FILE* filler = std::fopen((folder_ / "filler").c_str(), "wb");
        if (!filler)
            return;
        std::setvbuf(filler, nullptr, _IONBF, 0);
        const std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        // The last partial page.
        while (std::fputc('x', filler) != EOF) {
        }
        std::fclose(filler);
    }

private:
    std::filesystem::path folder_;
    std::string why_;
    bool mounted_ = false;
};

// Makes the saves of the program fail as a full disk would, for as long as it lives: fault is
// "write:N", "sync" or "rename" (platform/core/safe_save.h).
class ScopedSaveFault {
public:
    explicit ScopedSaveFault(const char* fault) { ::setenv(kSafeSaveFaultVariable, fault, 1); }
    ~ScopedSaveFault() { ::unsetenv(kSafeSaveFaultVariable); }
    ScopedSaveFault(const ScopedSaveFault&) = delete;
    ScopedSaveFault& operator=(const ScopedSaveFault&) = delete;
};

// The faults that stand for a full disk at each step of a save.
inline constexpr const char* kSaveFaults[] = {"write:1", "sync", "rename"};

} // namespace varnell::test
