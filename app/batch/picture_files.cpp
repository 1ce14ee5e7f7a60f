#include "picture_files.h"

#include "stop_signals.h"

#include "app/core/files/bmp_p.h"
#include "app/core/files/file_kit.h"
#include "app/core/files/jpeg_p.h"
#include "app/core/files/pcx_p.h"
#include "app/core/files/tiff_p.h"
#include "app/core/picture/dib_image.h"

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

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
        clearScratch();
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
        // The name is chosen where the parent of a worker reads it, before the file exists.
        char* chosen = scratchName(pattern);
        const int fd = ::mkostemps(chosen, int(extension.size()), O_CLOEXEC);
        if (fd < 0)
            return errno == ENOSPC ? kKitWriteError : kKitCannotCreate;
        path_ = chosen;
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
        clearScratch();
        return kKitOk;
    }

private:
    std::string path_;
};

using FileCloser = decltype(&std::fclose);
using OpenedFile = std::unique_ptr<FILE, FileCloser>;

constexpr size_t kPngHeaderBytes = 24; // signature, IHDR length and type, width, height
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kPngWidthAt = 16;

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::optional<PictureDimensions> bmpDimensions(FILE* file, uint64_t size) {
    kit::FileReader in(file, size);
    kit::bmp::Header header;
    if (kit::bmp::readHeader(in, header) != kKitOk)
        return std::nullopt;
    return PictureDimensions{header.width, header.height};
}

std::optional<PictureDimensions> pcxDimensions(FILE* file) {
    std::array<uint8_t, kit::pcx::kHeaderSize> bytes{};
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        bytes[0] != kit::pcx::kManufacturer)
        return std::nullopt;
    const kit::pcx::Header header = kit::pcx::parseHeader(bytes.data());
    return PictureDimensions{header.width, header.height};
}

std::optional<PictureDimensions> pngDimensions(FILE* file) {
    std::array<uint8_t, kPngHeaderBytes> bytes{};
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()))
        return std::nullopt;
    return PictureDimensions{bigEndian32(&bytes[kPngWidthAt]),
                             bigEndian32(&bytes[kPngWidthAt + 4])};
}

struct JpegHeader {
    jpeg_decompress_struct info{};
    kit::jpeg::ErrorManager errors{};
    bool created = false;
};

// Every libjpeg call is made here, below the setjmp; only plain values live in this frame.
bool readJpegHeader(JpegHeader& header, FILE* file) {
    if (setjmp(header.errors.jump))
        return false;
    header.info.err = kit::jpeg::installErrors(header.errors, true);
    jpeg_create_decompress(&header.info);
    header.created = true;
    jpeg_stdio_src(&header.info, file);
    jpeg_read_header(&header.info, TRUE);
    return true;
}

std::optional<PictureDimensions> jpegDimensions(FILE* file) {
    JpegHeader header;
    const bool read = readJpegHeader(header, file);
    std::optional<PictureDimensions> dimensions;
    if (read)
        dimensions = PictureDimensions{header.info.image_width, header.info.image_height};
    if (header.created)
        jpeg_destroy_decompress(&header.info);
    return dimensions;
}

std::optional<PictureDimensions> tiffDimensions(FILE* file, const std::string& path) {
    kit::tiff::Handle handle;
    if (!handle.open(::fileno(file), path.c_str(), "r"))
        return std::nullopt;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!TIFFGetField(handle.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(handle.get(), TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    return PictureDimensions{width, height};
}

// Writes a result as savePicture says: write(staged) writes the file under the staging
// file's name and gives the kit's code.
template <class Write> int32_t throughStaging(const std::string& path, const Write& write) {
    // A stop signal while the files below exist stops the kit at its next progress report.
    const StopHeldOff holdOff;
    StagingFile staging;
    if (const int32_t code = staging.create(path); code != kKitOk)
        return code;
    if (const int32_t code = write(staging.path()); code != kKitOk)
        return code;
    return staging.putInPlaceOf(path);
}

} // namespace

std::optional<PictureDimensions> pictureDimensions(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const OpenedFile file(std::fopen(path.c_str(), "rbe"), &std::fclose);
    if (!file)
        return std::nullopt;
    switch (kitFormatForName(path)) {
    case KitFormat::Bmp:
        return bmpDimensions(file.get(), uint64_t(st.st_size));
    case KitFormat::Jpeg:
        return jpegDimensions(file.get());
    case KitFormat::Tiff:
        return tiffDimensions(file.get(), path);
    case KitFormat::Png:
        return pngDimensions(file.get());
    case KitFormat::Pcx:
        return pcxDimensions(file.get());
    case KitFormat::None:
        break;
    }
    return std::nullopt;
}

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
    // The kit writes its own temporary file, checks every write and the flush, syncs it and
    // renames it over the staging file; the staging file then takes the result's name.
    return throughStaging(path, [&](const std::string& staged) {
        return picture.SaveToFile(staged, stopWhenSignalled, options);
    });
}

KitConversion convertPicture(const std::string& input, const std::string& output,
                             const SaveSettings& settings, KitStripWork& work,
                             const KitOverlapQuery& overlap) {
    const KitFormat format = kitFormatForName(output);
    if (format == KitFormat::None)
        return {kKitBadRequest, true};
    const uint32_t flags =
        kitExportFlags(format, settings.pngInterlaced, settings.tiffPackBits, settings.jpegQuality);
    KitConversion result{kKitOk, true};
    const int32_t code = throughStaging(output, [&](const std::string& staged) {
        result = kitConvertInStrips(input.c_str(), staged.c_str(), flags, work, stopWhenSignalled,
                                    overlap);
        return result.code;
    });
    // Otherwise the staging file could not be made or put in place.
    if (code == result.code)
        return result;
    return {code, true};
}

} // namespace varnell::batch
