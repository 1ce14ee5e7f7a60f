/*
 * Translates target and event codes into display names by using the code as an index into a
 * constant table. A code without a name gives an empty string, so callers can pass any integer.
 * The assertions tie the target table to the enum at compile time.
 */
#include "show_names.h"

#include <array>

namespace varnell {

namespace {

// The order must follow TShowTarget exactly, since position is the only link between name and
// code: snDialog is 3, so its name is the fourth entry.
constexpr std::array<const char*, 65> kTargetNames = {
    "snNone",
    "snTopLeft",
    "snBottomLeft",
    "snDialog",
    "snChildImage",
    "snRelative",
    "snChildTopLeft",
    "snChildTopRight",
    "snPanorama",
    "snOpen",
    "snSaveAs",
    "snPrint",
    "snPrintAll",
    "snZoomIn",
    "snZoom1to1",
    "snZoomOut",
    "snFitImageToWindow",
    "snEyedropper",
    "snCrop",
    "snExtHatchRectArea",
    "snIntHatchRectArea",
    "snExtHatchPolyArea",
    "snIntHatchPolyArea",
    "snDeleteHatchAreas",
    "snStart",
    "snRepeat",
    "snNextWindow",
    "snTile",
    "snCloseAll",
    "snCreateNewImage",
    "snRefWhite",
    "snRefBlack",
    "snAuto",
    "snRefColor",
    "snRefGray",
    "snLayerRange",
    "snPalette",
    "snFRCColor",
    "snFRCColorBrightness",
    "snFRCBrightness",
    "snFromImage",
    "snViewPictures",
    "snGammaEdit",
    "snRefLight",
    "snRefDark",
    "snFilterRegions",
    "snFilterRange",
    "snFilterPasses",
    "snGammaDialog",
    "snLightContrastDialog",
    "snDarkContrastDialog",
    "snMenuFile",
    "snMenuImage",
    "snMenuOperation",
    "snMenuOptions",
    "snMenuWindows",
    "snMenuExamples",
    "snMenuHelp",
    "snMenuImagePanorama",
    "snMenuOperationImageCorrection",
    "snMenuOperationLayerCorrection",
    "snMenuOperationLayerColorReplacement",
    "snMenuOperationLayerFilling",
    "snMenuOperationLayerTransfer",
    "snMenuOperationColorFilter",
};

constexpr std::array<const char*, ShowMouseEventCount> kMouseEventNames = {
    "LBUTTONDOWN", "LBUTTONUP",    "LBUTTONCLICK",  "LBUTTONDBLCLK", "RBUTTONDOWN",
    "RBUTTONUP",   "RBUTTONCLICK", "RBUTTONDBLCLK", "MOUSEMOVE",     "MOVEWINDOW",
};

// The last named code, 64, must be the last index of the 65 entries. This compares sizes only; two
// swapped names would still compile.
static_assert(snMenuOperationColorFilter == kTargetNames.size() - 1);
static_assert(snRefNegative == ShowTargetCount - 1);

} // namespace

QString TargetName(int target) {
    // The bound is the table size, not ShowTargetCount, because codes 65 and 66 are valid targets
    // without a name. Negative values must be rejected before the cast to size_t makes them huge.
    if (target < 0 || target >= static_cast<int>(kTargetNames.size()))
        return {};
    return QString::fromLatin1(kTargetNames[static_cast<size_t>(target)]);
}

QString MouseEventName(int event) {
    if (event < 0 || event >= ShowMouseEventCount)
        return {};
    return QString::fromLatin1(kMouseEventNames[static_cast<size_t>(event)]);
}

} // namespace varnell
