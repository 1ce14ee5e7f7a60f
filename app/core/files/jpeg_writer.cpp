// Writes a 24-bit DIB as a baseline JPEG file with libjpeg-turbo, at quality 10 x the quality
// step of the flags, with the resolution in the JFIF header.

#include "jpeg_p.h"

#include <algorithm>

namespace varnell::kit::jpeg {

namespace {

// Kept across the calls of start, put and finish, since one compress struct serves the whole file.
struct WriteState {
    ExportJob* job;
    jpeg_compress_struct info;
    ErrorManager errors;
    bool created = false;
};

// The JFIF density fields are 16 bits wide, so larger values are held at 65535.
uint16_t densityOf(int32_t ppm) {
    return static_cast<uint16_t>(std::min(dpiFromPpm(ppm), 65535));
}

// Every libjpeg call is made in these three, below their setjmp; only plain values live in
// their frames.
int32_t startCompress(WriteState& s) {
    // Each of the three functions sets the jump buffer anew: a long jump into a function that has
    // already returned is undefined.
    if (setjmp(s.errors.jump))
        return s.errors.code != kKitOk ? s.errors.code : kKitCodecError;
    const DibInput& dib = s.job->dib;
    // Tested before the compressor exists, so created stays false and the destructor has nothing
    // to release.
    if (dib.width > JPEG_MAX_DIMENSION || dib.height > JPEG_MAX_DIMENSION)
        return kKitTooLarge;
    jpeg_compress_struct& info = s.info;
    info.err = installErrors(s.errors, false);
    jpeg_create_compress(&info);
    s.created = true;
    jpeg_stdio_dest(&info, s.job->file);
    info.image_width = static_cast<JDIMENSION>(dib.width);
    info.image_height = static_cast<JDIMENSION>(dib.height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    // The defaults are chosen from in_color_space, which must be set before this call. They also
    // overwrite the density, so quality and resolution have to follow it.
    jpeg_set_defaults(&info);
    const auto step =
        static_cast<int>((s.job->flags & kKitJpegQualityMask) >> kKitJpegQualityShift);
    // Step 7 gives quality 70. TRUE limits the quantisation values to 255, as baseline JPEG
    // requires.
    jpeg_set_quality(&info, 10 * step, TRUE);
    info.write_JFIF_header = TRUE;
    if (dib.ppmX > 0 && dib.ppmY > 0) {
        info.density_unit = 1;
        info.X_density = densityOf(dib.ppmX);
        info.Y_density = densityOf(dib.ppmY);
    }
    jpeg_start_compress(&info, TRUE);
    return kKitOk;
}

// Rows have to arrive from top to bottom, as libjpeg counts them itself in next_scanline.
int32_t compressRows(WriteState& s, int32_t count, const uint8_t* first, ptrdiff_t stride) {
    if (setjmp(s.errors.jump))
        return s.errors.code != kKitOk ? s.errors.code : kKitCodecError;
    jpeg_compress_struct& info = s.info;
    for (int32_t i = 0; i < count; ++i) {
        // libjpeg's row type is not const, though the compressor does not write to its input. The
        // stride is signed, so the rows may also run upward in memory.
        JSAMPROW row = const_cast<JSAMPROW>(first + stride * i);
        jpeg_write_scanlines(&info, &row, 1);
        if (!s.job->progress.report(info.next_scanline, info.image_height)) {
            jpeg_abort_compress(&info);
            return kKitStopped;
        }
    }
    return kKitOk;
}

int32_t finishCompress(WriteState& s) {
    if (setjmp(s.errors.jump))
        return s.errors.code != kKitOk ? s.errors.code : kKitCodecError;
    // libjpeg raises an error if fewer than image_height rows were written, which comes back as
    // kKitCodecError.
    jpeg_finish_compress(&s.info);
    return kKitOk;
}

class JpegWriter : public RowWriter {
public:
    explicit JpegWriter(ExportJob& job) { state_.job = &job; }
    ~JpegWriter() override {
        // Releases the compressor whether or not the file was finished.
        if (state_.created)
            jpeg_destroy_compress(&state_.info);
    }
    int32_t start() { return startCompress(state_); }
    int32_t put(int32_t, int32_t count, const uint8_t* first, ptrdiff_t stride) override {
        return compressRows(state_, count, first, stride);
    }
    int32_t finish() override { return finishCompress(state_); }

private:
    WriteState state_{};
};

} // namespace

} // namespace varnell::kit::jpeg

namespace varnell::kit {

std::unique_ptr<RowWriter> startJpeg(ExportJob& job, int32_t& code) {
    return startWriter<jpeg::JpegWriter>(job, code);
}

} // namespace varnell::kit
