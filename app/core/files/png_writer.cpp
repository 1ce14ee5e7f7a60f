// Writes a 24-bit DIB as an 8-bit RGB PNG file, with the resolution in a pHYs chunk: with
// libpng when the flags ask for interlacing (Adam7), otherwise by the slice writer on every
// core.

#include "png_p.h"

#include <algorithm>
#include <thread>

namespace varnell::kit::png {

namespace {

struct WriteState {
    ExportJob* job;
    Failure failure{kKitOk, false};
    png_structp png = nullptr;
    png_infop info = nullptr;
};

void writeCallback(png_structp png, png_bytep data, size_t length) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, state->job->file) != length) {
        state->failure.code = kKitWriteError;
        png_error(png, "write error");
    }
}

void flushCallback(png_structp) {}

// Every libpng call is made here, below the setjmp; only plain values live in this frame.
int32_t encode(WriteState& s) {
    if (setjmp(png_jmpbuf(s.png)))
        return s.failure.code != kKitOk ? s.failure.code : kKitCodecError;
    png_structp png = s.png;
    png_infop info = s.info;
    const DibInput& dib = s.job->dib;
    const bool interlaced = (s.job->flags & kKitPngInterlaced) != 0;
    png_set_write_fn(png, &s, writeCallback, flushCallback);
    png_set_IHDR(png, info, static_cast<png_uint_32>(dib.width),
                 static_cast<png_uint_32>(dib.height), 8, PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (dib.ppmX > 0 && dib.ppmY > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(dib.ppmX),
                     static_cast<png_uint_32>(dib.ppmY), PNG_RESOLUTION_METER);
    png_set_compression_level(png, kCompressionLevel);
    png_set_compression_strategy(png, kCompressionStrategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kRowFilters);
    png_write_info(png, info);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    const uint64_t total = uint64_t{static_cast<uint32_t>(passes)} * dib.height;
    uint64_t done = 0;
    for (int p = 0; p < passes; ++p) {
        for (int32_t y = 0; y < dib.height; ++y) {
            png_write_row(png, dib.row(y));
            if (!s.job->progress.report(++done, total))
                return kKitStopped;
        }
    }
    png_write_end(png, nullptr);
    return kKitOk;
}

} // namespace

} // namespace varnell::kit::png

namespace varnell::kit {

std::unique_ptr<RowWriter> startPng(ExportJob& job, int32_t& code) {
    // Adam7 passes each need rows from the whole picture.
    if ((job.flags & kKitPngInterlaced) != 0) {
        code = kKitNotStreamable;
        return nullptr;
    }
    return png::startSliceStream(job, code);
}

int32_t writePng(ExportJob& job) {
    if ((job.flags & kKitPngInterlaced) == 0 && png::slicesFit(job.dib))
        return png::writeSlices(job, int(std::max(1u, std::thread::hardware_concurrency())));
    png::WriteState state{};
    state.job = &job;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.failure, png::errorCallback,
                                        png::warningCallback);
    if (!state.png)
        return kKitTooLarge;
    state.info = png_create_info_struct(state.png);
    int32_t code = kKitTooLarge;
    if (state.info)
        code = png::encode(state);
    png_destroy_write_struct(&state.png, state.info ? &state.info : nullptr);
    return code;
}

} // namespace varnell::kit
