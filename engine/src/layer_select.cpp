/*
 * Marks in a one-bit-per-pixel mask the pixels whose colour a RangeMatcher accepts.
 * selectLayerFromRegions supplies the ranges, one SelectLayer overload turns ranges into a
 * matcher, and the other walks the rows and hands the spans of the area to selectRow. selectRow
 * picks a test according to matcher, kernel set and pixel size, and leaves pixels outside whole
 * blocks to selectSpan. The result comes back as a SelectionResult, whose mask is null whenever
 * its code is not TNC_OK.
 */
#include "layer_select.h"

#include "brightness_filter.h"
#include "color_range.h"
#include "ratio_table.h"

#include <algorithm>
#include <bit>
#include <new>

namespace tintcore {

namespace {

// Sets the mask bits of the matching pixels x0 .. x1 - 1; whole mask bytes are gathered in a
// register and written once.
template <typename Matches>
void selectSpan(const uint8_t* row, int32_t bpp, int32_t x0, int32_t x1, uint8_t* maskRow,
                Matches&& matches) {
    auto at = [&](int32_t x) { return row + static_cast<ptrdiff_t>(x) * bpp; };
    int32_t x = x0;
    // Single pixels run up to the next multiple of 8, then whole bytes, then the remainder: x0 = 5
    // and x1 = 30 give pixels 5 to 7, two bytes for 8 to 23, and pixels 24 to 29.
    for (; x < x1 && (x & 7) != 0; ++x) {
        const uint8_t* p = at(x);
        if (matches(p[0], p[1], p[2]))
            setMaskBit(maskRow, x);
    }
    for (; x + 8 <= x1; x += 8) {
        const uint8_t* p = at(x);
        uint32_t bits = 0;
        // The first pixel lands in bit 7, so hits at k = 0 and k = 3 give 0x80 | 0x10 = 0x90.
        for (int32_t k = 0; k < 8; ++k, p += bpp)
            bits |= static_cast<uint32_t>(matches(p[0], p[1], p[2])) << (7 - k);
        maskRow[x >> 3] = static_cast<uint8_t>(maskRow[x >> 3] | bits);
    }
    for (; x < x1; ++x) {
        const uint8_t* p = at(x);
        if (matches(p[0], p[1], p[2]))
            setMaskBit(maskRow, x);
    }
}

} // namespace

void selectRow(const uint8_t* row, int32_t bpp, int32_t x0, int32_t x1, const RangeMatcher& matcher,
               const KernelSet& kernels, uint8_t* maskRow, Sweep sweep) {
    const auto byTables = [&matcher](uint8_t blue, uint8_t green, uint8_t red) {
        return matcher.matchesPixel(blue, green, red);
    };
    const VectorRangeTest* test = matcher.vectorTest();
    if (test && kernels.rangeGroups) {
        // Eight pixels, one whole mask byte, at a time.
        int32_t x = std::min(x1, (x0 + 7) & ~7);
        // The kernel writes whole mask bytes, so the pixels before the first byte boundary go one
        // by one. A span from 2 to 6 ends before that boundary: x becomes 6, groups is 0 and the
        // closing call gets an empty span.
        selectSpan(row, bpp, x0, x, maskRow, byTables);
        const int32_t groups = (x1 - x) / 8;
        kernels.rangeGroups(*test, row + static_cast<ptrdiff_t>(x) * bpp, bpp, groups,
                            maskRow + (x >> 3), sweep);
        x += 8 * groups;
        selectSpan(row, bpp, x, x1, maskRow, byTables);
        return;
    }
    const BrightnessFilter* filter = matcher.brightnessFilter();
    // The block below steps through the row in units of 3 bytes, hence the test for bpp.
    if (filter && kernels.brightness && bpp == 3) {
        // Sixteen pixels at a time, from a whole mask byte on: blocks without a pixel whose
        // brightness some range holds are skipped, a few such pixels are looked up alone.
        int32_t x = std::min(x1, (x0 + 7) & ~7);
        selectSpan(row, bpp, x0, x, maskRow, byTables);
        for (; x + 16 <= x1; x += 16) {
            const uint8_t* p = row + static_cast<ptrdiff_t>(x) * 3;
            const uint32_t candidates = kernels.brightness(*filter, p);
            if (candidates == 0)
                continue;
            if (std::popcount(candidates) > 4) { // many: all sixteen without branches
                selectSpan(row, bpp, x, x + 16, maskRow, byTables);
                continue;
            }
            uint32_t bits = 0;
            // Bit i of candidates stands for pixel i, and left &= left - 1 drops the lowest set
            // bit. With candidates = 0x0012, pixels 1 and 4 are looked up; if both match, bits is
            // 0x4000 | 0x0800 = 0x4800 and the first mask byte receives 0x48.
            for (uint32_t left = candidates; left != 0; left &= left - 1) {
                const int32_t i = std::countr_zero(left);
                const uint8_t* q = p + 3 * i;
                if (byTables(q[0], q[1], q[2]))
                    bits |= 0x8000u >> i; // pixel 0 is bit 7 of the first mask byte
            }
            maskRow[x >> 3] = static_cast<uint8_t>(maskRow[x >> 3] | bits >> 8);
            maskRow[(x >> 3) + 1] = static_cast<uint8_t>(maskRow[(x >> 3) + 1] | (bits & 0xFF));
        }
        selectSpan(row, bpp, x, x1, maskRow, byTables);
        return;
    }
    if (matcher.pixelTables()) {
        selectSpan(row, bpp, x0, x1, maskRow, byTables);
        return;
    }
    // Without pixel tables the colour is judged by its red and blue ratios to green, with the
    // largest of the three channels as brightness.
    selectSpan(row, bpp, x0, x1, maskRow, [&](uint8_t blue, uint8_t green, uint8_t red) {
        const uint8_t brightness = std::max(blue, std::max(green, red));
        return matcher.matches(ratio(red, green), ratio(blue, green), brightness);
    });
}

SelectionResult SelectLayer(const Picture& pic, const TArea* area, const RangeMatcher& matcher,
                            TProgressCallback callback) {
    SelectionResult out{TNC_OK, TSelectionMask::create(pic.width, pic.height)};
    if (!out.mask)
        return {TNC_OUT_OF_MEMORY, nullptr};
    // The mask has the size of the whole picture even when an area is given; the area only limits
    // which rows and columns are visited.
    const Rect r =
        area ? pic.clip({area->Left, area->Top, area->Right, area->Bottom}) : pic.bounds();
    const varnell::Region* region = area ? regionOf(area->Region) : nullptr;
    const Sweep sweep = sweepFor(pic.orientation);
    const KernelSet& kernels = hostKernels();
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint8_t* row = pic.row(y);
        uint8_t* maskRow = out.mask->row(y);
        forEachRowSpan(region, y, r.left, r.right, [&](int32_t x0, int32_t x1) {
            selectRow(row, pic.bpp, x0, x1, matcher, kernels, maskRow, sweep);
        });
        // The fraction counts finished rows, so four rows report 0.25, 0.5, 0.75 and 1. An empty
        // rectangle never gets here, which keeps the division from meeting a height of 0. When the
        // callback returns false, the partly filled mask is dropped.
        if (callback && !callback(static_cast<double>(y - r.top + 1) / r.height()))
            return {TNC_CANCELLED, nullptr};
    }
    return out;
}

