#pragma once
// What the TIFF reader and writer share: a libtiff handle over the kit's open file whose
// errors and warnings are collected instead of printed.

#include "file_kit_p.h"

#include "platform/core/safe_save.h"

#include <functional>
#include <string>

#include <tiffio.h>

namespace varnell::kit::tiff {

// The largest single allocation libtiff may make for one file.
constexpr tmsize_t kMaxLibraryAlloc = tmsize_t{1} << 30;

class Handle {
public:
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }

    // Opens libtiff for reading on a duplicate of the descriptor, from its start.
    bool open(int descriptor, const char* path, const char* mode);
    // Opens libtiff for writing the save's file: every write goes through the save's checks.
    bool create(SafeSave& save, const char* path);
    // Flushes a file being written: false on a write failure.
    bool flush();
    void close();
    TIFF* get() const { return tif_; }
    // The first error libtiff reported, empty when none.
    const std::string& error() const { return error_; }
    // The kit's code for the first error, or fallback when it says nothing more precise.
    int32_t errorCode(int32_t fallback) const;

private:
    bool openWith(TIFFOpenOptions* options, const std::function<TIFF*(TIFFOpenOptions*)>& open);
    static int onError(TIFF*, void* self, const char* module, const char* format, va_list args);
    static int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }
    TIFF* tif_ = nullptr;
    std::string error_;
};

} // namespace varnell::kit::tiff
