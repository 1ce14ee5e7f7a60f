#pragma once
// The mouse tools of the image windows (the main window's ToolMode): which mark a click on a
// picture makes. The enabling rules and the operations ask for the tool too, so it lives with
// the marks.

#include <cstdint>
#include <optional>

namespace varnell {

// The mouse tools (the main window's ToolMode values).
enum TToolMode : uint8_t {
    kToolNone = 0,
    kToolZoomIn = 1,
    kToolZoomOut = 2,
    kToolRefWhite = 3,
    kToolRefBlack = 4,
    kToolRefGray = 5,
    kToolRefColor = 6,
    kToolRefLight = 7,
    kToolRefDark = 8,
    kToolFromImage = 9,
    kToolCrop = 10,
    kToolEyedropper = 11,
    kToolRectAreaInt = 12,
    kToolRectAreaExt = 13,
    kToolPolyAreaInt = 14,
    kToolPolyAreaExt = 15,
    kToolRefNegative = 16,
};
constexpr int kToolCount = 17;

// The tool of a number that comes from outside (a message parameter); none when out of range.
constexpr std::optional<TToolMode> ToolModeOf(int value) {
    if (value < kToolNone || value >= kToolCount)
        return std::nullopt;
    return static_cast<TToolMode>(value);
}

constexpr bool IsReferenceTool(TToolMode tool) {
    return (tool >= kToolRefWhite && tool <= kToolRefDark) || tool == kToolRefNegative;
}

} // namespace varnell
