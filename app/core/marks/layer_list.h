#pragma once
// What the operations take from the reference regions of an image window: the layer
// descriptors of its colour regions and the brightness levels of its light and dark regions.

#include "app/core/picture/dib_image.h"
#include "ref_region_list.h"
#include "tintcore.h"

#include <vector>

namespace varnell {

// The pixel rows of a picture as the engine reads them (bottom-up, 3 bytes per pixel).
TImageDesc ImageDescOf(TDIBImage& image);

// One descriptor per colour region (kind 3) in list order, with no region handle, the picture
// and the range; empty when there is no colour region. The descriptors point into image.
std::vector<TLayerRegion> LayerList(const TRefRegionList& regions, TDIBImage& image, int32_t range);

// The largest channel of the average colour of the first region of kind Light or Dark; -1
// when there is no such region (or another kind is asked for).
int32_t ReferenceLevel(const TRefRegionList& regions, const TDIBImage& image, TRefKind kind);

} // namespace varnell
