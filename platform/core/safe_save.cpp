#include "safe_save.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace varnell {

namespace {

constexpr size_t kStreamBuffer = size_t{1} << 20;
constexpr int kNameAttempts = 100;
constexpr int kRandomChars = 8;
constexpr mode_t kCreateMode = 0666;
constexpr mode_t kPermissionBits = 07777;

// Saving through a symbolic link replaces the file it points to, not the link.
std::string resolvedTarget(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return name;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : name;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

ssize_t streamWrite(void* cookie, const char* data, size_t n) {
    return static_cast<SafeSave*>(cookie)->write(data, n) ? static_cast<ssize_t>(n) : -1;
}

// A writer that fills a file out of order (a bottom-up bitmap written from its top row) moves
// the descriptor; the stream's buffer is flushed first.
int streamSeek(void* cookie, off64_t* position, int whence) {
    const off_t at = ::lseek(static_cast<SafeSave*>(cookie)->descriptor(), *position, whence);
    if (at < 0)
        return -1;
    *position = at;
    return 0;
}

} // namespace

std::string SafeSaveTemporaryPrefix(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + base + ".";
}

SafeSave::Fault SafeSave::faultFromEnvironment() {
    const char* value = std::getenv(kSafeSaveFaultVariable);
    if (!value)
        return {};
    const std::string_view text(value);
    constexpr std::string_view write = "write:";
    if (text.starts_with(write)) {
        Fault fault{0, SafeSaveStep::Write};
        std::from_chars(text.data() + write.size(), text.data() + text.size(), fault.failingWrite);
        return fault;
    }
    if (text == "sync")
        return {0, SafeSaveStep::Sync};
    if (text == "rename")
        return {0, SafeSaveStep::Rename};
    return {};
}

SafeSave::SafeSave(const std::string& target)
    : target_(resolvedTarget(target)), fault_(faultFromEnvironment()) {
    create();
}

SafeSave::~SafeSave() {
    discard();
}

void SafeSave::create() {
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return fail(SafeSaveStep::Create, EISDIR);
    // Only a file that could be overwritten in place is replaced.
    if (exists && (!S_ISREG(st.st_mode) || ::access(target_.c_str(), W_OK) != 0))
        return fail(SafeSaveStep::Create, EACCES);
    const std::string prefix = SafeSaveTemporaryPrefix(target_);
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < kRandomChars; ++i)
            name += kChars[pick(random)];
        // A new file like any other: its mode comes from the umask.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kCreateMode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(SafeSaveStep::Create, errno);
        }
        fd_ = fd;
        temporary_ = name;
        // The file that replaces an existing one keeps its permissions.
        if (exists)
            ::fchmod(fd_, st.st_mode & kPermissionBits);
        return;
    }
    fail(SafeSaveStep::Create, EEXIST);
}

void SafeSave::fail(SafeSaveStep step, int error) {
    if (error_ != 0)
        return;
    error_ = error != 0 ? error : EIO;
    failedStep_ = step;
}

bool SafeSave::write(const void* data, size_t n) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (error_ == 0 && n > 0) {
        if (injected(SafeSaveStep::Write) && ++writes_ == fault_.failingWrite) {
            fail(SafeSaveStep::Write, ENOSPC);
            break;
        }
        const ssize_t done = ::write(fd_, bytes, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            fail(SafeSaveStep::Write, done < 0 ? errno : ENOSPC);
            break;
        }
        bytes += done;
        n -= static_cast<size_t>(done);
    }
    return error_ == 0;
}

FILE* SafeSave::stream() {
    if (stream_ || error_ != 0)
        return stream_;
    const cookie_io_functions_t functions{nullptr, streamWrite, streamSeek, nullptr};
    stream_ = ::fopencookie(this, "wb", functions);
    if (!stream_)
        fail(SafeSaveStep::Create, ENOMEM);
    else
        std::setvbuf(stream_, nullptr, _IOFBF, kStreamBuffer);
    return stream_;
}

int SafeSave::commit() {
    if (stream_) {
        if (std::fflush(stream_) != 0)
            fail(SafeSaveStep::Write, EIO);
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (error_ == 0) {
        // A file system without a sync of its own (EINVAL) has nothing more to write.
        if (injected(SafeSaveStep::Sync))
            fail(SafeSaveStep::Sync, ENOSPC);
        else if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
            fail(SafeSaveStep::Sync, errno);
    }
    if (error_ == 0) {
        // Some file systems report a failed write only when the file is closed.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            fail(SafeSaveStep::Write, errno);
    }
    if (error_ == 0) {
        if (injected(SafeSaveStep::Rename))
            fail(SafeSaveStep::Rename, ENOSPC);
        else if (::rename(temporary_.c_str(), target_.c_str()) != 0)
            fail(SafeSaveStep::Rename, errno);
    }
    if (error_ != 0) {
        discard();
        return error_;
    }
    temporary_.clear();
    // The new name is made lasting too. The file is in place already: a failure here is no
    // longer one of the save.
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return 0;
}

void SafeSave::discard() {
    if (stream_) {
        fail(SafeSaveStep::Write, ECANCELED);
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

int SafeSaveBytes(const std::string& target, const void* data, size_t size) {
    SafeSave save(target);
    save.write(data, size);
    return save.commit();
}

} // namespace varnell
