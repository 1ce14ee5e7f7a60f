#include "ratio_table.h"

#include <array>
#include <cmath>

namespace tintcore {

namespace {

struct RatioTable {
    std::array<std::array<uint16_t, 256>, 256> entries;
    RatioTable() {
        for (int32_t n = 0; n < 256; ++n) {
            entries[n][0] = static_cast<uint16_t>(100 * n);
            for (int32_t d = 1; d < 256; ++d)
                entries[n][d] = static_cast<uint16_t>(std::nearbyint(100.0 * n / d));
        }
    }
};

// Built once at load, before any export can be called.
const RatioTable table;

} // namespace

const uint16_t* const ratioTable = table.entries[0].data();

} // namespace tintcore
