/*
 * Opens TIFF files through libtiff, either on a descriptor or on a save that is still being
 * written, and turns libtiff's messages into the kit's codes. Both ways go through openWith(),
 * which installs this handle's own error and warning handlers. onError() keeps the first message,
 * which flush() treats as failure and errorCode() searches for known phrases.
 */
#include "tiff_p.h"

#include <cstdarg>
#include <sys/stat.h>
#include <unistd.h>

namespace varnell::kit::tiff {

namespace {

// libtiff's file calls over a save: writes go through the save, seeks and reads to its
// descriptor.
tmsize_t saveRead(thandle_t save, void* data, tmsize_t n) {
    return ::read(static_cast<SafeSave*>(save)->descriptor(), data, static_cast<size_t>(n));
}
tmsize_t saveWrite(thandle_t save, void* data, tmsize_t n) {
    // All or nothing: a failed write is reported as -1, never as a partial count.
    return static_cast<SafeSave*>(save)->write(data, static_cast<size_t>(n)) ? n : -1;
}
toff_t saveSeek(thandle_t save, toff_t offset, int whence) {
    const off_t at =
        ::lseek(static_cast<SafeSave*>(save)->descriptor(), static_cast<off_t>(offset), whence);
    return at < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(at);
}
// The save belongs to the caller of create(), so closing the TIFF leaves it open.
int saveClose(thandle_t) {
    return 0;
}
toff_t saveSize(thandle_t save) {
    struct stat st {};
    return ::fstat(static_cast<SafeSave*>(save)->descriptor(), &st) == 0
               ? static_cast<toff_t>(st.st_size)
               : 0;
}
// 0 means not mapped, which makes libtiff use the read and seek calls instead.
int noMap(thandle_t, void**, toff_t*) {
    return 0;
}
void noUnmap(thandle_t, void*, toff_t) {}

} // namespace

bool Handle::openWith(TIFFOpenOptions* options,
                      const std::function<TIFF*(TIFFOpenOptions*)>& open) {
    if (!options)
        return false;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibraryAlloc);
    // The handlers receive this pointer, so the handle must stay at its address while the TIFF is
    // open.
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, this);
    tif_ = open(options);
    TIFFOpenOptionsFree(options);
    return tif_ != nullptr;
}

bool Handle::open(int descriptor, const char* path, const char* mode) {
    // TIFFClose closes the descriptor it was given, so it gets a duplicate. The two share one file
    // position, so the rewind below moves the caller's as well.
    const int fd = ::dup(descriptor);
    if (fd < 0)
        return false;
    ::lseek(fd, 0, SEEK_SET);
    const bool opened = openWith(TIFFOpenOptionsAlloc(), [&](TIFFOpenOptions* options) {
        return TIFFFdOpenExt(fd, path, mode, options);
    });
    // After a failed open the duplicate is still ours to close.
    if (!opened)
        ::close(fd);
    return opened;
}

bool Handle::create(SafeSave& save, const char* path) {
    return openWith(TIFFOpenOptionsAlloc(), [&](TIFFOpenOptions* options) {
        return TIFFClientOpenExt(path, "w", &save, saveRead, saveWrite, saveSeek, saveClose,
                                 saveSize, noMap, noUnmap, options);
    });
}

bool Handle::flush() {
    return tif_ && TIFFFlush(tif_) == 1 && error_.empty();
}

void Handle::close() {
    if (tif_)
        TIFFClose(tif_);
    tif_ = nullptr;
}

int32_t Handle::errorCode(int32_t fallback) const {
    auto has = [this](const char* text) { return error_.find(text) != std::string::npos; };
    if (error_.empty())
        return fallback;
    // The order decides when several phrases match: a message with both "Write error" and "memory"
    // gives kKitTooLarge. "emory" matches either case of the first letter.
    if (has("emory") || has("exceeds limit") || has("too large"))
        return kKitTooLarge;
    if (has("not configured") || has("Sorry") || has("not supported") || has("Cannot handle"))
        return kKitUnsupported;
    if (has("Write error") || has("Error writing"))
        return kKitWriteError;
    if (has("Read error") || has("Seek error") || has("EOF") || has("end of file"))
        return kKitReadError;
    return fallback;
}

int Handle::onError(TIFF*, void* self, const char*, const char* format, va_list args) {
    auto* handle = static_cast<Handle*>(self);
    // Later messages are often consequences of the first, so they are dropped; text beyond 511
    // characters is cut.
    if (handle->error_.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        handle->error_ = text;
    }
    // Nonzero tells libtiff the message was handled, so its global handler is not called.
    return 1;
}

} // namespace varnell::kit::tiff
