#pragma once
// TCorrectionTable: one 256-entry map per channel, computed from the references of a
// correction request.

#include "channel_maps.h"
#include "picture.h"

namespace tintcore {

struct TCorrectionTable {
    std::array<ChannelMap, 4> channels{};
};

enum class FactorPrecision { Double, Single };

// The target colour for a measured colour M from a given colour G: mode 0 G at M's
// brightness, 1 G, 2 M at G's brightness, other M.
Color AdjustTarget(const Color& measured, const Color& given, int32_t mode, int32_t bpp,
                   FactorPrecision precision);

struct ChannelTables {
    TCorrectionTable table;
    bool curved; // every channel used the curve through the mid colour
};
ChannelTables BuildChannelTables(const Color& b0, const Color& bt, const Color& w0, const Color& wt,
                                 int32_t mode, const Color& x, const Color& y, int32_t bpp);

// Number of extreme pixels an automatic white or black point is taken from.
int32_t autoCount(int32_t mode);

// Computes the table of a correction request from its source picture. False (and the table
// untouched) when the source is missing.
bool ComputeCorrectionTable(const TCorrectionParams& request, TCorrectionTable& table);

} // namespace tintcore
