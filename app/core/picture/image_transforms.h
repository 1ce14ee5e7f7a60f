#pragma once
// The geometric and tonal transforms of pictures. Each reports progress once after every
// finished output row and stops when the progress function answers false. Each gives its
// result (target or new picture) the source's StateFlag, so that callers never copy it.

#include "dib_image.h"

#include <functional>
#include <memory>

namespace varnell {

// Completed fraction (0, 1] -> true to go on, false to cancel. May be empty.
using TProgressFunc = std::function<bool(double fraction)>;

// Results of the creating transforms.
constexpr int kTransformDone = 0;
constexpr int kTransformNoMemory = -1;
constexpr int kTransformCancelled = -2;

struct TTransformResult {
    std::unique_ptr<TDIBImage> Image; // the new picture when Code is kTransformDone
    int Code = kTransformDone;
};

enum class TFlipMode : int32_t { Vertical = 0, Horizontal = 1 };
enum class TRotateMode : int32_t { Cw90 = 0, Cw180 = 1, Cw270 = 2 };

// The target is a CreateLike copy of the source or (gray, invert) the source itself. True
// when done, false when cancelled or when the target does not have the source's geometry.
// Only 24-bit pictures change; rows are worked from the top picture row down and row
// padding is never written.
bool GrayImage(const TDIBImage& source, TDIBImage& target, const TProgressFunc& progress = {});
bool InvertImage(const TDIBImage& source, TDIBImage& target, const TProgressFunc& progress = {});
// The target is a separate picture of the same size (the source itself works too).
bool FlipImage(const TDIBImage& source, TDIBImage& target, TFlipMode mode,
               const TProgressFunc& progress = {});

// New pictures with the source's header and colour table; 8- and 24-bit pixels are moved,
// other depths get the new picture without pixels. The source is never changed.
TTransformResult RotateImage(const TDIBImage& source, TRotateMode mode,
                             const TProgressFunc& progress = {});
// Nearest neighbour, measured from the bottom-left corner.
TTransformResult ResizeImage(const TDIBImage& source, int32_t newWidth, int32_t newHeight,
                             const TProgressFunc& progress = {});
// Picture coordinates, right and bottom exclusive; the part outside the picture is left out.
TTransformResult CropImage(const TDIBImage& source, const TRect& rect,
                           const TProgressFunc& progress = {});

// The gray value of one pixel: Round(0.3 R + 0.59 G + 0.11 B) in extended precision, the
// terms added in the order R, G, B, halves to even. GrayValue gives the same bytes as
// GrayValueDirect through an integer table that falls back to the extended formula only
// where the decimal value is an exact half.
uint8_t GrayValueDirect(uint8_t red, uint8_t green, uint8_t blue);
uint8_t GrayValue(uint8_t red, uint8_t green, uint8_t blue);

} // namespace varnell
