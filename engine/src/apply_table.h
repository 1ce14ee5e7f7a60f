#pragma once
// ApplyTable: maps every pixel of the processing area through the correction table and, with
// a tone, the tone table; pixels outside the mask are copied unchanged.

#include "correction_table.h"
#include "kernel_set.h"
#include "selection_mask.h"

namespace tintcore {

struct TApplyParams {
    int32_t width = 0, height = 0, stride = 0, orientation = 0, bpp = 3;
    const uint8_t* source = nullptr;
    uint8_t* destination = nullptr;
    const uint8_t* maskBits = nullptr; // null: every pixel
    int32_t maskStride = 0;
    const TCorrectionTable* table = nullptr;
    double tone = 1.0;
};

int32_t ApplyTable(const TApplyParams& params, TProgressCallback callback);
// The same with the kernels given (tests compare every kernel with the scalar one).
int32_t ApplyTable(const TApplyParams& params, TProgressCallback callback,
                   const KernelSet& kernels);

// Visits the runs of a mask row over x = 0 .. width - 1: set(x0, x1) for runs of set bits,
// clear(x0, x1) for runs of clear ones, left to right.
template <typename Set, typename Clear>
void forEachMaskRun(const uint8_t* maskRow, int32_t width, Set&& set, Clear&& clear) {
    int32_t x = 0;
    while (x < width) {
        const bool on = (maskRow[x >> 3] & (0x80u >> (x & 7))) != 0;
        const uint8_t whole = on ? 0xFF : 0x00;
        int32_t end = x + 1;
        while (end < width) {
            if ((end & 7) == 0 && maskRow[end >> 3] == whole) {
                end += 8;
                continue;
            }
            if (((maskRow[end >> 3] & (0x80u >> (end & 7))) != 0) != on)
                break;
            ++end;
        }
        end = std::min(end, width);
        on ? set(x, end) : clear(x, end);
        x = end;
    }
}

} // namespace tintcore
