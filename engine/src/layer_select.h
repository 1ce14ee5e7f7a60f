#pragma once
// Layer selection: marks in a mask every pixel of the processing area whose colour falls into
// one of the colour ranges.

#include "kernel_set.h"
#include "picture.h"
#include "range_matcher.h"
#include "selection_mask.h"

#include <memory>
#include <vector>

namespace tintcore {

struct SelectionResult {
    int32_t result;
    std::unique_ptr<TSelectionMask> mask;
};

// The row function: sets the mask bits of the pixels x0 .. x1 - 1 of a picture row that match,
// with the vector tests of the kernel set where the matcher offers them.
void selectRow(const uint8_t* row, int32_t bpp, int32_t x0, int32_t x1, const RangeMatcher& matcher,
               const KernelSet& kernels, uint8_t* maskRow, Sweep sweep = Sweep::Forward);

SelectionResult SelectLayer(const Picture& pic, const TArea* area, const RangeMatcher& matcher,
                            TProgressCallback callback);
SelectionResult SelectLayer(const Picture& pic, const TArea* area, const TColorRange* ranges,
                            int32_t count, TProgressCallback callback);

struct TLayerSelectParams {
    Picture picture;
    const TArea* area = nullptr;
    const TLayerRegion* regions = nullptr;
    int32_t regionCount = 0;
    std::unique_ptr<TSelectionMask> mask; // output
};

// Layer selection from regions: builds the ranges into `ranges` when it is empty (handed back
// to the caller), otherwise uses them; then selects within the area.
int32_t selectLayerFromRegions(TLayerSelectParams& params, std::vector<TColorRange>& ranges,
                               TProgressCallback callback);

} // namespace tintcore
