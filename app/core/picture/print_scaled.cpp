// Box-averaging resampling for printers, in tiles of at most kPrintTileSize device pixels
// each way, so that a large print never needs a buffer of its full size.
#include "scaled_draw.h"

#include "dib_image.h"
#include "xmapmode.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace varnell {

namespace {

// Half-open: end is the first position outside. Intersect gives begin >= end for ranges that do
// not meet, so callers test for that.
struct Interval {
    int32_t begin, end;
};

Interval Intersect(Interval a, Interval b) {
    return {std::max(a.begin, b.begin), std::min(a.end, b.end)};
}

// One axis of the mapping between the source (A) and the device (B).
struct Axis {
    // Both extents serve as divisors; PrintScaled turns away sizes of zero or less before it
    // builds an Axis.
    int32_t sourceOrigin, sourceExtent, destOrigin, destExtent;
    int32_t Forward(int32_t s) const {
        return MulDiv(s - sourceOrigin, destExtent, sourceExtent) + destOrigin;
    }
    // MulDiv rounds to nearest, so Back and Forward are not exact inverses: with 100 source pixels
    // over 2800 device pixels, Back(1024) is 37 (from 36.57), yet Forward(37) is 1036.
    int32_t Back(int32_t d) const {
        return MulDiv(d - destOrigin, sourceExtent, destExtent) + sourceOrigin;
    }
};

struct TileAxis {
    Interval device; // the tile on the device
    Interval source; // the source part resampled into it
};

// The tile that starts at device position start: nominally kPrintTileSize long, mapped back
// to the source, cut to the source and mapped forward again, so that tiles end on source
// pixel edges and their seams do not show. The tile never grows past its nominal end; where
// one source pixel covers more than a tile, the tile shows a part of that pixel.
TileAxis NextTile(const Axis& axis, Interval source, Interval area, int32_t start) {
    const int32_t nominalEnd =
        int32_t(std::min<int64_t>(int64_t(start) + kPrintTileSize, area.end));
    Interval part = Intersect({axis.Back(start), axis.Back(nominalEnd)}, source);
    int32_t end = axis.Forward(part.end);
    // Rounding can put the source edge past the nominal end, so source pixels are given up until
    // it fits: in the case of 100 over 2800, part.end drops from 37 to 36 and the first tile ends
    // at 1008.
    while (end > nominalEnd && part.end > part.begin + 1)
        end = axis.Forward(--part.end);
    // No source edge lies within reach when one pixel outgrows the tile: for 2 source pixels over
    // 5000, Back(1024) is 0 and end equals start. The nominal end lies past start, so the caller's
    // loop still advances.
    if (end <= start || end > nominalEnd)
        end = nominalEnd;
    // Back can round up to the source's end, as device position 4548 does to 2 in the case of 2
    // over 5000; begin then returns to 1. With the next check, at least one source pixel remains.
    if (part.begin >= source.end)
        part.begin = source.end - 1;
    if (part.end <= part.begin)
        part.end = part.begin + 1;
    return {{start, end}, part};
}

// SB is the bytes per source pixel. Blocks are summed down their rows first and then across their
// columns, so the source is read row by row and one set of column sums serves the whole tile row.
template <int SB>
void Box(const TXDIB& source, TXSpan2D part, TXDIB& tile, std::vector<int32_t>& columns,
         std::vector<double>& columnScale, std::vector<uint32_t>& sums) {
    const int32_t dw = tile.Width();
    const int32_t dh = tile.AbsHeight();
    const int32_t width = source.Width();
    const int32_t height = source.AbsHeight();
    // The extra entry closes the last block, since block x runs from entry x to entry x + 1. Ten
    // source columns over four give 0, 2, 5, 7, 10 before part.left is added.
    columns.resize(size_t(dw) + 1);
    columnScale.resize(size_t(dw));
    for (int32_t x = 0; x <= dw; ++x)
        columns[size_t(x)] = int32_t(int64_t(x) * part.width / dw + part.left);
    for (int32_t x = 0; x < dw; ++x) {
        const int32_t c0 = columns[size_t(x)];
        // When enlarging, neighbouring entries can be equal; the block then still takes one column
        // and the divisor is never zero. The pixel loop below must form c1 the same way, or scale
        // and sum would not match.
        const int32_t c1 = std::max(std::min(columns[size_t(x) + 1], width), c0 + 1);
        columnScale[size_t(x)] = 1.0 / double(c1 - c0);
    }
    sums.resize(size_t(part.width + 1) * 3);

    for (int32_t y = 0; y < dh; ++y) {
        const int32_t r0 = int32_t(int64_t(y) * part.height / dh + part.top);
        const int32_t next = int32_t(int64_t(y + 1) * part.height / dh + part.top);
        const int32_t r1 = std::max(std::min(next, height), r0 + 1);
        if (r0 < 0 || r0 >= height)
            continue;
        // Column sums of the block rows over the part's columns.
        std::fill(sums.begin(), sums.end(), 0u);
        for (int32_t r = r0; r < r1; ++r) {
            const uint8_t* in = source.Row(r) + int64_t(part.left) * SB;
            for (int32_t c = 0; c < part.width; ++c, in += SB) {
                // A 32-bit sum has room for 16,843,009 rows of 255; the sums across columns are
                // 64-bit.
                sums[size_t(c) * 3] += in[0];
                sums[size_t(c) * 3 + 1] += in[1];
                sums[size_t(c) * 3 + 2] += in[2];
            }
        }
        const double rowScale = 1.0 / double(r1 - r0);
        uint8_t* out = tile.Row(y);
        for (int32_t x = 0; x < dw; ++x, out += 3) {
            const int32_t c0 = columns[size_t(x)];
            if (c0 < 0 || c0 >= width)
                continue;
            const int32_t c1 = std::max(std::min(columns[size_t(x) + 1], width), c0 + 1);
            uint64_t blue = 0, green = 0, red = 0;
            for (int32_t c = c0; c < c1; ++c) {
                const uint32_t* s = &sums[size_t(c - part.left) * 3];
                blue += s[0];
                green += s[1];
                red += s[2];
            }
            // Truncating division by the block's pixel count: the half keeps the product of
            // the two reciprocals clear of the next integer.
            const double scale = columnScale[size_t(x)] * rowScale;
            // A sum of 49 over 49 pixels shows the need for the half: 49 * (1.0 / 49) falls just
            // below 1 and would truncate to 0, while 49.5 / 49 gives 1.
            out[0] = uint8_t((double(blue) + 0.5) * scale);
            out[1] = uint8_t((double(green) + 0.5) * scale);
            out[2] = uint8_t((double(red) + 0.5) * scale);
        }
    }
}

} // namespace

