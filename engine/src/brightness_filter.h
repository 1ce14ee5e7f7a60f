#pragma once
// A quick first test of layer selection: the brightness values some colour range holds, as at
// most four intervals, tested for sixteen 3-byte pixels at once with SSE4.1. Pixels whose
// largest channel lies outside every interval cannot match any range and need no further
// look-ups; in a photograph most pixels are of that kind.

#include <array>
#include <cstdint>

namespace tintcore {

class BrightnessFilter {
public:
    // From a table whose entry v is not 0 when some range holds brightness v.
    explicit BrightnessFilter(const std::array<uint8_t, 256>& held);
    // False when the values form more than four intervals.
    bool usable() const { return usable_; }
    // Bit i set for pixel i of the 16 at `pixels` (48 bytes) when its brightness is held. A
    // BrightnessKernel, only for a CPU with SSE4.1.
    static uint32_t candidates16Sse41(const BrightnessFilter& filter, const uint8_t* pixels);

private:
    bool usable_ = false;
    int32_t count_ = 0;
    // Per interval its low bound and its width (high - low), for an unsigned compare of
    // v - low against the width.
    std::array<uint8_t, 4> low_{}, width_{};
};

} // namespace tintcore