SelectionResult SelectLayer(const Picture& pic, const TArea* area, const TColorRange* ranges,
                            int32_t count, TProgressCallback callback) {
    if (!ranges || count <= 0)
        return {TNC_INVALID_REQUEST, nullptr};
    // The try block spans the matcher's construction and the whole selection, so a bad_alloc from
    // either becomes a result code.
    try {
        const RangeMatcher matcher(ranges, count);
        return SelectLayer(pic, area, matcher, callback);
    } catch (const std::bad_alloc&) {
        return {TNC_OUT_OF_MEMORY, nullptr};
    }
}

int32_t selectLayerFromRegions(TLayerSelectParams& params, std::vector<TColorRange>& ranges,
                               TProgressCallback callback) {
    if (!params.picture.pixels || !params.regions || params.regionCount <= 0)
        return TNC_INVALID_REQUEST;
    if (!regionsHavePixels(params.regions, params.regionCount))
        return TNC_INVALID_REQUEST;
    // Ranges passed in by the caller are used as they are, and the regions are then not turned
    // into ranges again.
    if (ranges.empty()) {
        try {
            ranges = BuildRanges(params.regions, params.regionCount);
        } catch (const std::bad_alloc&) {
            return TNC_OUT_OF_MEMORY;
        }
    }
    // If BuildRanges yields no range, the count of 0 makes SelectLayer return TNC_INVALID_REQUEST.
    SelectionResult s = SelectLayer(params.picture, params.area, ranges.data(),
                                    static_cast<int32_t>(ranges.size()), callback);
    // A failed selection moves a null pointer in, so a mask left from an earlier call does not
    // survive it. The early returns above leave params.mask untouched.
    params.mask = std::move(s.mask);
    return s.result;
}

} // namespace tintcore
