// Gray conversion: g = Round(0.3 R + 0.59 G + 0.11 B) in 80-bit extended arithmetic.
//
// The decimal value (30 R + 59 G + 11 B) / 100 lies at least 0.01 away from a half unless
// the remainder is exactly 50, and the extended computation differs from it by far less, so
// outside those exact halves the gray value is the decimal value rounded; only the halves
// need the extended formula, whose rounding decides them.
#include "transform_support.h"

#include <cmath>
#include <vector>

namespace varnell {

namespace {

constexpr int kMaxWeighted = 100 * 255;
constexpr uint16_t kExactHalf = 0xFFFF;

// Rounded gray value by weighted sum 30 R + 59 G + 11 B, or kExactHalf; computed once.
const std::vector<uint16_t>& GrayTable() {
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> t(kMaxWeighted + 1);
        for (int k = 0; k <= kMaxWeighted; ++k)
            t[k] = k % 100 == 50 ? kExactHalf : uint16_t((k + 50) / 100);
        return t;
    }();
    return table;
}

inline uint8_t GrayFromTable(const uint16_t* table, uint8_t red, uint8_t green, uint8_t blue) {
    const uint16_t g = table[30 * red + 59 * green + 11 * blue];
    return g != kExactHalf ? uint8_t(g) : GrayValueDirect(red, green, blue);
}

void GrayRow(const uint8_t* from, uint8_t* to, int32_t width, const uint16_t* table) {
    for (int32_t x = 0; x < width; ++x, from += 3, to += 3) {
        const uint8_t g = GrayFromTable(table, from[2], from[1], from[0]);
        to[0] = to[1] = to[2] = g;
    }
}

} // namespace

uint8_t GrayValueDirect(uint8_t red, uint8_t green, uint8_t blue) {
    // x87 arithmetic: every product and sum is rounded to the 64-bit mantissa.
    long double sum = 0.3L * red;
    sum = sum + 0.59L * green;
    sum = sum + 0.11L * blue;
    const long double g = std::nearbyint(sum);
    return uint8_t(g < 0 ? 0 : g > 255 ? 255 : g);
}

uint8_t GrayValue(uint8_t red, uint8_t green, uint8_t blue) {
    return GrayFromTable(GrayTable().data(), red, green, blue);
}

bool GrayImage(const TDIBImage& source, TDIBImage& target, const TProgressFunc& progress) {
    if (!transform::SameGeometry(source, target))
        return false;
    target.SetStateFlag(source.StateFlag());
    if (source.BitCount() != 24)
        return true;
    const uint16_t* table = GrayTable().data();
    const int32_t height = source.Height();
    for (int32_t y = 0; y < height; ++y) {
        const int32_t stored = height - 1 - y;
        GrayRow(source.StoredRow(stored), target.StoredRow(stored), source.Width(), table);
        if (!transform::Report(progress, y + 1, height))
            return false;
    }
    return true;
}

} // namespace varnell
