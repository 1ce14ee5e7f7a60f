/*
 * Finds a control of the main window by the text of its name. RuledControl() walks a constant
 * table whose entries pair a name with a small function that reads the member from the
 * MainControls it is handed. The table therefore stores no control pointers, and a lookup sees
 * whatever the member holds at that moment.
 */
#include "main_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>

namespace varnell {

namespace {

// The members have different types, such as QAction, QMenu and QToolButton, so each function
// returns the common base QObject. That conversion needs the full class definitions, which is why
// their headers are included above.
struct Entry {
    std::string_view name;
    QObject* (*control)(const MainControls&);
};

// Each entry is named after the member it reads, so that a name and its member cannot part.
// clang-format off
#define VARNELL_CONTROL(member) \
    Entry{#member, [](const MainControls& c) -> QObject* { return c.member; }}
// clang-format on

// The controls that the enabling rules govern.
const Entry kRuledControls[] = {
    VARNELL_CONTROL(tbSaveAs),
    VARNELL_CONTROL(mnSaveAs),
    VARNELL_CONTROL(btDeleteHatchAreas),
    VARNELL_CONTROL(mnImagePaste),
    VARNELL_CONTROL(popmnPasteImage),
    VARNELL_CONTROL(mnShowPlayer),
    VARNELL_CONTROL(mnMakeExample),
    VARNELL_CONTROL(btFromImage),
    VARNELL_CONTROL(chbAuto),
    VARNELL_CONTROL(tbRepeat),
    VARNELL_CONTROL(RepeatButton),
    VARNELL_CONTROL(mnSaveProcessingAs),
    VARNELL_CONTROL(mnEditCollection),
    VARNELL_CONTROL(mnDeleteCollection),
    VARNELL_CONTROL(tbPrintAll),
    VARNELL_CONTROL(mnPrintAll),
    VARNELL_CONTROL(tbNextWindow),
    VARNELL_CONTROL(mnSendTo),
    VARNELL_CONTROL(tbZoomIn),
    VARNELL_CONTROL(tbPrint),
    VARNELL_CONTROL(mnPrint),
    VARNELL_CONTROL(tbZoom1to1),
    VARNELL_CONTROL(tbZoomOut),
    VARNELL_CONTROL(tbEyedropper),
    VARNELL_CONTROL(tbFitImageToWindow),
    VARNELL_CONTROL(tbCrop),
    VARNELL_CONTROL(btExtHatchRectArea),
    VARNELL_CONTROL(btIntHatchRectArea),
    VARNELL_CONTROL(btExtHatchPolyArea),
    VARNELL_CONTROL(btIntHatchPolyArea),
    VARNELL_CONTROL(tbTile),
    VARNELL_CONTROL(tbCloseAll),
    VARNELL_CONTROL(tbStart),
    VARNELL_CONTROL(StartButton),
    VARNELL_CONTROL(mnImageInfo),
    VARNELL_CONTROL(mnImageResize),
    VARNELL_CONTROL(mnImageResolution),
    VARNELL_CONTROL(mnImageRotate),
    VARNELL_CONTROL(mnImageConvertToGray),
    VARNELL_CONTROL(InvertImageMenuItem),
    VARNELL_CONTROL(FlipMenuItem),
    VARNELL_CONTROL(mnImagePanorama),
    VARNELL_CONTROL(mnImageCopy),
    VARNELL_CONTROL(popmnCopyImage),
    VARNELL_CONTROL(mnWindowTile),
    VARNELL_CONTROL(mnWindowCascade),
    VARNELL_CONTROL(mnWindowCloseAll),
    VARNELL_CONTROL(mnWindowFitToImage),
    VARNELL_CONTROL(mnWindowFitImageToWindow),
    VARNELL_CONTROL(mnOpenReferences),
    VARNELL_CONTROL(mnSaveReferencesAs),
    VARNELL_CONTROL(tbUndo),
    VARNELL_CONTROL(tbRedo),
    VARNELL_CONTROL(tbBeforeAfter),
    VARNELL_CONTROL(mnImagePasteInto),
};

#undef VARNELL_CONTROL

} // namespace

// The match is exact and case-sensitive. Null has two causes: the name is not listed, as with
// "mnOpen", which is a member but has no entry, or the member itself is still null. A control that
// a rule is to name needs an entry in the table.
QObject* RuledControl(const MainControls& controls, std::string_view name) {
    for (const Entry& e : kRuledControls)
        if (e.name == name)
            return e.control(controls);
    return nullptr;
}

} // namespace varnell
