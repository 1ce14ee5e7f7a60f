#pragma once
// The black, gray and white levels of an image window's references as the image correction
// measures them (the engine's white and black point of the white and black references in the
// program's point mode, the dominant colour of the gray reference), and the levels the
// engine's last image correction turns them into: what the histogram marks.

#include "app/core/marks/ref_region_list.h"
#include "app/core/picture/dib_image.h"

#include <array>
#include <cstdint>
#include <optional>

namespace varnell {

using TLevelColor = std::array<uint8_t, 3>; // blue, green, red

enum class TLevelKind : uint8_t { Black = 0, Gray = 1, White = 2 };
inline constexpr int kLevelKinds = 3;

struct TReferenceLevels {
    // By TLevelKind; none when the window has no reference of the kind.
    std::array<std::optional<TLevelColor>, kLevelKinds> Levels;

    const std::optional<TLevelColor>& Of(TLevelKind kind) const {
        return Levels[static_cast<size_t>(kind)];
    }
    std::optional<TLevelColor>& Of(TLevelKind kind) { return Levels[static_cast<size_t>(kind)]; }
    bool Empty() const { return !Levels[0] && !Levels[1] && !Levels[2]; }
    bool operator==(const TReferenceLevels&) const = default;
};

// The reference of each kind that a correction of the window measures: the first white or
// light region, the first black or dark region, the gray region (none for a kind it lacks).
// A negative region makes Start run the negative correction instead, so it counts as none.
const TRefRegion* LevelReference(const TRefRegionList& regions, TLevelKind kind);

// The levels of the references on the picture, measured by the engine as the image
// correction measures them.
TReferenceLevels MeasureReferenceLevels(const TDIBImage& image, const TRefRegionList& regions);

// The levels the engine's last image correction gives the measured ones (its tables and its
// tone); none when the engine holds no image correction.
std::optional<TReferenceLevels> CorrectedLevels(const TReferenceLevels& measured);

} // namespace varnell
