#pragma once
// The tone step: pixels that already went through the correction table are scaled as a whole
// so that their largest channel follows the tone curve. The scalar step looks every channel up
// in the ToneTable. The vector step (AVX2) takes eight pixels at once: their largest channels m,
// the factors F[m] gathered, and each channel multiplied by its pixel's factor in single
// precision and rounded to even, which gives the table's bytes for almost every entry. The
// factors are checked against the whole table when the step is built: the rows m where some
// channel value v <= m comes out otherwise (none for most tones, one for a few) carry their
// factor with the sign bit set, and a group of eight pixels that meets one goes through the
// table instead.

#include "kernel_set.h"
#include "tone_table.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

namespace tintcore {

class ToneStep {
public:
    // Pixels that the correction table and then the tone are run on in turn, so that the
    // tone finds them in the first-level cache.
    static constexpr int32_t piece = 1024;

    // vector: the kernel of the vector step (null for none), taken when the factors miss few
    // rows.
    ToneStep(double tone, ToneKernel vector);
    // False when the tables could not be had: nothing may then be run.
    bool valid() const { return table_ != nullptr; }
    bool vector() const { return vector_ != nullptr; }
    const ToneTable& table() const { return *table_; }

    // In place, on pixels already mapped through the correction table.
    void run(uint8_t* pixels, int32_t count, int32_t bpp) const;

private:
    std::unique_ptr<ToneTable> table_;
    std::array<float, 256> factors_{};
    ToneKernel vector_ = nullptr;
};

// The scalar tone step on corrected pixels, in place.
void tonePixelsScalar(uint8_t* pixels, int32_t count, int32_t bpp, const ToneTable& table);
// The rows m where single-precision scaling misses ToneTable's byte for some v <= m.
std::bitset<256> rowsSingleScalingMisses(const std::array<float, 256>& factors,
                                         const ToneTable& table);

// The AVX2 step (a ToneKernel, only for a CPU with AVX2) on a count that is a multiple of 8:
// each channel times the factor of its pixel's largest channel, rounded to even and limited to
// 255, in place; groups of eight with a factor whose sign bit is set are looked up in the table.
void tonePixelsAvx2(uint8_t* pixels, int32_t count, int32_t bpp, const float* factors,
                    const ToneTable& table);

} // namespace tintcore
