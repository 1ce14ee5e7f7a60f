#pragma once
// What the PNG reader and writer share: libpng's error and I/O callbacks routed to the kit's
// result codes. libpng reports a fatal error by a long jump back to the setjmp of the codec,
// which sits in a function that holds no C++ objects with destructors.

#include "app/image/file_kit_p.h"

#include <png.h>

namespace varnell::kit::png {

// The zlib level and row filter of the writer: fast, for a file little larger than the
// slow default gives.
constexpr int kCompressionLevel = 2;
constexpr int kRowFilters = PNG_FILTER_SUB;

// Shared by the error callbacks: the code of the first failure.
struct Failure {
    int32_t code = kKitOk;
    bool reading = true;
};

// libpng callbacks; the error pointer of the png struct is a Failure.
[[noreturn]] void errorCallback(png_structp png, png_const_charp message);
void warningCallback(png_structp png, png_const_charp message);

} // namespace varnell::kit::png
