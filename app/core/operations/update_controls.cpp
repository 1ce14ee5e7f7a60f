/*
 * Turns a snapshot of the program's state into a list of control names with their enabled flags.
 * Conditions that several entries share are worked out first, then come controls with a rule of
 * their own, then two groups of names under one rule each. Nothing is kept between calls and no
 * control is touched here.
 */
#include "update_controls.h"

namespace varnell {

QList<ControlEnabling> computeEnabling(const ControlState& s) {
    const bool image = s.activeImage;
    // One open window is not enough for the controls that use this.
    const bool several = s.imageWindowCount > 1;
    const bool repeat = s.repeatable && s.toolMode != kToolCrop && image;
    // True without an active image. With one, either the state flag or having both reference kinds
    // turns it off; a black reference alone does not.
    const bool autoAllowed = !image || (!s.activeStateFlag && !s.activeHasBlackAndWhite);
    // Entries that read the active window's fields also test image, so leftover values cannot
    // enable them when no image window is active.
    QList<ControlEnabling> list = {
        {"tbSaveAs", image && !s.recording},
        {"mnSaveAs", image && !s.recording},
        {"btDeleteHatchAreas", image && !s.activeAreasEmpty},
        {"mnImagePaste", s.clipboardHasDib},
        {"popmnPasteImage", s.clipboardHasDib},
        {"mnShowPlayer", s.imageWindowCount == 0},
        {"mnMakeExample", s.imageWindowCount == 0},
        {"btFromImage", image && !s.activeRegionsEmpty},
        {"chbAuto", autoAllowed},
        {"tbRepeat", repeat},
        {"RepeatButton", repeat},
        {"mnSaveProcessingAs", repeat},
        {"mnEditCollection", !s.paletteEmpty},
        {"mnDeleteCollection", !s.paletteEmpty},
    };
    // The list stores only pointers; string literals outlive it, so the names stay valid after
    // return.
    for (const char* name : {"tbPrintAll", "mnPrintAll", "tbNextWindow"})
        list.append({name, several});
    for (const char* name : {"mnSendTo",
                             "tbZoomIn",
                             "tbPrint",
                             "mnPrint",
                             "tbZoom1to1",
                             "tbZoomOut",
                             "tbEyedropper",
                             "tbFitImageToWindow",
                             "tbCrop",
                             "btExtHatchRectArea",
                             "btIntHatchRectArea",
                             "btExtHatchPolyArea",
                             "btIntHatchPolyArea",
                             "tbTile",
                             "tbCloseAll",
                             "tbStart",
                             "StartButton",
                             "mnImageInfo",
                             "mnImageResize",
                             "mnImageResolution",
                             "mnImageRotate",
                             "mnImageConvertToGray",
                             "InvertImageMenuItem",
                             "FlipMenuItem",
                             "mnImagePanorama",
                             "mnImageCopy",
                             "popmnCopyImage",
                             "mnWindowTile",
                             "mnWindowCascade",
                             "mnWindowCloseAll",
                             "mnWindowFitToImage",
                             "mnWindowFitImageToWindow",
                             "mnOpenReferences",
                             "mnSaveReferencesAs"})
        list.append({name, image});
    list.append({"tbUndo", image && s.activeCanUndo});
    list.append({"tbRedo", image && s.activeCanRedo});
    // Shares the undo condition, so a possible redo alone does not enable it.
    list.append({"tbBeforeAfter", image && s.activeCanUndo});
    list.append({"mnImagePasteInto", image && s.clipboardHasDib});
    return list;
}

} // namespace varnell
