// Reads JPEG files (baseline, progressive, gray, colour, CMYK and YCCK) with libjpeg-turbo,
// which decodes straight into the blue-green-red rows of the DIB.

#include "jpeg_p.h"

#include <jerror.h>

#include <algorithm>

namespace varnell::kit::jpeg {

namespace {

// The cast back from info->err holds because pub is the first member of ErrorManager, so it has to
// stay first. The code is stored before the jump, since longjmp itself carries nothing but a
// nonzero value; decode and the writer's functions pick it up from there.
[[noreturn]] void errorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    errors->code = codeForMessage(errors->pub.msg_code, errors->reading);
    std::longjmp(errors->jump, 1);
}

// libjpeg passes -1 for a warning about damaged data and 0 or more for trace output. Warnings are
// merely counted, so a picture with recoverable damage is still delivered.
void emitMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level >= 0)
        return; // trace messages
    // libjpeg's file source reports an early end as a warning and then feeds in a made-up end
    // marker, which would pass a partly gray picture off as complete. Jumping out here turns that
    // into a read error.
    if (errors->pub.msg_code == JWRN_JPEG_EOF) {
        errors->code = kKitReadError;
        std::longjmp(errors->jump, 1);
    }
    ++errors->pub.num_warnings;
}

// Takes the place of libjpeg's default, which prints to stderr.
void outputMessage(j_common_ptr) {}

// Adobe files store CMYK inverted; others store the ink itself.
void cmykToBgr(const uint8_t* src, uint8_t* dst, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, src += 4, dst += 3) {
        unsigned c = src[0], m = src[1], y = src[2], k = src[3];
        // From here on each value is 255 minus the ink, the amount of light that is left; the
        // products below depend on that.
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Light left by the colour times light left by black, with 127 added to round. For y = 255
        // (no yellow) and k = 128 this gives 32767 / 255 = 128; full black, k = 0, gives 0
        // whatever the colour.
        dst[0] = static_cast<uint8_t>((y * k + 127) / 255);
        dst[1] = static_cast<uint8_t>((m * k + 127) / 255);
        dst[2] = static_cast<uint8_t>((c * k + 127) / 255);
    }
}

// Lives in readJpeg's frame, not in decode's, so a long jump out of libjpeg skips no destructor
// and the values are still valid after it. The created flag tells whether info reached the point
// where it must be destroyed.
struct ReadState {
    ImportJob* job;
    jpeg_decompress_struct info;
    ErrorManager errors;
    bool created = false;
    std::unique_ptr<MemoryBlock> cmykRow;
};

// Upper bound of the pixels a Huffman-coded file of this size can describe: every 8 x 8
// block costs at least one bit.
bool sizePlausible(const jpeg_decompress_struct& info, uint64_t fileSize) {
    // Arithmetic coding can spend less than one bit on a block, so the bound does not hold for it.
    if (info.arith_code)
        return true;
    const uint64_t pixels = uint64_t{info.image_width} * info.image_height;
    // One byte is 8 bits, thus at most 8 blocks of 64 pixels, or 512 pixels. The added 2^20 keeps
    // small files clear of the test: 1000 bytes may describe 512000 + 1048576 = 1560576 pixels.
    return pixels <= fileSize * 512 + (uint64_t{1} << 20);
}

// Returns 0 when the file states no usable resolution. Density unit 0 gives just the aspect ratio
// of the pixels and so ends at the last return.
int32_t ppmOf(const jpeg_decompress_struct& info, bool vertical) {
    const double density = vertical ? info.Y_density : info.X_density;
    if (!info.saw_JFIF_marker || density <= 0)
        return 0;
    if (info.density_unit == 1)
        return ppmFromDpi(density);
    if (info.density_unit == 2)
        return ppmFromDpcm(density);
    return 0;
}