// A part that reaches outside the source leaves the tile untouched; Box relies on this check, as
// it sums the part's columns without testing them.
void BoxResample(const TXDIB& source, TXSpan2D part, TXDIB& tile) {
    if (part.width <= 0 || part.height <= 0 || tile.Width() <= 0 || tile.BytesPerPixel() != 3)
        return;
    if (part.left < 0 || part.top < 0 || int64_t(part.left) + part.width > source.Width() ||
        int64_t(part.top) + part.height > source.AbsHeight())
        return;
    const int sb = source.BytesPerPixel();
    // At equal size each block is a single pixel, so its three bytes are copied and a 32-bit
    // source loses its fourth.
    if (part.width == tile.Width() && part.height == tile.AbsHeight()) {
        for (int32_t y = 0; y < part.height; ++y) {
            const uint8_t* in = source.Row(part.top + y) + int64_t(part.left) * sb;
            uint8_t* out = tile.Row(y);
            for (int32_t x = 0; x < part.width; ++x, in += sb, out += 3)
                std::memcpy(out, in, 3);
        }
        return;
    }
    std::vector<int32_t> columns;
    std::vector<double> columnScale;
    std::vector<uint32_t> sums;
    try {
        if (sb == 3)
            Box<3>(source, part, tile, columns, columnScale, sums);
        else if (sb == 4)
            Box<4>(source, part, tile, columns, columnScale, sums);
    } catch (const std::bad_alloc&) {
    }
}

