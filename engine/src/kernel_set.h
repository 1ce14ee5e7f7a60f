#pragma once
// The engine's vector paths in one table: for each path the function that runs it, chosen once
// from the CPU's features. Every path has a scalar reference that writes the same bytes, and a
// default KernelSet is that reference throughout. The choice takes no timing, so that the same
// CPU always runs the same kernels; tests build sets of their own to run each kernel against
// the reference.

#include "lut_kernels.h"

#include <cstdint>

namespace tintcore {

class BrightnessFilter;
class VectorRangeTest;
struct ToneTable;

// The instruction sets the kernels need, and whether gathers are quick.
struct CpuFeatures {
    bool sse41 = false;
    bool avx2 = false;
    bool fma = false;
    // AVX2 gathers that beat plain loads: those of Intel's processors. On AMD's the pair
    // kernel's plain loads outrun the gathered kernel (by a quarter on an EPYC with AVX-512).
    bool quickGathers = false;
};
CpuFeatures hostCpuFeatures();

// The tone step on a count that is a multiple of 8, in place (see ToneStep).
using ToneKernel = void (*)(uint8_t* pixels, int32_t count, int32_t bpp, const float* factors,
                            const ToneTable& table);
// Layer selection's test of `bytes` groups of eight pixels (see VectorRangeTest).
using RangeGroupsKernel = void (*)(const VectorRangeTest& test, const uint8_t* pixels, int32_t bpp,
                                   int32_t bytes, uint8_t* maskBytes, Sweep sweep);
// Layer selection's first test of sixteen 3-byte pixels by brightness (see BrightnessFilter).
using BrightnessKernel = uint32_t (*)(const BrightnessFilter& filter, const uint8_t* pixels);

struct KernelSet {
    LutKernel lut = scalarLut;               // the correction table over a run of pixels
    ToneKernel tone = nullptr;               // null: each pixel through the tone table
    RangeGroupsKernel rangeGroups = nullptr; // null: each pixel through the range tables
    BrightnessKernel brightness = nullptr;   // null: no first test by brightness
};

// The kernels for a CPU with these features; each kernel only where its instructions are.
KernelSet kernelsFor(const CpuFeatures& cpu);
// kernelsFor this CPU, chosen at first use.
const KernelSet& hostKernels();

} // namespace tintcore
