#include "lut_kernels.h"

#include <new>

namespace tintcore {

void lutPixelsScalar(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                     const TCorrectionTable& t) {
    if (bpp == 3) {
        const uint8_t* t0 = t.channels[0].data();
        const uint8_t* t1 = t.channels[1].data();
        const uint8_t* t2 = t.channels[2].data();
        for (int32_t i = 0; i < pixels; ++i, src += 3, dst += 3) {
            const uint8_t a = t0[src[0]], b = t1[src[1]], c = t2[src[2]];
            dst[0] = a;
            dst[1] = b;
            dst[2] = c;
        }
        return;
    }
    for (int32_t i = 0; i < pixels; ++i, src += bpp, dst += bpp)
        lutPixel(src, dst, bpp, t);
}

bool cpuHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

LutKernelKind bestLutKernel() {
    static const LutKernelKind kind = cpuHasAvx2() ? LutKernelKind::Avx2 : LutKernelKind::Scalar;
    return kind;
}

bool buildPairTables(const TCorrectionTable& t, int32_t bpp, PairTables& pairs) {
    pairs.phases = bpp == 3 ? 3 : 2;
    const size_t count = static_cast<size_t>(pairs.phases) * 65536 + 2;
    pairs.entries.reset(new (std::nothrow) uint16_t[count]);
    if (!pairs.entries)
        return false;
    for (int32_t p = 0; p < pairs.phases; ++p) {
        // The channels of bytes 2p and 2p + 1 of a run that starts at a pixel.
        const ChannelMap& lo = t.channels[(2 * p) % bpp];
        const ChannelMap& hi = t.channels[(2 * p + 1) % bpp];
        uint16_t* out = pairs.entries.get() + static_cast<size_t>(p) * 65536;
        for (int32_t h = 0; h < 256; ++h) {
            const uint16_t high = static_cast<uint16_t>(hi[h] << 8);
            for (int32_t l = 0; l < 256; ++l)
                out[h * 256 + l] = static_cast<uint16_t>(high | lo[l]);
        }
    }
    pairs.entries[count - 2] = pairs.entries[count - 1] = 0;
    return true;
}

ChannelLut::ChannelLut(const TCorrectionTable& table, int32_t bpp, LutKernelKind kind)
    : table_(table), bpp_(bpp), kind_(kind) {
    if (kind_ == LutKernelKind::Avx2 && !(cpuHasAvx2() && buildPairTables(table, bpp, pairs_)))
        kind_ = LutKernelKind::Scalar;
}

void ChannelLut::run(const uint8_t* src, uint8_t* dst, int32_t pixels) const {
    if (kind_ == LutKernelKind::Avx2)
        lutPixelsAvx2(src, dst, pixels, bpp_, table_, pairs_);
    else
        lutPixelsScalar(src, dst, pixels, bpp_, table_);
}

} // namespace tintcore
