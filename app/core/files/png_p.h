#pragma once
// What the PNG reader and writer share: libpng's error and I/O callbacks routed to the kit's
// result codes. libpng reports a fatal error by a long jump back to the setjmp of the codec,
// which sits in a function that holds no C++ objects with destructors.

#include "file_kit_p.h"

#include <png.h>
#include <zlib.h>

namespace varnell::kit::png {

// How the writers compress: the average filter on every row and zlib's run-length strategy
// give a photograph's file about the size zlib's default level with libpng's adaptive filters
// gives, in a fifth of its time on one core; the slice writer spreads that over every core
// (measured by bench/files_bench).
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
// The same file from rows that come a strip at a time, on this thread.
std::unique_ptr<RowWriter> startSliceStream(ExportJob& job, int32_t& code);

} // namespace varnell::kit::png
