#pragma once
// What the PNG reader and writer share: libpng's error and I/O callbacks routed to the kit's
// result codes. libpng reports a fatal error by a long jump back to the setjmp of the codec,
// which sits in a function that holds no C++ objects with destructors.

#include "app/image/file_kit_p.h"

#include <png.h>
#include <zlib.h>

namespace varnell::kit::png {

// How the writer compresses: the average filter on every row and zlib's run-length strategy
// save a photograph in about a fifth of the time zlib's default level with libpng's adaptive
// filters takes, in a file of about the same size (measured by bench/files_bench).
constexpr int kCompressionLevel = 1;
constexpr int kCompressionStrategy = Z_RLE;
constexpr int kRowFilters = PNG_FILTER_AVG;

// Shared by the error callbacks: the code of the first failure.
struct Failure {
    int32_t code = kKitOk;
    bool reading = true;
};

// libpng callbacks; the error pointer of the png struct is a Failure.
[[noreturn]] void errorCallback(png_structp png, png_const_charp message);
void warningCallback(png_structp png, png_const_charp message);

// The writer of non-interlaced files on several threads (png_slice_writer.cpp): whether the
// picture's rows suit it, and the writing itself.
bool slicesFit(const DibInput& dib);
int32_t writeSlices(ExportJob& job, int threads);

} // namespace varnell::kit::png
