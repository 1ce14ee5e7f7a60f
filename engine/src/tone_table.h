#pragma once
// ToneTable[m][v]: the new value of a channel of value v in a pixel whose largest channel is
// m, so that the largest channel follows the tone curve and the hue stays.

#include <array>
#include <cstdint>

namespace tintcore {

struct ToneTable {
    std::array<std::array<uint8_t, 256>, 256> entries;
    const uint8_t* row(int32_t m) const { return entries[m].data(); }
};

// The curve F of a tone: F[i] / i for i >= 1 (F[0] as is), as singles.
std::array<float, 256> toneFactors(double tone);
// Fills the table for a tone other than 1.0. Built once per operation, before any pixel.
void buildToneTable(double tone, ToneTable& table);

} // namespace tintcore
