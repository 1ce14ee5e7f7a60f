#pragma once
// RatioTable[n][d] = Round(100 n / d) for d >= 1 and 100 n for d = 0: the colour ratios of
// layer selection without a division per pixel.

#include <cstdint>

namespace tintcore {

// The table, filled once when the library is loaded: entry n * 256 + d.
extern const uint16_t* const ratioTable;
inline uint16_t ratio(uint8_t n, uint8_t d) {
    return ratioTable[n * 256 + d];
}

} // namespace tintcore
