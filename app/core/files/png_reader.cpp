// Reads PNG files of every colour type and depth, with palette transparency and Adam7
// interlacing, with libpng; transparency is composed over white.

#include "png_p.h"

#include <cstring>

namespace varnell::kit::png {

namespace {

constexpr uint64_t kMaxChunkMemory = uint64_t{16} << 20;
// zlib never expands data by more than this factor.
constexpr uint64_t kMaxDeflateRatio = 1032;

// libpng holds pointers to this state and to its failure member, so it must stay in place until
// the png struct is destroyed. The row buffer sits here rather than in decode, where a long jump
// would skip its destructor.
struct ReadState {
    ImportJob* job;
    Failure failure;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::unique_ptr<MemoryBlock> row;
};

void readCallback(png_structp png, png_bytep data, size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, state->job->file) != length) {
        // Set before png_error, because errorCallback keeps a code that is already there;
        // otherwise a short file would be reported as damaged.
        state->failure.code = kKitReadError;
        png_error(png, "unexpected end of file");
    }
}

// Composes a row of blue, green, red, alpha over white into the DIB pixels at every step-th
// column from first.
void composeRow(const uint8_t* src, uint8_t* dst, uint32_t count, uint32_t first, uint32_t step,
                bool alpha) {
    // With first 4 and step 8, as in the second Adam7 pass, writing starts at byte 12 and moves on
    // by 24 bytes per pixel.
    dst += 3 * size_t{first};
    const size_t stride = 3 * size_t{step};
    if (!alpha) {
        if (step == 1) {
            std::memcpy(dst, src, 3 * size_t{count});
            return;
        }
        for (uint32_t i = 0; i < count; ++i, src += 3, dst += stride)
            std::memcpy(dst, src, 3);
        return;
    }
    for (uint32_t i = 0; i < count; ++i, src += 4, dst += stride) {
        const unsigned a = src[3];
        // White's share of the pixel. Alpha 0 gives 65152 / 255 = 255, alpha 255 returns the
        // source value unchanged, and black at alpha 128 gives (32385 + 127) / 255 = 127.
        const unsigned white = 255 * (255 - a);
        dst[0] = static_cast<uint8_t>((src[0] * a + white + 127) / 255);
        dst[1] = static_cast<uint8_t>((src[1] * a + white + 127) / 255);
        dst[2] = static_cast<uint8_t>((src[2] * a + white + 127) / 255);
    }
}

int32_t ppmOf(png_structp png, png_infop info, bool vertical) {
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (!png_get_pHYs(png, info, &x, &y, &unit) || unit != PNG_RESOLUTION_METER)
        return 0;
    const png_uint_32 v = vertical ? y : x;
    // The file's value is unsigned with 32 bits, so it is capped at the largest int32_t instead of
    // turning negative.
    return v > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(v);
}

