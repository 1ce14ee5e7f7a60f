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

// The pixel work of RotateImage into a target of the rotated size (benchmarks time it
// apart from the allocation of the result).
bool RotatePixels(const TDIBImage& source, TDIBImage& target, TRotateMode mode,
                  const TProgressFunc& progress);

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

// Moves a 24-bit pixel as four bytes, reading and writing the byte after it: only for
// pixels whose next byte exists and is written again afterwards.
inline void Copy4(uint8_t* to, const uint8_t* from) {
    uint32_t v;
    std::memcpy(&v, from, 4);
    std::memcpy(to, &v, 4);
}

// A row of 24-bit pixels in reverse order; from and to are separate rows.
inline void ReverseRow3(const uint8_t* from, uint8_t* to, int32_t width) {
    const uint8_t* src = from + int64_t(width - 1) * 3;
    if (width > 1) {
        Copy3(to, src); // the row's last pixel may end the buffer
        src -= 3;
        to += 3;
        for (int32_t x = 1; x < width - 1; ++x, src -= 3, to += 3)
            Copy4(to, src);
    }
    Copy3(to, src); // the last pixel written ends the row
}

} // namespace varnell::transform
