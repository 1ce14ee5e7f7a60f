/*
 * Maps the bytes of pixel runs through per-channel tables, either one byte or two neighbouring
 * bytes per look-up. ChannelLut binds a table to a kernel and obtains the pair tables from
 * SharedPairTables, which keeps the latest set for each thread and calls buildPairTables when the
 * table or pixel size changes. The pair kernel handles whole blocks and passes the leftover pixels
 * to the scalar loop, which also takes over when no pair tables are at hand.
 */
#include "lut_kernels.h"

#include <cstring>
#include <new>

namespace tintcore {

void lutPixelsScalar(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                     const TCorrectionTable& t) {
    if (bpp == 3) {
        const uint8_t* t0 = t.channels[0].data();
        const uint8_t* t1 = t.channels[1].data();
        const uint8_t* t2 = t.channels[2].data();
        for (int32_t i = 0; i < pixels; ++i, src += 3, dst += 3) {
            // The three bytes of a pixel are read before any is written, so src and dst may be the
            // same memory.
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

void lutPixelsScalarRun(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                        const TCorrectionTable& t, const PairTables&, Sweep) {
    lutPixelsScalar(src, dst, pixels, bpp, t);
}

namespace {
// memcpy allows any address, which the pair kernel needs because 3-byte pixels often start at odd
// offsets.
inline uint16_t load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void store16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
} // namespace

// Two bytes are read, looked up and written as one 16-bit value: the loop is bound by loads
// and stores, not by arithmetic. A block is 4 pixels of 3 bytes (6 pairs of the phases 0, 1, 2,
// 0, 1, 2) or 2 pixels of 4 bytes (4 pairs of the phases 0, 1, 0, 1).
void lutPixelsPairs(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                    const TCorrectionTable& t, const PairTables& pairs, Sweep sweep) {
    const uint16_t* p0 = pairs.entries.get();
    const uint16_t* p1 = p0 + 65536;
    // With only two phases p2 points at the padding behind the tables; the branch for 4-byte
    // pixels does not read through it.
    const uint16_t* p2 = p1 + 65536;
    if (bpp == 3) {
        const BlockWalk walk(pixels, 4, sweep);
        for (int32_t k = 0; k < walk.count; ++k) {
            const ptrdiff_t at = static_cast<ptrdiff_t>(walk.at(k)) * 3;
            const uint8_t* s = src + at;
            uint8_t* d = dst + at;
            // The byte pairs of two 3-byte pixels belong to channels 0 and 1, 2 and 0, then 1 and
            // 2, after which the pattern repeats.
            const uint16_t a = p0[load16(s)], b = p1[load16(s + 2)], c = p2[load16(s + 4)];
            const uint16_t e = p0[load16(s + 6)], f = p1[load16(s + 8)], g = p2[load16(s + 10)];
            store16(d, a);
            store16(d + 2, b);
            store16(d + 4, c);
            store16(d + 6, e);
            store16(d + 8, f);
            store16(d + 10, g);
        }
        // Ten pixels make two blocks and a rest of 2. Forward, the blocks start at pixels 0 and 4
        // and the rest at 8; backward, they start at 6 and 2 and the rest is at 0.
        const ptrdiff_t rest = static_cast<ptrdiff_t>(walk.restBegin) * 3;
        lutPixelsScalar(src + rest, dst + rest, walk.rest, 3, t);
        return;
    }
    const BlockWalk walk(pixels, 2, sweep);
    for (int32_t k = 0; k < walk.count; ++k) {
        const ptrdiff_t at = static_cast<ptrdiff_t>(walk.at(k)) * bpp;
        const uint8_t* s = src + at;
        uint8_t* d = dst + at;
        const uint16_t a = p0[load16(s)], b = p1[load16(s + 2)];
        const uint16_t c = p0[load16(s + 4)], e = p1[load16(s + 6)];
        store16(d, a);
        store16(d + 2, b);
        store16(d + 4, c);
        store16(d + 6, e);
    }
    const ptrdiff_t rest = static_cast<ptrdiff_t>(walk.restBegin) * bpp;
    lutPixelsScalar(src + rest, dst + rest, walk.rest, bpp, t);
}

bool buildPairTables(const TCorrectionTable& t, int32_t bpp, PairTables& pairs) {
    pairs.phases = bpp == 3 ? 3 : 2;
    // The two extra entries keep a 4-byte read at the last real entry inside the allocation.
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
            // The index has the first byte in its low half: bytes 1 and 2 select entry 2 * 256 + 1
            // = 513, and if they map to 10 and 20 the entry holds 20 * 256 + 10 = 5130.
            const auto high = static_cast<uint16_t>(hi[h] << 8);
            for (int32_t l = 0; l < 256; ++l)
                out[h * 256 + l] = static_cast<uint16_t>(high | lo[l]);
        }
    }
    pairs.entries[count - 2] = pairs.entries[count - 1] = 0;
    return true;
}

std::shared_ptr<const PairTables> SharedPairTables(const TCorrectionTable& table, int32_t bpp) {
    struct Kept {
        TCorrectionTable table;
        int32_t bpp = 0;
        std::shared_ptr<const PairTables> pairs;
    };
    thread_local Kept kept;
    if (kept.pairs && kept.bpp == bpp && kept.table.channels == table.channels)
        return kept.pairs;
    // Letting go of the old tables first allows their memory to be freed before the new ones are
    // allocated, unless another holder still uses them. If building fails, the null pointer makes
    // the next call try again.
    kept.pairs.reset();
    auto pairs = std::shared_ptr<PairTables>(new (std::nothrow) PairTables);
    if (!pairs || !buildPairTables(table, bpp, *pairs))
        return nullptr;
    // The key is a copy of the table, so a later change to the caller's table is noticed by the
    // comparison above.
    kept.table = table;
    kept.bpp = bpp;
    kept.pairs = pairs;
    return pairs;
}

// The table is held by reference and must outlive this object. A kernel that reads no pair tables
// leaves pairs_ null and so ends up as scalarLut, just as one whose tables could not be allocated.
ChannelLut::ChannelLut(const TCorrectionTable& table, int32_t bpp, LutKernel kernel)
    : table_(table), bpp_(bpp), kernel_(kernel) {
    if (kernel_.pairTables)
        pairs_ = SharedPairTables(table, bpp);
    if (!pairs_) {
        // run dereferences pairs_ for every kernel, so it needs an object to point at even though
        // the scalar kernel ignores it.
        static const PairTables none;
        pairs_ = std::shared_ptr<const PairTables>(std::shared_ptr<void>(), &none); // not owned
        kernel_ = scalarLut;
    }
}

} // namespace tintcore
