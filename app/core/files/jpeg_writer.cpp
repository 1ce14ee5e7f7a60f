// Writes a 24-bit DIB as a baseline JPEG file with libjpeg-turbo, at quality 10 x the quality
// step of the flags, with the resolution in the JFIF header.

#include "jpeg_p.h"

#include <algorithm>

namespace varnell::kit::jpeg {

namespace {

struct WriteState {
    ExportJob* job;
    jpeg_compress_struct info;
    ErrorManager errors;
    bool created = false;
};

uint16_t densityOf(int32_t ppm) {
    return static_cast<uint16_t>(std::min(dpiFromPpm(ppm), 65535));
}

// Every libjpeg call is made here, below the setjmp; only plain values live in this frame.
int32_t encode(WriteState& s) {
    if (setjmp(s.errors.jump))
        return s.errors.code != kKitOk ? s.errors.code : kKitCodecError;
    const DibInput& dib = s.job->dib;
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
    jpeg_set_defaults(&info);
    const auto step =
        static_cast<int>((s.job->flags & kKitJpegQualityMask) >> kKitJpegQualityShift);
    jpeg_set_quality(&info, 10 * step, TRUE);
    info.write_JFIF_header = TRUE;
    if (dib.ppmX > 0 && dib.ppmY > 0) {
        info.density_unit = 1;
        info.X_density = densityOf(dib.ppmX);
        info.Y_density = densityOf(dib.ppmY);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const auto y = static_cast<int32_t>(info.next_scanline);
        JSAMPROW row = const_cast<JSAMPROW>(dib.row(y));
        jpeg_write_scanlines(&info, &row, 1);
        if (!s.job->progress.report(info.next_scanline, info.image_height)) {
            jpeg_abort_compress(&info);
            return kKitStopped;
        }
    }
    jpeg_finish_compress(&info);
    return kKitOk;
}

} // namespace

} // namespace varnell::kit::jpeg

namespace varnell::kit {

int32_t writeJpeg(ExportJob& job) {
    jpeg::WriteState state{};
    state.job = &job;
    const int32_t code = jpeg::encode(state);
    if (state.created)
        jpeg_destroy_compress(&state.info);
    return code;
}

} // namespace varnell::kit
