/*
 * Reads the CPU's features and fills a table of function pointers from them; paths whose
 * instructions are lacking keep their defaults.
 */
#include "kernel_set.h"

#include "brightness_filter.h"
#include "tone_step.h"
#include "vector_range_test.h"

namespace tintcore {

CpuFeatures hostCpuFeatures() {
    __builtin_cpu_init();
    CpuFeatures cpu;
    cpu.sse41 = __builtin_cpu_supports("sse4.1") != 0;
    cpu.avx2 = __builtin_cpu_supports("avx2") != 0;
    cpu.fma = __builtin_cpu_supports("fma") != 0;
    cpu.quickGathers = cpu.avx2 && __builtin_cpu_is("intel") != 0;
    return cpu;
}

KernelSet kernelsFor(const CpuFeatures& cpu) {
    KernelSet k;
    // pairLut is chosen without a feature check, so it must run on every CPU the engine supports.
    k.lut = cpu.avx2 && cpu.quickGathers ? gatheredLut : pairLut;
    if (cpu.sse41)
        k.brightness = &BrightnessFilter::candidates16Sse41;
    if (cpu.avx2)
        k.tone = &tonePixelsAvx2;
    // AVX2 and FMA are reported separately, so both are tested.
    if (cpu.avx2 && cpu.fma)
        k.rangeGroups = &VectorRangeTest::markGroupsAvx2Fma;
    return k;
}

const KernelSet& hostKernels() {
    static const KernelSet kernels = kernelsFor(hostCpuFeatures());
    return kernels;
}

} // namespace tintcore
