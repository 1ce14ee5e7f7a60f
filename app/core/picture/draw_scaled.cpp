// Nearest-neighbour resampling for screens. The column mapping is built once per call into
// a table of byte offsets; a destination row whose source row equals the previous one is a
// copy of that row.
#include "scaled_draw.h"

#include "dib_image.h"
#include "pixel_moves.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace varnell {

namespace {

bool Clip(TXSpan2D r, int32_t width, int32_t height) {
    return r.width > 0 && r.height > 0 && r.left < width && r.top < height &&
           int64_t(r.left) + r.width > 0 && int64_t(r.top) + r.height > 0;
}

// Source rows and columns of destination positions, truncating.
inline int64_t Map(int64_t offset, int32_t sourceSize, int32_t destSize, int32_t sourceStart) {
    return offset * sourceSize / destSize + sourceStart;
}

template <int SB, int DB>
TXSpan2D ResampleRows(const TXDIB& source, TXSpan2D from, TXDIB& dest, TXSpan2D to, int32_t x0,
                      int32_t x1, const int32_t* offsets) {
    const int32_t y0 = std::max(to.top, 0);
    const int32_t y1 = int32_t(std::min<int64_t>(int64_t(to.top) + to.height, dest.AbsHeight()));
    // Offsets whose pixel can be read as 4 bytes without leaving the source row.
    int32_t xWide = x0;
    if constexpr (SB == 3 && DB == 3) {
        while (xWide < x1 && offsets[xWide - x0] + 4 <= source.RowSize())
            ++xWide;
    }
    const bool straight = SB == DB && from.width == to.width; // equal sizes: row copies
    int64_t previous = -1;
    int32_t first = -1, last = -1;
    for (int32_t y = y0; y < y1; ++y) {
        const int64_t sy = Map(y - to.top, from.height, to.height, from.top);
        if (sy < 0 || sy >= source.AbsHeight()) {
            previous = -1;
            continue;
        }
        uint8_t* out = dest.Row(y) + int64_t(x0) * DB;
        if (first < 0)
            first = y;
        last = y;
        if (sy == previous) {
            std::memcpy(out, dest.Row(y - 1) + int64_t(x0) * DB, size_t(x1 - x0) * DB);
            continue;
        }
        previous = sy;
        const uint8_t* in = source.Row(int32_t(sy));
        if (straight) {
            std::memcpy(out, in + offsets[0], size_t(x1 - x0) * DB);
            continue;
        }
        int32_t x = x0;
        if constexpr (SB == 3 && DB == 3) {
            // Four pixels at a time, each read as four bytes.
            const int32_t* off = offsets - x0;
            for (; x + 4 <= xWide; x += 4, out += 12)
                pixel::Pack4(out, in + off[x], in + off[x + 1], in + off[x + 2], in + off[x + 3]);
        }
        for (; x < x1; ++x, out += DB) {
            const uint8_t* p = in + offsets[x - x0];
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            if constexpr (DB == 4)
                out[3] = 255;
        }
    }
    if (first < 0)
        return {0, 0, 0, 0};
    return {x0, first, x1 - x0, last - first + 1};
}

template <int SB, int DB>
TXSpan2D Resample(const TXDIB& source, TXSpan2D from, TXDIB& dest, TXSpan2D to) {
    // Destination columns inside the destination buffer whose source column lies inside the
    // source buffer: the mapping is monotone, so they form one run x0 .. x1 - 1.
    int32_t x0 = std::max(to.left, 0);
    int32_t x1 = int32_t(std::min<int64_t>(int64_t(to.left) + to.width, dest.Width()));
    while (x0 < x1 && Map(x0 - to.left, from.width, to.width, from.left) < 0)
        ++x0;
    while (x1 > x0 && Map(x1 - 1 - to.left, from.width, to.width, from.left) >= source.Width())
        --x1;
    if (x0 >= x1)
        return {0, 0, 0, 0};
    std::vector<int32_t> offsets;
    try {
        offsets.resize(size_t(x1 - x0));
    } catch (const std::bad_alloc&) {
        return {0, 0, 0, 0};
    }
    for (int32_t x = x0; x < x1; ++x)
        offsets[size_t(x - x0)] = int32_t(Map(x - to.left, from.width, to.width, from.left) * SB);
    return ResampleRows<SB, DB>(source, from, dest, to, x0, x1, offsets.data());
}

// Black everywhere outside the written part, row padding included: the buffer then looks
// as if it had been cleared before resampling, without a second pass over its pixels.
void ClearAround(TXDIB& buffer, TXSpan2D written) {
    const size_t rowBytes = size_t(buffer.RowSize());
    const size_t left = size_t(written.left) * 3;
    const size_t right = size_t(written.left + written.width) * 3;
    for (int32_t y = 0; y < buffer.AbsHeight(); ++y) {
        uint8_t* row = buffer.Row(y);
        if (written.width <= 0 || y < written.top || y >= written.top + written.height) {
            std::memset(row, 0, rowBytes);
            continue;
        }
        std::memset(row, 0, left);
        std::memset(row + right, 0, rowBytes - right);
    }
}

} // namespace

TXSpan2D NearestResample(const TXDIB& source, TXSpan2D from, TXDIB& dest, TXSpan2D to) {
    if (!Clip(from, source.Width(), source.AbsHeight()) ||
        !Clip(to, dest.Width(), dest.AbsHeight()))
        return {0, 0, 0, 0};
    const int sb = source.BytesPerPixel();
    const int db = dest.BytesPerPixel();
    if (sb == 3 && db == 3)
        return Resample<3, 3>(source, from, dest, to);
    if (sb == 4 && db == 3)
        return Resample<4, 3>(source, from, dest, to);
    if (sb == 3 && db == 4)
        return Resample<3, 4>(source, from, dest, to);
    if (sb == 4 && db == 4)
        return Resample<4, 4>(source, from, dest, to);
    return {0, 0, 0, 0};
}

bool DrawScaled(TXDevice& device, int32_t x, int32_t y, int32_t destWidth, int32_t destHeight,
                int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                const uint8_t* header, const uint8_t* pixels) {
    TXDIB source;
    if (!source.Wrap(header, pixels) || source.BitCount() < 24)
        return false;
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    TXDIB buffer;
    if (!buffer.Create(destWidth, destHeight, 24, false))
        return false;
    const int64_t top = int64_t(source.AbsHeight()) - sourceY - sourceHeight;
    if (top < INT32_MIN || top > INT32_MAX)
        return false;
    const TXSpan2D written =
        NearestResample(source, {sourceX, int32_t(top), sourceWidth, sourceHeight}, buffer,
                        {0, 0, destWidth, destHeight});
    ClearAround(buffer, written);
    device.CopyBits(x, y, buffer);
    return true;
}

bool DrawScaled(TXDevice& device, int32_t x, int32_t y, int32_t destWidth, int32_t destHeight,
                int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                const TDIBImage& image) {
    return DrawScaled(device, x, y, destWidth, destHeight, sourceX, sourceY, sourceWidth,
                      sourceHeight, image.Header(), image.Pixels());
}

} // namespace varnell
