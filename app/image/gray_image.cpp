// Gray conversion: g = Round(0.3 R + 0.59 G + 0.11 B) in 80-bit extended arithmetic.
//
// The decimal value (30 R + 59 G + 11 B) / 100 lies at least 0.01 away from a half unless
// the remainder is exactly 50, and the extended computation differs from it by far less, so
// outside those exact halves the gray value is the decimal value rounded; only the halves
// need the extended formula, whose rounding decides them.
#include "transform_support.h"

#include <cmath>

namespace varnell {

namespace {

constexpr int kMaxWeighted = 100 * 255;

// Computed once: the rounded decimal gray value by weighted sum k = 30 R + 59 G + 11 B, a
// bit per k that marks the exact halves, and the extended products of every channel value
// with its weight (the very products the direct formula forms).
struct GrayTables {
    uint8_t gray[kMaxWeighted + 1];
    uint8_t half[kMaxWeighted / 8 + 1];
    long double red[256], green[256], blue[256];

    GrayTables() : half{} {
        for (int k = 0; k <= kMaxWeighted; ++k) {
            gray[k] = uint8_t((k + 50) / 100);
            if (k % 100 == 50)
                half[k >> 3] |= uint8_t(1 << (k & 7));
        }
        for (int v = 0; v < 256; ++v) {
            red[v] = 0.3L * v;
            green[v] = 0.59L * v;
            blue[v] = 0.11L * v;
        }
    }
};

const GrayTables& Tables() {
    static const GrayTables tables;
    return tables;
}

// An exact decimal half k / 100 = n + 0.5: the extended sum lies a hair above, below or on
// it, and rounds to n + 1, n or the even one of the two.
uint8_t GrayOfHalf(const GrayTables& t, int k, uint8_t red, uint8_t green, uint8_t blue) {
    const long double sum = t.red[red] + t.green[green] + t.blue[blue];
    const int n = k / 100;
    const long double half = n + 0.5L;
    if (sum > half)
        return uint8_t(n + 1);
    if (sum < half)
        return uint8_t(n);
    return uint8_t(n % 2 == 0 ? n : n + 1);
}

inline uint8_t GrayOf(const GrayTables& t, uint8_t red, uint8_t green, uint8_t blue) {
    const int k = 30 * red + 59 * green + 11 * blue;
    if (t.half[k >> 3] & (1 << (k & 7))) [[unlikely]]
        return GrayOfHalf(t, k, red, green, blue);
    return t.gray[k];
}

void GrayRow(const uint8_t* from, uint8_t* to, int32_t width, const GrayTables& t) {
    for (int32_t x = 0; x < width; ++x, from += 3, to += 3) {
        const uint8_t g = GrayOf(t, from[2], from[1], from[0]);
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
    return GrayOf(Tables(), red, green, blue);
}

bool GrayImage(const TDIBImage& source, TDIBImage& target, const TProgressFunc& progress) {
    if (!transform::SameGeometry(source, target))
        return false;
    target.SetStateFlag(source.StateFlag());
    if (source.BitCount() != 24)
        return true;
    const GrayTables& table = Tables();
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