// Every libjpeg call is made here, below the setjmp; only plain values live in this frame.
int32_t decode(ReadState& s) {
    // The second return from setjmp arrives here after any fatal error below. The result is taken
    // from s, because locals changed since the first return are indeterminate after a long jump.
    if (setjmp(s.errors.jump))
        return s.errors.code != kKitOk ? s.errors.code : kKitDamaged;
    jpeg_decompress_struct& info = s.info;
    // Has to precede jpeg_create_decompress, which can already fail and reports through info.err.
    info.err = installErrors(s.errors, true);
    jpeg_create_decompress(&info);
    s.created = true;
    jpeg_stdio_src(&info, s.job->file);
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (info.num_components != 1 && info.num_components != 3 && !cmyk)
        return kKitUnsupported;
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so these files take the detour through
    // cmykToBgr. Gray and the other colour files are converted to blue, green, red by the library.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    // Both size tests come before jpeg_start_decompress and the DIB's allocation, so a header with
    // huge dimensions costs no memory for the picture.
    if (!sizePlausible(info, s.job->fileSize))
        return kKitReadError;
    if (uint64_t{info.image_width} * info.image_height > kMaxPixels)
        return kKitTooLarge;
    info.mem->max_memory_to_use = 0;
    // For a file of several scans this call reads all of them before the first row is available,
    // so progress is not reported until then.
    jpeg_start_decompress(&info);
    DibOutput& dib = s.job->dib;
    int32_t code =
        dib.allocate(info.output_width, info.output_height, ppmOf(info, false), ppmOf(info, true));
    if (code != kKitOk)
        return code;
    if (cmyk) {
        s.cmykRow = MemoryBlock::create(size_t{info.output_width} * 4);
        if (!s.cmykRow)
            return kKitTooLarge;
    }
    const bool inverted = info.saw_Adobe_marker;
    const int32_t height = dib.height();
    // jpeg_read_scanlines advances output_scanline and may return fewer rows than asked for, so
    // the position is read anew from info on each turn.
    while (info.output_scanline < info.output_height) {
        const auto y = static_cast<int32_t>(info.output_scanline);
        JSAMPROW rows[16];
        JDIMENSION count = 0;
        if (cmyk) {
            rows[0] = s.cmykRow->data();
            count = jpeg_read_scanlines(&info, rows, 1);
            if (count == 1)
                cmykToBgr(rows[0], dib.row(y), info.output_width, inverted);
        } else {
            // Never past the rows the DIB holds: a strip is handed on as its last row is asked.
            const int32_t wanted = std::min(16, dib.rowsHeld(y));
            int n = 0;
            while (n < wanted && y + n < height) {
                rows[n] = dib.row(y + n);
                ++n;
            }
            count = jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(n));
        }
        // Without this the loop would not end, as output_scanline stands still when no row is
        // delivered.
        if (count == 0)
            return kKitDamaged;
        if (!s.job->progress.report(info.output_scanline, info.output_height)) {
            jpeg_abort_decompress(&info);
            return kKitStopped;
        }
    }
    // The picture is complete; what follows it in the file does not matter any more.
    s.errors.code = kKitOk;
    if (setjmp(s.errors.jump))
        return kKitOk;
    // An error while reading the rest now lands in the second setjmp, which returns success, since
    // the rows are already in the DIB.
    jpeg_finish_decompress(&info);
    return kKitOk;
}

} // namespace

// jpeg_std_error fills in every handler, so the three replacements have to follow it. The jump
// buffer is left alone: the callers have set it just before.
jpeg_error_mgr* installErrors(ErrorManager& errors, bool reading) {
    jpeg_error_mgr* pub = jpeg_std_error(&errors.pub);
    pub->error_exit = errorExit;
    pub->emit_message = emitMessage;
    pub->output_message = outputMessage;
    errors.reading = reading;
    errors.code = kKitOk;
    return pub;
}

int32_t codeForMessage(int messageCode, bool reading) {
    switch (messageCode) {
    case JERR_NO_SOI:
        return kKitNotThisFormat;
    case JERR_OUT_OF_MEMORY:
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return kKitTooLarge;
    case JERR_FILE_READ:
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
        return kKitReadError;
    case JERR_FILE_WRITE:
        return kKitWriteError;
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CCIR601_NOTIMPL:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_FRACT_SAMPLE_NOTIMPL:
    case JERR_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_SOF_UNSUPPORTED:
        // While reading, these mean that the file uses a feature the library lacks. While writing,
        // the settings come from this program, so the same message counts as a codec error.
        return reading ? kKitUnsupported : kKitCodecError;
    case JERR_BAD_ALLOC_CHUNK:
    case JERR_BAD_BUFFER_MODE:
    case JERR_BAD_POOL_ID:
    case JERR_BAD_STATE:
    case JERR_BAD_STRUCT_SIZE:
    case JERR_BAD_LIB_VERSION:
    case JERR_BUFFER_SIZE:
    case JERR_VIRTUAL_BUG:
        return kKitCodecError;
    default:
        return reading ? kKitDamaged : kKitCodecError;
    }
}

} // namespace varnell::kit::jpeg

namespace varnell::kit {

// The decompressor is destroyed here for every outcome of decode, including a stop by the user and
// an error in mid-picture.
int32_t readJpeg(ImportJob& job) {
    jpeg::ReadState state{};
    state.job = &job;
    const int32_t code = jpeg::decode(state);
    if (state.created)
        jpeg_destroy_decompress(&state.info);
    return code;
}

} // namespace varnell::kit
