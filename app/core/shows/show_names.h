#pragma once
// The vocabulary of show mouse commands: the mouse events they play and the screen targets
// their positions refer to, with the names the show tools display.

#include <QString>

#include <cstdint>

namespace varnell {

enum class TShowMouseEvent : uint8_t {
    LButtonDown = 0,
    LButtonUp = 1,
    LButtonClick = 2,
    LButtonDblClk = 3,
    RButtonDown = 4,
    RButtonUp = 5,
    RButtonClick = 6,
    RButtonDblClk = 7,
    MouseMove = 8,  // animated cursor movement to the target position
    MoveWindow = 9, // animated movement that drags the active image window along
};
constexpr int ShowMouseEventCount = 10;

// What a mouse command's position refers to. Codes 9..47 and 66 are controls of the main
// window (client coordinates), 48..50 its dialogs, 51..65 menu items (centre of the item).
enum TShowTarget : uint8_t {
    snNone = 0,
    snTopLeft,
    snBottomLeft,
    snDialog,
    snChildImage,
    snRelative,
    snChildTopLeft,
    snChildTopRight,
    snPanorama,
    snOpen,
    snSaveAs,
    snPrint,
    snPrintAll,
    snZoomIn,
    snZoom1to1,
    snZoomOut,
    snFitImageToWindow,
    snEyedropper,
    snCrop,
    snExtHatchRectArea,
    snIntHatchRectArea,
    snExtHatchPolyArea,
    snIntHatchPolyArea,
    snDeleteHatchAreas,
    snStart,
    snRepeat,
    snNextWindow,
    snTile,
    snCloseAll,
    snCreateNewImage,
    snRefWhite,
    snRefBlack,
    snAuto,
    snRefColor,
    snRefGray,
    snLayerRange,
    snPalette,
    snFRCColor,
    snFRCColorBrightness,
    snFRCBrightness,
    snFromImage,
    snViewPictures,
    snGammaEdit,
    snRefLight,
    snRefDark,
    snFilterRegions,
    snFilterRange,
    snFilterPasses,
    snGammaDialog,
    snLightContrastDialog,
    snDarkContrastDialog,
    snMenuFile,
    snMenuImage,
    snMenuOperation,
    snMenuOptions,
    snMenuWindows,
    snMenuExamples,
    snMenuHelp,
    snMenuImagePanorama,
    snMenuOperationImageCorrection,
    snMenuOperationLayerCorrection,
    snMenuOperationLayerColorReplacement,
    snMenuOperationLayerFilling,
    snMenuOperationLayerTransfer,
    snMenuOperationColorFilter,
    // The two targets below have no display name.
    snMenuOperationNegativeCorrection, // NegativeCorrectionMenuItem of the Operation menu
    snRefNegative,                     // bottom toolbar button RefNegativeButton
};
constexpr int ShowTargetCount = 67;

// "snNone" .. "snMenuOperationColorFilter" for codes 0..64; empty for any other code.
QString TargetName(int target);
// "LBUTTONDOWN" .. "MOVEWINDOW" for codes 0..9; empty for any other code.
QString MouseEventName(int event);

} // namespace varnell
