#pragma once
// Helpers shared by the transform files.

#include "app/image/image_transforms.h"

#include <cstring>

namespace varnell::transform {

// True to go on: no progress function, or it answered true for done / total.
inline bool Report(const TProgressFunc& progress, int64_t done, int64_t total) {
    return !progress || progress(double(done) / double(total));
}

// A new picture with the source's header and colour table and the given size; null when
// the memory cannot be had or the size is refused.
std::unique_ptr<TDIBImage> MakeSized(const TDIBImage& source, int32_t width, int32_t height,
                                     bool exchangeResolution = false);

// True when the target has the source's width, height and depth.
inline bool SameGeometry(const TDIBImage& a, const TDIBImage& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.Width() == b.Width() && a.Height() == b.Height() &&
           a.BitCount() == b.BitCount();
}

// Copies one pixel of 3 bytes.
inline void Copy3(uint8_t* to, const uint8_t* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

} // namespace varnell::transform