bool PrintScaled(TXDevice& device, int32_t x, int32_t y, int32_t destWidth, int32_t destHeight,
                 int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                 const uint8_t* header, const uint8_t* pixels) {
    TXDIB source;
    if (!source.Wrap(header, pixels) || source.BitCount() < 24)
        return false;
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    // sourceY counts from the bottom, rows here from the top: for a height of 100, sourceY 10 and
    // sourceHeight 30 give top 60, that is rows 60 to 89.
    const int64_t top = int64_t(source.AbsHeight()) - sourceY - sourceHeight;
    if (top < INT32_MIN || top > INT32_MAX)
        return false;

    TXMapMode map;
    map.SetOriginA({sourceX, int32_t(top)});
    map.SetExtentA({sourceWidth, sourceHeight});
    map.SetOriginB({x, y});
    map.SetExtentB({destWidth, destHeight});
    const Axis horizontal{sourceX, sourceWidth, x, destWidth};
    const Axis vertical{int32_t(top), sourceHeight, y, destHeight};

    const TRect requested{sourceX, int32_t(top), int32_t(int64_t(sourceX) + sourceWidth),
                          int32_t(top + sourceHeight)};
    const TRect clipped{std::max(requested.Left, 0), std::max(requested.Top, 0),
                        std::min(requested.Right, source.Width()),
                        std::min(requested.Bottom, source.AbsHeight())};
    if (clipped.Left >= clipped.Right || clipped.Top >= clipped.Bottom)
        return false;
    // The clipped rectangle is mapped, not the requested one, so a request reaching past the
    // picture prints a smaller area instead of stretching what is left.
    const TRect mapped = map.AToB(clipped);
    const Interval areaX =
        Intersect({mapped.Left, mapped.Right}, {x, int32_t(int64_t(x) + destWidth)});
    const Interval areaY =
        Intersect({mapped.Top, mapped.Bottom}, {y, int32_t(int64_t(y) + destHeight)});
    if (areaX.begin >= areaX.end || areaY.begin >= areaY.end)
        return false;
    const Interval sourceX1{clipped.Left, clipped.Right};
    const Interval sourceY1{clipped.Top, clipped.Bottom};

    for (int32_t ty = areaY.begin; ty < areaY.end;) {
        const TileAxis row = NextTile(vertical, sourceY1, areaY, ty);
        for (int32_t tx = areaX.begin; tx < areaX.end;) {
            const TileAxis column = NextTile(horizontal, sourceX1, areaX, tx);
            TXDIB tile;
            if (!tile.Create(column.device.end - column.device.begin,
                             row.device.end - row.device.begin, 24, true))
                return false;
            BoxResample(source,
                        {column.source.begin, row.source.begin,
                         column.source.end - column.source.begin,
                         row.source.end - row.source.begin},
                        tile);
            device.CopyBits(column.device.begin, row.device.begin, tile);
            // The next tile starts where this one really ended, not at its nominal end, which
            // leaves neither gap nor overlap.
            tx = column.device.end;
        }
        ty = row.device.end;
    }
    return true;
}

bool PrintScaled(TXDevice& device, int32_t x, int32_t y, int32_t destWidth, int32_t destHeight,
                 int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                 const TDIBImage& image) {
    return PrintScaled(device, x, y, destWidth, destHeight, sourceX, sourceY, sourceWidth,
                       sourceHeight, image.Header(), image.Pixels());
}

} // namespace varnell
