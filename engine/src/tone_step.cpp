/*
 * Scales pixels so that their largest channel follows the tone curve. The constructor builds the
 * table and then tests whether the vector kernel can match it; run gives the kernel whole groups
 * of eight pixels and the scalar loop the rest. Both paths must yield the same bytes.
 */
#include "tone_step.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tintcore {

void tonePixelsScalar(uint8_t* pixels, int32_t count, int32_t bpp, const ToneTable& table) {
    for (int32_t i = 0; i < count; ++i, pixels += bpp) {
        // The largest channel is found before any byte is written, because it picks the row for
        // the whole pixel.
        uint8_t m = 0;
        for (int32_t c = 0; c < bpp; ++c)
            m = std::max(m, pixels[c]);
        const uint8_t* row = table.row(m);
        for (int32_t c = 0; c < bpp; ++c)
            pixels[c] = row[pixels[c]];
    }
}

std::bitset<256> rowsSingleScalingMisses(const std::array<float, 256>& factors,
                                         const ToneTable& table) {
    // The vector step converts with the current rounding mode, and so does nearbyint here.
    std::bitset<256> missed;
    for (int32_t m = 0; m < 256; ++m)
        for (int32_t v = 0; v <= m; ++v) {
            const float product = static_cast<float>(v) * factors[m];
            // The limit mirrors the saturating packs of the vector step.
            const float rounded = std::min(std::nearbyint(product), 255.0f);
            if (static_cast<int32_t>(rounded) != table.entries[m][v]) {
                missed.set(m);
                break;
            }
        }
    return missed;
}

ToneStep::ToneStep(double tone, ToneKernel vector) {
    table_.reset(new (std::nothrow) ToneTable);
    if (!table_)
        return;
    buildToneTable(tone, *table_);
    if (!vector)
        return;
    factors_ = toneFactors(tone);
    const std::bitset<256> missed = rowsSingleScalingMisses(factors_, *table_);
    // Beyond a few such rows the table would take too many groups.
    if (missed.count() > 8)
        return;
    // The sign bit only marks the row for the kernel; the magnitude stays.
    for (int32_t m = 0; m < 256; ++m)
        if (missed[m])
            factors_[m] = std::copysign(factors_[m], -1.0f);
    // Set last, so each early return above leaves the scalar step in charge.
    vector_ = vector;
}

void ToneStep::run(uint8_t* pixels, int32_t count, int32_t bpp) const {
    int32_t done = 0;
    if (vector()) {
        // With 1027 pixels the kernel takes 1024 and the scalar loop 3.
        done = count & ~7;
        vector_(pixels, done, bpp, factors_.data(), *table_);
    }
    tonePixelsScalar(pixels + static_cast<ptrdiff_t>(done) * bpp, count - done, bpp, *table_);
}

} // namespace tintcore
