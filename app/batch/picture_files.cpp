#include "picture_files.h"

#include "app/core/files/file_kit.h"
#include "app/core/picture/dib_image.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnell::batch {

namespace {

// Mode of a new file before the umask, as open() and the kit create them.
constexpr mode_t kNewFileMode = 0666;

// A file of the result's folder, created here as a regular file under a name of its own,
// that the kit writes the result into: the kit writes through a link it is given, a new
// file is never one. Removed unless it was put in place.
class StagingFile {
public:
    ~StagingFile() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }

    // The result's mode is an existing file's own, else a new file's.
    int32_t create(const std::string& target) {
        struct stat st {};
        const bool exists = ::lstat(target.c_str(), &st) == 0;
        if (exists && S_ISREG(st.st_mode) && ::access(target.c_str(), W_OK) != 0)
            return kKitCannotCreate;
        const std::filesystem::path name(target);
        const std::string extension = name.extension().string();
        std::filesystem::path hidden = name.parent_path() / ".";
        hidden += name.stem();
        hidden += "-XXXXXX";
        hidden += extension;
        std::string pattern = hidden.string();
        const int fd = ::mkostemps(pattern.data(), int(extension.size()), O_CLOEXEC);
        if (fd < 0)
            return errno == ENOSPC ? kKitWriteError : kKitCannotCreate;
        path_ = pattern;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        const mode_t mode =
            exists && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : (kNewFileMode & ~mask);
        const bool moded = ::fchmod(fd, mode) == 0;
        ::close(fd);
        return moded ? kKitOk : kKitCannotCreate;
    }

    const std::string& path() const { return path_; }

    int32_t putInPlaceOf(const std::string& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return kKitCannotCreate;
        path_.clear();
        return kKitOk;
    }

private:
    std::string path_;
};

} // namespace

int32_t loadPicture(const std::string& path, TDIBImage& picture) {
    picture.Release();
    return picture.LoadFromFile(path);
}

int32_t savePicture(const TDIBImage& picture, const std::string& path,
                    const SaveSettings& settings) {
    if (kitFormatForName(path) == KitFormat::None || picture.IsEmpty())
        return kKitBadRequest;
    ImageExportOptions options;
    options.Interlaced = settings.pngInterlaced;
    options.TiffCompression = settings.tiffPackBits ? 1 : 0;
    options.JpegQuality = settings.jpegQuality;
    StagingFile staging;
    if (const int32_t code = staging.create(path); code != kKitOk)
        return code;
    // The kit writes its own temporary file, checks every write and the flush, syncs it and
    // renames it over the staging file; the staging file then takes the result's name.
    if (const int32_t code = picture.SaveToFile(staging.path(), nullptr, options); code != kKitOk)
        return code;
    return staging.putInPlaceOf(path);
}

} // namespace varnell::batch
