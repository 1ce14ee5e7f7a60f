/*
 * Turns a tone into one scaling factor per largest channel value, and the factors into a byte
 * table. The tone is narrowed to single precision first, so the curve follows the narrowed value.
 */
#include "tone_table.h"

#include "channel_maps.h"

#include <cmath>

namespace tintcore {

namespace {

// Base^Exponent with Base^0 = 1 and 0^e = 0 for e > 0.
double power(double base, double exponent) {
    if (exponent == 0.0)
        return 1.0;
    if (base == 0.0 && exponent > 0.0)
        return 0.0;
    return std::pow(base, exponent);
}

} // namespace

std::array<float, 256> toneFactors(double tone) {
    const float x = static_cast<float>(tone);
    const float inverse = static_cast<float>(1.0 / static_cast<double>(x));
    std::array<float, 256> f{};
    for (int32_t i = 0; i < 256; ++i) {
        const double ratio = i / 255.0;
        // Tone 2 lifts 64 to 255 * sqrt(64 / 255), about 127.75, a factor near 1.996. Below 1 the
        // curve is mirrored from the white end.
        if (x >= 1.0f)
            f[i] = static_cast<float>(255.0 * power(ratio, inverse));
        else
            f[i] = static_cast<float>(255.0 - 255.0 * power(1.0 - ratio, x));
    }
    // Starts at 1 to avoid dividing by zero.
    for (int32_t i = 1; i < 256; ++i)
        f[i] = static_cast<float>(static_cast<double>(f[i]) / i);
    return f;
}

void buildToneTable(double tone, ToneTable& table) {
    const std::array<float, 256> f = toneFactors(tone);
    for (int32_t m = 0; m < 256; ++m)
        for (int32_t v = 0; v < 256; ++v)
            table.entries[m][v] = roundToByte(static_cast<double>(v) * f[m]);
}

} // namespace tintcore
