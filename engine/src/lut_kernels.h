#pragma once
// Row kernels that map every byte of a run of pixels through its channel's table. The scalar
// loop is the reference; the faster kernels (pair tables in plain code, or gathered with AVX2
// where the CPU has it, see KernelSet) equal it byte for byte.

#include "correction_table.h"

#include <memory>

namespace tintcore {

// The order in which a kernel visits the pixels of a run; the bytes written are the same. The
// rows of a picture stored bottom-up lie one below the other in memory when they are taken top
// row first; running each row from its end then keeps the whole pass one falling stream, which
// the processor's prefetcher follows without starting anew at every row.
enum class Sweep { Forward, Backward };
// The sweep for the rows of a picture of this orientation (0: stored bottom-up) taken top first.
inline Sweep sweepFor(int32_t orientation) {
    return orientation == 0 ? Sweep::Backward : Sweep::Forward;
}

// The scalar pixel helper and row function.
inline void lutPixel(const uint8_t* src, uint8_t* dst, int32_t bpp, const TCorrectionTable& t) {
    for (int32_t c = 0; c < bpp; ++c)
        dst[c] = t.channels[c][src[c]];
}
void lutPixelsScalar(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                     const TCorrectionTable& t);

// The whole blocks of a run in a sweep's order, and the pixels that make no whole block: at the
// end of a forward run, at the start of a backward one, which visits them last.
class BlockWalk {
public:
    BlockWalk(int32_t pixels, int32_t block, Sweep sweep)
        : count(pixels / block), rest(pixels - count * block),
          restBegin(sweep == Sweep::Backward ? 0 : count * block), block_(block),
          backward_(sweep == Sweep::Backward) {}
    // The first pixel of the k-th block visited.
    int32_t at(int32_t k) const { return backward_ ? rest + (count - 1 - k) * block_ : k * block_; }

    const int32_t count;     // whole blocks
    const int32_t rest;      // pixels in no whole block
    const int32_t restBegin; // the first of them

private:
    const int32_t block_;
    const bool backward_;
};

// Tables of two neighbouring bytes at once: entry lo | hi << 8 of phase p gives both bytes
// mapped through the tables of their channels. 3-byte pixels need three phases, 4-byte two.
struct PairTables {
    std::unique_ptr<uint16_t[]> entries; // phases x 65536, plus padding for 4-byte reads
    int32_t phases = 0;
};
// False when the memory cannot be had.
bool buildPairTables(const TCorrectionTable& t, int32_t bpp, PairTables& pairs);

void lutPixelsPairs(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                    const TCorrectionTable& t, const PairTables& pairs, Sweep sweep);
// Built for AVX2: only for a CPU that has it.
void lutPixelsAvx2(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                   const TCorrectionTable& t, const PairTables& pairs, Sweep sweep);
// The scalar row function in the kernels' form: the pair tables are not read, and the order
// of the pixels does not matter to a loop without blocks.
void lutPixelsScalarRun(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                        const TCorrectionTable& t, const PairTables& pairs, Sweep sweep);

// A table kernel and whether it reads the pair tables.
struct LutKernel {
    void (*run)(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                const TCorrectionTable& t, const PairTables& pairs, Sweep sweep);
    bool pairTables;
};
inline constexpr LutKernel scalarLut{&lutPixelsScalarRun, false}; // one look-up per byte
inline constexpr LutKernel pairLut{&lutPixelsPairs, true};        // one look-up per two bytes
inline constexpr LutKernel gatheredLut{&lutPixelsAvx2, true};     // pairs gathered eight at once

// A table application prepared once per call: takes the tables its kernel reads from
// SharedPairTables, and the scalar kernel when their memory cannot be had.
class ChannelLut {
public:
    ChannelLut(const TCorrectionTable& table, int32_t bpp, LutKernel kernel);
    void run(const uint8_t* src, uint8_t* dst, int32_t pixels, Sweep sweep = Sweep::Forward) const {
        kernel_.run(src, dst, pixels, bpp_, table_, *pairs_, sweep);
    }

private:
    const TCorrectionTable& table_;
    int32_t bpp_;
    LutKernel kernel_;
    std::shared_ptr<const PairTables> pairs_;
};

// The pair tables of a correction table, built once and kept for the calling thread for as
// long as the same table (the same bytes) and pixel size come back: a picture applied strip
// by strip, or picture after picture with one processing, builds them once. A holder keeps
// its tables when the thread moves on to another table. Null when their memory cannot be had.
std::shared_ptr<const PairTables> SharedPairTables(const TCorrectionTable& table, int32_t bpp);

} // namespace tintcore
