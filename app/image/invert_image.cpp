// Negative: every colour byte becomes 255 - value; row padding is left as it is.
#include "transform_support.h"

namespace varnell {

bool InvertImage(const TDIBImage& source, TDIBImage& target, const TProgressFunc& progress) {
    if (!transform::SameGeometry(source, target))
        return false;
    // The flag is copied before the depth test, so pictures that are not 24-bit get it too, with
    // their pixels left alone.
    target.SetStateFlag(source.StateFlag());
    if (source.BitCount() != 24)
        return true;
    const int32_t height = source.Height();
    // Widening before the multiplication keeps a large width from overflowing 32 bits.
    const int64_t bytes = int64_t(source.Width()) * 3;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t stored = height - 1 - y;
        const uint8_t* from = source.StoredRow(stored);
        uint8_t* to = target.StoredRow(stored);
        for (int64_t i = 0; i < bytes; ++i)
            to[i] = uint8_t(255 - from[i]);
        // Cancelling returns false with the rows done so far already written.
        if (!transform::Report(progress, y + 1, height))
            return false;
    }
    return true;
}

} // namespace varnell
