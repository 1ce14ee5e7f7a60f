#include "tiff_p.h"

#include <cstdarg>
#include <unistd.h>

namespace varnell::kit::tiff {

bool Handle::open(FILE* file, const char* path, const char* mode) {
    const int fd = ::dup(fileno(file));
    if (fd < 0)
        return false;
    ::lseek(fd, 0, SEEK_SET);
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        ::close(fd);
        return false;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibraryAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, this);
    tif_ = TIFFFdOpenExt(fd, path, mode, options);
    TIFFOpenOptionsFree(options);
    if (!tif_)
        ::close(fd);
    return tif_ != nullptr;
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
    if (handle->error_.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        handle->error_ = text;
    }
    return 1;
}

} // namespace varnell::kit::tiff
