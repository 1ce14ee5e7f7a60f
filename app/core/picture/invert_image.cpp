// Negative: every colour byte becomes 255 - value, which is its complement; row padding is
// left as it is. The bytes of a row are complemented eight at a time.
#include "transform_support.h"

namespace varnell {

namespace {

void InvertRow(const uint8_t* from, uint8_t* to, int64_t bytes) {
    int64_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t word;
        std::memcpy(&word, from + i, 8);
        word = ~word;
        std::memcpy(to + i, &word, 8);
    }
    for (; i < bytes; ++i)
        to[i] = uint8_t(255 - from[i]);
}

} // namespace

bool InvertImage(const TDIBImage& source, TDIBImage& target, const TProgressFunc& progress) {
    if (!transform::SameGeometry(source, target))
        return false;
    target.SetStateFlag(source.StateFlag());
    if (source.BitCount() != 24)
        return true;
    const int32_t height = source.Height();
    const int64_t bytes = int64_t(source.Width()) * 3;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t stored = height - 1 - y;
        InvertRow(source.StoredRow(stored), target.StoredRow(stored), bytes);
        if (!transform::Report(progress, y + 1, height))
            return false;
    }
    return true;
}

} // namespace varnell