// Every libpng call is made here, below the setjmp; only plain values live in this frame.
int32_t decode(ReadState& s) {
    if (setjmp(png_jmpbuf(s.png)))
        return s.failure.code != kKitOk ? s.failure.code : kKitDamaged;
    png_structp png = s.png;
    png_infop info = s.info;
    png_set_read_fn(png, &s, readCallback);
    // readPng has already taken the 8 signature bytes from the file, so libpng must not look for
    // them again.
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, static_cast<png_uint_32>(kMaxSide),
                        static_cast<png_uint_32>(kMaxSide));
    // Bounds the memory a single chunk may claim, for instance a small compressed one that expands
    // enormously.
    png_set_chunk_malloc_max(png, kMaxChunkMemory);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    const int channels = png_get_channels(png, info);
    // Size of the pixels as packed in the file, with each row rounded up to whole bytes: 10 pixels
    // of 1 bit take 2 bytes. It has to use the depth and channels from before the conversions
    // below.
    const uint64_t rawBytes = (uint64_t{width} * channels * depth + 7) / 8 * height;
    if (uint64_t{width} * height > kMaxPixels)
        return kKitTooLarge;
    // A file of 1000 bytes may hold up to 1032000 + 65536 = 1097536 bytes of pixels; the constant
    // leaves room for very small files.
    if (rawBytes > s.job->fileSize * kMaxDeflateRatio + 65536)
        return kKitReadError; // far more pixels than the file's data can hold

    const bool alpha =
        (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Turns palette entries into RGB, gray below 8 bits into 8, and tRNS transparency into an
    // alpha channel. That is why alpha above also counts files that have just a tRNS chunk.
    png_set_expand(png);
    if (depth == 16)
        png_set_scale_16(png);
    // Palette files carry the colour bit in their type, so this is for gray files alone.
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_read_update_info(png, info);
    const size_t pixelBytes = alpha ? 4 : 3;
    // The row buffer is sized from pixelBytes, so a different row length from libpng would run
    // past its end.
    if (png_get_rowbytes(png, info) != pixelBytes * width)
        return kKitCodecError;

    DibOutput& dib = s.job->dib;
    // Adam7 passes each reach rows all over the picture.
    if (interlace == PNG_INTERLACE_ADAM7 && dib.streaming())
        return kKitNotStreamable;
    int32_t code = dib.allocate(width, height, ppmOf(png, info, false), ppmOf(png, info, true));
    if (code != kKitOk)
        return code;
    s.row = MemoryBlock::create(pixelBytes * width);
    if (!s.row)
        return kKitTooLarge;
    uint8_t* row = s.row->data();

    // Interlaced files come as seven sub-pictures; their pixels go to their places directly.
    const int passes = interlace == PNG_INTERLACE_ADAM7 ? 7 : 1;
    // Counts the rows of all passes so that progress ends exactly at total. An interlaced picture
    // of 8 x 8 has 1 + 1 + 1 + 2 + 2 + 4 + 4 = 15.
    uint64_t total = 0;
    for (int p = 0; p < passes; ++p)
        if (passes == 1 || PNG_PASS_COLS(width, p) > 0)
            total += passes == 1 ? height : PNG_PASS_ROWS(height, p);
    uint64_t done = 0;
    for (int p = 0; p < passes; ++p) {
        const uint32_t cols = passes == 1 ? width : PNG_PASS_COLS(width, p);
        const uint32_t rows = passes == 1 ? height : PNG_PASS_ROWS(height, p);
        // libpng skips empty passes too, so reading a row for one would put the two out of step. A
        // picture one pixel wide has no columns in the second pass, which starts at column 4.
        if (cols == 0 || rows == 0)
            continue;
        const uint32_t firstCol = passes == 1 ? 0 : PNG_PASS_START_COL(p);
        const uint32_t colStep = passes == 1 ? 1 : 1u << PNG_PASS_COL_SHIFT(p);
        const uint32_t firstRow = passes == 1 ? 0 : PNG_PASS_START_ROW(p);
        const uint32_t rowStep = passes == 1 ? 1 : 1u << PNG_PASS_ROW_SHIFT(p);
        for (uint32_t r = 0; r < rows; ++r) {
            // libpng was not asked to handle the interlacing, so it delivers the cols pixels of
            // this pass side by side, and composeRow spreads them out.
            png_read_row(png, row, nullptr);
            const auto y = static_cast<int32_t>(firstRow + r * rowStep);
            composeRow(row, dib.row(y), cols, firstCol, colStep, alpha);
            if (!s.job->progress.report(++done, total))
                return kKitStopped;
        }
    }
    // The picture is complete; damage after it does not matter.
    if (setjmp(png_jmpbuf(png)))
        return kKitOk;
    // Reads on to the end of the file's chunks. An error here jumps to the setjmp just above and
    // still returns success.
    png_read_end(png, nullptr);
    return kKitOk;
}

} // namespace

// libpng tells errors apart by text alone, so limits and lack of memory are recognised by their
// wording. An earlier code, from readCallback or warningCallback, is kept as the more exact one.
// The function must not return, hence the jump.
void errorCallback(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    if (failure->code == kKitOk) {
        const bool limit = std::strstr(message, "exceeds user limit") != nullptr ||
                           std::strstr(message, "Out of memory") != nullptr ||
                           std::strstr(message, "out of memory") != nullptr;
        failure->code = limit ? kKitTooLarge : failure->reading ? kKitDamaged : kKitCodecError;
    }
    png_longjmp(png, 1);
}

// libpng warns of a size beyond the limits just before it fails on the header.
void warningCallback(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    if (failure->code == kKitOk && std::strstr(message, "exceeds user limit") != nullptr)
        failure->code = kKitTooLarge;
}

} // namespace varnell::kit::png

namespace varnell::kit {

int32_t readPng(ImportJob& job) {
    uint8_t signature[8];
    if (job.fileSize == 0)
        return kKitReadError;
    const size_t got = std::fread(signature, 1, sizeof signature, job.file);
    // Compares just the bytes that were read. A file of 3 bytes that match the signature passes
    // and is then reported as a read error; one that differs is not a PNG.
    if (png_sig_cmp(signature, 0, got) != 0)
        return kKitNotThisFormat;
    if (got < sizeof signature)
        return kKitReadError;
    png::ReadState state{};
    state.job = &job;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.failure, png::errorCallback,
                                       png::warningCallback);
    if (!state.png)
        return kKitTooLarge;
    state.info = png_create_info_struct(state.png);
    // Stands if libpng could not create the info struct, which means memory ran out.
    int32_t code = kKitTooLarge;
    if (state.info)
        code = png::decode(state);
    // Reached after every outcome of decode, so the structs are released after a jump as well.
    png_destroy_read_struct(&state.png, state.info ? &state.info : nullptr, nullptr);
    return code;
}

} // namespace varnell::kit
