#pragma once
// Helpers shared by the transform files.

#include "image_transforms.h"
#include "pixel_moves.h"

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

// The pixel work of RotateImage into a target of the rotated size (benchmarks time it
// apart from the allocation of the result).
bool RotatePixels(const TDIBImage& source, TDIBImage& target, TRotateMode mode,
                  const TProgressFunc& progress);

// True when the target has the source's width, height and depth.
inline bool SameGeometry(const TDIBImage& a, const TDIBImage& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.Width() == b.Width() && a.Height() == b.Height() &&
           a.BitCount() == b.BitCount();
}

using pixel::Copy3;
using pixel::Copy4;
using pixel::Pack4;

// A row of 24-bit pixels in reverse order; from and to are separate rows. Sixteen pixels at
// a time by byte shuffles where the CPU has SSSE3.
void ReverseRow3(const uint8_t* from, uint8_t* to, int32_t width);

} // namespace varnell::transform
