#pragma once
// The steps an operation and the repeat of its kept processing share: apply a table within
// an area, within a layer, transform a layer, run the colour filter passes.

#include "correction_table.h"
#include "range_matcher.h"

#include <vector>

namespace tintcore {

// Source picture plus the destination buffer of the same geometry.
struct PicturePair {
    Picture source;
    uint8_t* destination = nullptr;
    const TArea* area = nullptr;
};

template <typename Request> PicturePair picturePairOf(const Request& r) {
    return {pictureOf(r, r.Source), r.Destination, r.Area};
}

// 1 unless both buffers are present and the format is one the engine handles.
int32_t checkPictures(const PicturePair& p);

int32_t correctArea(const PicturePair& p, const TCorrectionTable& table, double tone,
                    TProgressCallback callback);
int32_t correctLayer(const PicturePair& p, const std::vector<TColorRange>& ranges,
                     const TCorrectionTable& table, double tone, TProgressCallback callback);
int32_t transformLayerRanges(const PicturePair& p, const std::vector<TColorRange>& ranges,
                             int32_t mode, const Color& color, TProgressCallback callback);
// The colour filter: per pass select, thin over the area, make the selection neutral gray.
// 2 when passes <= 0.
int32_t filterPasses(const PicturePair& p, const RangeMatcher& matcher, int32_t passes,
                     TProgressCallback callback);

} // namespace tintcore
