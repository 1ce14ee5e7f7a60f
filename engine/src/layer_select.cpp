#include "layer_select.h"

#include "color_range.h"
#include "ratio_table.h"

#include <new>

namespace tintcore {

void selectRow(const uint8_t* row, int32_t bpp, int32_t x0, int32_t x1, const RangeMatcher& matcher,
               uint8_t* maskRow) {
    const uint8_t* p = row + static_cast<ptrdiff_t>(x0) * bpp;
    for (int32_t x = x0; x < x1; ++x, p += bpp) {
        const uint8_t blue = p[0], green = p[1], red = p[2];
        const uint16_t rg = ratio(red, green);
        const uint16_t bg = ratio(blue, green);
        const uint8_t brightness = std::max(blue, std::max(green, red));
        if (matcher.matches(rg, bg, brightness))
            setMaskBit(maskRow, x);
    }
}

SelectionResult SelectLayer(const Picture& pic, const TArea* area, const RangeMatcher& matcher,
                            TProgressCallback callback) {
    SelectionResult out{TNC_OK, TSelectionMask::create(pic.width, pic.height)};
    if (!out.mask)
        return {TNC_OUT_OF_MEMORY, nullptr};
    const Rect r =
        area ? pic.clip({area->Left, area->Top, area->Right, area->Bottom}) : pic.bounds();
    const varnell::Region* region = area ? regionOf(area->Region) : nullptr;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint8_t* row = pic.row(y);
        uint8_t* maskRow = out.mask->row(y);
        forEachRowSpan(region, y, r.left, r.right, [&](int32_t x0, int32_t x1) {
            selectRow(row, pic.bpp, x0, x1, matcher, maskRow);
        });
        if (callback && !callback(static_cast<double>(y - r.top + 1) / r.height()))
            return {TNC_CANCELLED, nullptr};
    }
    return out;
}

SelectionResult SelectLayer(const Picture& pic, const TArea* area, const TColorRange* ranges,
                            int32_t count, TProgressCallback callback) {
    if (!ranges || count <= 0)
        return {TNC_INVALID_REQUEST, nullptr};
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
    if (ranges.empty()) {
        try {
            ranges = BuildRanges(params.regions, params.regionCount);
        } catch (const std::bad_alloc&) {
            return TNC_OUT_OF_MEMORY;
        }
    }
    SelectionResult s = SelectLayer(params.picture, params.area, ranges.data(),
                                    static_cast<int32_t>(ranges.size()), callback);
    params.mask = std::move(s.mask);
    return s.result;
}

} // namespace tintcore
