/*
 * Turns the frames of one scanned page into a bottom-up 24-bit DIB held in a single memory block.
 * The frames are first checked as a set, then the shortest one fixes the height, and only then is
 * memory allocated and filled. Gray and RGB frames fill whole pixels, while separate colour frames
 * each fill one byte of every pixel, so such a picture is complete only after the third. Writing
 * and reading the header share one byte layout, so their offsets must change together.
 */
#include "sane_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace varnell {

namespace {

void putUInt16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The cast to unsigned makes the shifts well defined for negative values: -2 is stored as FE FF FF
// FF.
void putInt32(uint8_t* p, int32_t value) {
    const auto v = uint32_t(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

int32_t getInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

// Fills all 40 header bytes one at a time, so the result is little-endian on any machine and p
// needs no alignment.
void writeHeader(uint8_t* p, int32_t width, int32_t height, uint16_t bitCount, uint32_t imageSize,
                 int32_t pelsPerMeter) {
    putInt32(p + 0, kDibHeaderSize);
    putInt32(p + 4, width);
    putInt32(p + 8, height);
    putUInt16(p + 12, 1); // planes
    putUInt16(p + 14, bitCount);
    putInt32(p + 16, 0); // no compression
    putInt32(p + 20, int32_t(imageSize));
    putInt32(p + 24, pelsPerMeter);
    putInt32(p + 28, pelsPerMeter);
    putInt32(p + 32, 0); // colours used
    putInt32(p + 36, 0); // important colours
}

// Sample i of a row of samples of the depth, scaled to 8 bits. SANE's 16-bit samples are in
// the machine's byte order; its 1-bit samples are bits from the most significant one down.
uint8_t sample8(const uint8_t* row, int64_t i, int depth) {
    switch (depth) {
    case 8:
        return row[i];
    case 16: {
        uint16_t v;
        // Copied rather than read through a uint16_t pointer, because the row may not be aligned
        // for one.
        std::memcpy(&v, row + 2 * i, 2);
        // Keeps the high byte, so 0xABCD becomes 0xAB.
        return uint8_t(v >> 8);
    }
    default: // 1
        // For i = 10 this takes byte 1 and shifts it by 5, which picks the third bit from the top.
        return (row[i >> 3] >> (7 - (i & 7))) & 1 ? 255 : 0;
    }
}

bool supportedDepth(int depth) {
    return depth == 1 || depth == 8 || depth == 16;
}

int channelsOf(SANE_Frame format) {
    return format == SANE_FRAME_RGB ? 3 : 1;
}

// Blue, green, red byte positions in a DIB pixel for the colour of a single-colour frame.
int dibChannel(SANE_Frame format) {
    switch (format) {
    case SANE_FRAME_RED:
        return 2;
    case SANE_FRAME_GREEN:
        return 1;
    default:
        return 0;
    }
}

// Line counts, depths and row lengths may differ between separate colour frames; only the width
// has to agree.
bool framesFit(const std::vector<TSaneFrame>& frames) {
    if (frames.empty())
        return false;
    for (const TSaneFrame& f : frames) {
        if (!supportedDepth(f.Depth) || f.PixelsPerLine <= 0)
            return false;
        // Rounded up to whole bytes: 10 one-bit gray pixels need (10 + 7) / 8 = 2 bytes. A longer
        // row is accepted, a shorter one would let the conversion read past its end.
        const int64_t needed = (int64_t(f.PixelsPerLine) * channelsOf(f.Format) * f.Depth + 7) / 8;
        if (f.BytesPerLine < needed)
            return false;
    }
    const SANE_Frame first = frames.front().Format;
    if (first == SANE_FRAME_GRAY || first == SANE_FRAME_RGB)
        return frames.size() == 1;
    // Separate colour frames: red, green and blue once each, of one geometry.
    if (frames.size() != 3)
        return false;
    bool seen[3] = {false, false, false};
    for (const TSaneFrame& f : frames) {
        if (f.Format != SANE_FRAME_RED && f.Format != SANE_FRAME_GREEN &&
            f.Format != SANE_FRAME_BLUE)
            return false;
        if (f.PixelsPerLine != frames[0].PixelsPerLine)
            return false;
        // With exactly three frames, refusing a repeated colour is enough to prove that all three
        // are present.
        bool& s = seen[dibChannel(f.Format)];
        if (s)
            return false;
        s = true;
    }
    return true;
}

} // namespace

int64_t DibRowSize24(int64_t width) {
    // A width of 5 has 15 bytes of pixels and gives (15 + 3) / 4 * 4 = 16.
    return (width * 3 + 3) / 4 * 4;
}

TDibResult FramesToDib(const std::vector<TSaneFrame>& frames, double dpi) {
    TDibResult result;
    if (!framesFit(frames)) {
        result.Status = TFrameConversion::Unsupported;
        return result;
    }
    const int64_t width = frames.front().PixelsPerLine;
    int64_t height = frames.front().Lines();
    // Rows that not all frames have are dropped: passes of 100, 99 and 100 lines give a picture of
    // 99.
    for (const TSaneFrame& f : frames)
        height = std::min<int64_t>(height, f.Lines());
    if (height <= 0) {
        result.Status = TFrameConversion::Empty;
        return result;
    }
    const int64_t rowSize = DibRowSize24(width);
    const int64_t imageSize = rowSize * height;
    // Header and pixels together must fit a signed 32-bit size, since the header stores the image
    // size in 32 bits. The sum is done in 64 bits, so it cannot wrap before this test.
    if (imageSize > std::numeric_limits<int32_t>::max() - kDibHeaderSize) {
        result.Status = TFrameConversion::OutOfMemory;
        return result;
    }
    auto block = MemoryBlock::create(size_t(kDibHeaderSize + imageSize));
    if (!block) {
        result.Status = TFrameConversion::OutOfMemory;
        return result;
    }
    // 300 dpi gives 300 / 0.0254 = 11811.02, stored as 11811. A negative resolution is stored as
    // 0.
    const auto pelsPerMeter = int32_t(std::nearbyint(std::max(dpi, 0.0) / 0.0254));
    writeHeader(block->data(), int32_t(width), int32_t(height), 24, uint32_t(imageSize),
                pelsPerMeter);
    uint8_t* pixels = block->data() + kDibHeaderSize;

    for (const TSaneFrame& f : frames) {
        const auto* src = reinterpret_cast<const uint8_t*>(f.Data.constData());
        // In a one-bit gray frame a set bit is black; everywhere else a set bit is full light.
        const uint8_t flip = (f.Format == SANE_FRAME_GRAY && f.Depth == 1) ? 0xFF : 0x00;
        for (int64_t y = 0; y < height; ++y) {
            // Steps by the frame's own row length, which may include padding and may differ from
            // one colour pass to the next.
            const uint8_t* in = src + y * f.BytesPerLine;
            uint8_t* out = pixels + (height - 1 - y) * rowSize; // bottom-up
            switch (f.Format) {
            case SANE_FRAME_GRAY:
                for (int64_t x = 0; x < width; ++x) {
                    const uint8_t v = sample8(in, x, f.Depth) ^ flip;
                    out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = v;
                }
                break;
            case SANE_FRAME_RGB:
                for (int64_t x = 0; x < width; ++x) {
                    // SANE delivers red, green, blue; the DIB stores blue first, so the outer two
                    // change places.
                    out[3 * x + 2] = sample8(in, 3 * x, f.Depth);
                    out[3 * x + 1] = sample8(in, 3 * x + 1, f.Depth);
                    out[3 * x] = sample8(in, 3 * x + 2, f.Depth);
                }
                break;
            default: {
                // Only this colour's byte is written, which leaves what the other passes have put
                // into the pixel.
                const int c = dibChannel(f.Format);
                for (int64_t x = 0; x < width; ++x)
                    out[3 * x + c] = sample8(in, x, f.Depth);
            }
            }
        }
    }
    result.Block = std::move(block);
    return result;
}

// Image size and resolution are written as 0. The result is null when the block cannot be
// allocated.
std::unique_ptr<MemoryBlock> HeaderOnlyDib(int32_t width, int32_t height, uint16_t bitCount) {
    auto block = MemoryBlock::create(kDibHeaderSize);
    if (block)
        writeHeader(block->data(), width, height, bitCount, 0, 0);
    return block;
}

bool ReadDibHeader(const MemoryBlock& block, TDibHeaderInfo& info) {
    if (block.size() < size_t(kDibHeaderSize))
        return false;
    const uint8_t* p = block.data();
    // A larger header is accepted too, as the fields read below lie within the first 40 bytes. On
    // a false return info is left unchanged.
    if (getInt32(p) < kDibHeaderSize)
        return false;
    info.Width = getInt32(p + 4);
    info.Height = getInt32(p + 8);
    info.BitCount = uint16_t(p[14] | p[15] << 8);
    info.XPelsPerMeter = getInt32(p + 24);
    info.YPelsPerMeter = getInt32(p + 28);
    return true;
}

} // namespace varnell
