/*
 * Joins selection, mask thinning, table correction and layer transformation into whole operations
 * on a source and destination picture. Each operation first obtains a mask, from the area alone or
 * from colour ranges within it, then packs picture and mask into a parameter block for ApplyTable
 * or TransformLayer. Failure codes are handed straight back to the caller.
 */
#include "operation_steps.h"

#include "apply_table.h"
#include "layer_select.h"
#include "thin_mask.h"
#include "transform_layer.h"

#include <new>

namespace tintcore {

namespace {

// The block borrows the table and the mask bits, so both must live until ApplyTable returns; the
// callers below keep the mask in a local variable for that reason.
TApplyParams applyParams(const PicturePair& p, const TCorrectionTable& table, double tone,
                         const TSelectionMask* mask) {
    TApplyParams a;
    a.width = p.source.width;
    a.height = p.source.height;
    a.stride = p.source.stride;
    a.orientation = p.source.orientation;
    a.bpp = p.source.bpp;
    a.source = p.source.pixels;
    a.destination = p.destination;
    // No mask is expressed as a null pointer with stride 0.
    a.maskBits = mask ? mask->bits() : nullptr;
    a.maskStride = mask ? mask->stride() : 0;
    a.table = &table;
    a.tone = tone;
    return a;
}

TTransformParams transformParams(const PicturePair& p, const TSelectionMask& mask, int32_t mode,
                                 const Color& color) {
    TTransformParams t;
    t.width = p.source.width;
    t.height = p.source.height;
    t.stride = p.source.stride;
    t.orientation = p.source.orientation;
    t.bpp = p.source.bpp;
    t.source = p.source.pixels;
    t.destination = p.destination;
    t.maskBits = mask.bits();
    t.maskStride = mask.stride();
    t.mode = mode;
    t.color = color;
    return t;
}

Rect areaRect(const TArea& a) {
    return {a.Left, a.Top, a.Right, a.Bottom};
}

} // namespace

int32_t checkPictures(const PicturePair& p) {
    if (!p.source.pixels || !p.destination || !p.source.hasValidFormat())
        return TNC_INVALID_REQUEST;
    return TNC_OK;
}

int32_t correctArea(const PicturePair& p, const TCorrectionTable& table, double tone,
                    TProgressCallback callback) {
    // Stays null when no area is given, and the correction then runs without a mask.
    std::unique_ptr<TSelectionMask> mask;
    if (p.area) {
        mask = TSelectionMask::create(p.source.width, p.source.height);
        if (!mask)
            return TNC_OUT_OF_MEMORY;
        const Rect r = areaRect(*p.area);
        SetMaskArea(*mask, &r, regionOf(p.area->Region), true);
    }
    return ApplyTable(applyParams(p, table, tone, mask.get()), callback);
}

int32_t correctLayer(const PicturePair& p, const std::vector<TColorRange>& ranges,
                     const TCorrectionTable& table, double tone, TProgressCallback callback) {
    // Selection gets no callback, so progress reports and cancelling belong to the table step
    // alone.
    const SelectionResult s =
        SelectLayer(p.source, p.area, ranges.data(), static_cast<int32_t>(ranges.size()), nullptr);
    if (s.result != TNC_OK)
        return s.result;
    return ApplyTable(applyParams(p, table, tone, s.mask.get()), callback);
}

int32_t transformLayerRanges(const PicturePair& p, const std::vector<TColorRange>& ranges,
                             int32_t mode, const Color& color, TProgressCallback callback) {
    const SelectionResult s =
        SelectLayer(p.source, p.area, ranges.data(), static_cast<int32_t>(ranges.size()), nullptr);
    // The mask is null on any failure, so this check has to come before *s.mask is used.
    if (s.result != TNC_OK)
        return s.result;
    return TransformLayer(transformParams(p, *s.mask, mode, color), callback);
}

int32_t filterPasses(const PicturePair& p, const RangeMatcher& matcher, int32_t passes,
                     TProgressCallback callback) {
    int32_t result = TNC_OUT_OF_MEMORY;
    for (int32_t pass = 1; pass <= passes; ++pass) {
        // The mask is selected afresh from p.source in each pass, while the matcher is reused. A
        // pass sees the changes of the one before only where destination and source share their
        // pixels.
        SelectionResult s = SelectLayer(p.source, p.area, matcher, nullptr);
        result = s.result;
        if (result != TNC_OK)
            break;
        // Thinning is confined to the same area and region as the selection, or to the whole
        // picture without an area.
        const Rect r = p.area ? areaRect(*p.area) : p.source.bounds();
        ThinMask(*s.mask, &r, p.area ? regionOf(p.area->Region) : nullptr, 2);
        result = TransformLayer(transformParams(p, *s.mask, NeutralGray, Color{}), callback);
        // A failed or cancelled pass ends the loop, and what earlier passes wrote to the
        // destination stays there.
        if (result != TNC_OK)
            break;
    }
    return result;
}

} // namespace tintcore
