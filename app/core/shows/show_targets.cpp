/*
 * Maps show targets to the kind of place they point at and to the object names used to find them.
 * Two sources work side by side: TargetPlace classifies by ranges of enum values, while the names
 * and the hit-test lists come from the table kObjects. The list functions return slices of one
 * array cut by fixed counts, so the order of the table and those counts must change together. A
 * new target that has an object needs its entry in the table and a place that TargetPlace
 * recognises.
 */
#include "show_targets.h"

#include <array>

namespace varnell {

namespace {

using namespace Qt::Literals::StringLiterals;

// One row of the table. The names are views of string literals, so they stay valid for the whole
// run of the program.
struct TargetObject {
    TShowTarget target;
    QLatin1StringView name;
    QLatin1StringView menuBar; // the drop-down's menu bar item for menu items
};

// Order matters here: 40 controls, 3 tool dialogs, 7 menu bar items, then the menu items. An entry
// added to one of the first three groups without raising its count pushes the last entry of that
// group into the next list, and every later group shifts with it.
constexpr std::array kObjects{
    TargetObject{snOpen, "tbOpen"_L1, {}},
    TargetObject{snSaveAs, "tbSaveAs"_L1, {}},
    TargetObject{snPrint, "tbPrint"_L1, {}},
    TargetObject{snPrintAll, "tbPrintAll"_L1, {}},
    TargetObject{snZoomIn, "tbZoomIn"_L1, {}},
    TargetObject{snZoom1to1, "tbZoom1to1"_L1, {}},
    TargetObject{snZoomOut, "tbZoomOut"_L1, {}},
    TargetObject{snFitImageToWindow, "tbFitImageToWindow"_L1, {}},
    TargetObject{snEyedropper, "tbEyedropper"_L1, {}},
    TargetObject{snCrop, "tbCrop"_L1, {}},
    TargetObject{snExtHatchRectArea, "btExtHatchRectArea"_L1, {}},
    TargetObject{snIntHatchRectArea, "btIntHatchRectArea"_L1, {}},
    TargetObject{snExtHatchPolyArea, "btExtHatchPolyArea"_L1, {}},
    TargetObject{snIntHatchPolyArea, "btIntHatchPolyArea"_L1, {}},
    TargetObject{snDeleteHatchAreas, "btDeleteHatchAreas"_L1, {}},
    TargetObject{snStart, "tbStart"_L1, {}},
    TargetObject{snRepeat, "tbRepeat"_L1, {}},
    TargetObject{snNextWindow, "tbNextWindow"_L1, {}},
    TargetObject{snTile, "tbTile"_L1, {}},
    TargetObject{snCloseAll, "tbCloseAll"_L1, {}},
    TargetObject{snCreateNewImage, "cmbCreateNewImage"_L1, {}},
    TargetObject{snRefWhite, "btRefWhite"_L1, {}},
    TargetObject{snRefBlack, "btRefBlack"_L1, {}},
    TargetObject{snAuto, "chbAuto"_L1, {}},
    TargetObject{snRefColor, "btRefColor"_L1, {}},
    TargetObject{snRefGray, "btRefGray"_L1, {}},
    TargetObject{snRefNegative, "RefNegativeButton"_L1, {}},
    TargetObject{snLayerRange, "edtLayerRange"_L1, {}},
    TargetObject{snPalette, "cmpPalette"_L1, {}},
    TargetObject{snFRCColor, "rbtColor"_L1, {}},
    TargetObject{snFRCColorBrightness, "rbtColorBrightness"_L1, {}},
    TargetObject{snFRCBrightness, "rbtBrightness"_L1, {}},
    TargetObject{snFromImage, "btFromImage"_L1, {}},
    TargetObject{snViewPictures, "btViewPictures"_L1, {}},
    TargetObject{snGammaEdit, "edtGamma"_L1, {}},
    TargetObject{snRefLight, "btRefLight"_L1, {}},
    TargetObject{snRefDark, "btRefDark"_L1, {}},
    TargetObject{snFilterRegions, "btFilterRegions"_L1, {}},
    TargetObject{snFilterRange, "edtFilterRange"_L1, {}},
    TargetObject{snFilterPasses, "edtFilterPasses"_L1, {}},
    TargetObject{snGammaDialog, "GammaForm"_L1, {}},
    TargetObject{snLightContrastDialog, "LightContrastForm"_L1, {}},
    TargetObject{snDarkContrastDialog, "DarkContrastForm"_L1, {}},
    TargetObject{snMenuFile, "mmnFile"_L1, {}},
    TargetObject{snMenuImage, "mmnImage"_L1, {}},
    TargetObject{snMenuOperation, "mmnOperation"_L1, {}},
    TargetObject{snMenuOptions, "mmnOptions"_L1, {}},
    TargetObject{snMenuWindows, "mmnWindows"_L1, {}},
    TargetObject{snMenuExamples, "mmnExamples"_L1, {}},
    TargetObject{snMenuHelp, "mmnHelp"_L1, {}},
    TargetObject{snMenuImagePanorama, "mnImagePanorama"_L1, "mmnImage"_L1},
    TargetObject{snMenuOperationImageCorrection, "mnOperationImageCorrection"_L1,
                 "mmnOperation"_L1},
    TargetObject{snMenuOperationLayerCorrection, "mnOperationLayerCorrection"_L1,
                 "mmnOperation"_L1},
    TargetObject{snMenuOperationLayerColorReplacement, "mnOperationLayerColorReplacement"_L1,
                 "mmnOperation"_L1},
    TargetObject{snMenuOperationLayerFilling, "mnOperationLayerFilling"_L1, "mmnOperation"_L1},
    TargetObject{snMenuOperationLayerTransfer, "mnOperationLayerTransfer"_L1, "mmnOperation"_L1},
    TargetObject{snMenuOperationColorFilter, "mnOperationColorFilter"_L1, "mmnOperation"_L1},
    TargetObject{snMenuOperationNegativeCorrection, "NegativeCorrectionMenuItem"_L1,
                 "mmnOperation"_L1},
};

// The controls come first in kObjects, in the recorder's order; then the tool dialogs and the
// menu bar items, each group in its order.
constexpr std::size_t kControlCount = 40;
constexpr std::size_t kToolDialogCount = 3;
constexpr std::size_t kMenuBarCount = 7;

// Copies the targets out of the table at compile time, because a span needs them side by side in
// memory, and in kObjects they are separated by the names.
constexpr auto Targets() {
    std::array<TShowTarget, kObjects.size()> targets{};
    for (std::size_t i = 0; i < kObjects.size(); ++i)
        targets[i] = kObjects[i].target;
    return targets;
}
// Being a constant at namespace scope, this array outlives every span handed out below.
constexpr auto kTargets = Targets();

// A linear search that returns the first row with the target, or null for targets without an
// object, such as snTopLeft. The pointer refers to the constant table, so nobody has to free it.
const TargetObject* Find(int target) {
    for (const TargetObject& object : kObjects)
        if (object.target == target)
            return &object;
    return nullptr;
}

} // namespace

TTargetPlace TargetPlace(int target) {
    // This range and the two after the switch rest on the numeric order of TShowTarget. An
    // enumerator inserted between snOpen and snFilterPasses becomes a control here even if
    // kObjects has no row for it.
    if (target >= snOpen && target <= snFilterPasses)
        return TTargetPlace::Control;
    switch (target) {
    case snTopLeft:
    case snBottomLeft:
        return TTargetPlace::MainFrame;
    case snDialog:
        return TTargetPlace::ActiveDialog;
    case snChildImage:
        return TTargetPlace::Image;
    case snRelative:
        return TTargetPlace::Relative;
    case snChildTopLeft:
    case snChildTopRight:
        return TTargetPlace::ImageFrame;
    // Named on its own, so its classification does not depend on its value lying within the range
    // of the controls.
    case snRefNegative:
        return TTargetPlace::Control;
    case snGammaDialog:
    case snLightContrastDialog:
    case snDarkContrastDialog:
        return TTargetPlace::ToolDialog;
    default:
        break;
    }
    // The drop-down items are kept apart from the menu bar because playback asks for their
    // rectangles through a different call of TTargetGeometry.
    if (target >= snMenuFile && target <= snMenuHelp)
        return TTargetPlace::MenuBarItem;
    if (target >= snMenuImagePanorama && target <= snMenuOperationNegativeCorrection)
        return TTargetPlace::MenuItem;
    // Playback finds no position for a target that ends up here.
    return TTargetPlace::None;
}

QLatin1StringView TargetObjectName(int target) {
    const TargetObject* object = Find(target);
    // The empty view stands for a target without a row, so callers need no separate check for
    // null.
    return object != nullptr ? object->name : QLatin1StringView();
}

QLatin1StringView TargetMenuBarName(int target) {
    const TargetObject* object = Find(target);
    // Empty in two cases: the target has no row, or its row is not a menu item.
    // snMenuImagePanorama gives "mmnImage", whereas snOpen gives an empty view.
    return object != nullptr ? object->menuBar : QLatin1StringView();
}

std::span<const TShowTarget> HitTestControls() {
    // Covers indices 0 to 39 of the table, from snOpen to snFilterPasses.
    return std::span(kTargets).first(kControlCount);
}

std::span<const TShowTarget> HitTestToolDialogs() {
    // Starts right after the controls and covers indices 40 to 42.
    return std::span(kTargets).subspan(kControlCount, kToolDialogCount);
}

std::span<const TShowTarget> HitTestMenuBar() {
    // Covers indices 43 to 49. The menu items from index 50 on belong to none of the three lists.
    return std::span(kTargets).subspan(kControlCount + kToolDialogCount, kMenuBarCount);
}

} // namespace varnell
