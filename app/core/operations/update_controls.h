#pragma once
// The enabling rules of the main window's controls, as a pure function of the program's state,
// so that every rule is tested without a window.

#include "app/core/marks/tool_mode.h"

#include <QList>
#include <QString>

namespace varnell {

struct ControlState {
    int imageWindowCount = 0;     // open image windows
    bool activeImage = false;     // an image window is active
    bool recording = false;       // an example is being recorded or a recording is paused
    bool clipboardHasDib = false; // the clipboard holds a picture
    bool activeAreasEmpty = true; // hatch areas of the active window
    bool activeRegionsEmpty = true;
    bool activeStateFlag = false;
    bool activeHasBlackAndWhite = false; // its regions hold both a black and a white reference
    bool repeatable = false;             // the engine has a repeatable last processing
    TToolMode toolMode = kToolNone;
    bool paletteEmpty = true;
    bool activeCanUndo = false; // the active window's history has a step to undo
    bool activeCanRedo = false;
};

struct ControlEnabling {
    const char* name;
    bool enabled;
};

// Every control that UpdateControls governs, with its state.
QList<ControlEnabling> computeEnabling(const ControlState& state);

} // namespace varnell
