#pragma once
// Where each show target lives in the main window: the object name of the control, dialog or
// menu item that a mouse command of that target points at, and the order in which the recorder
// tries the controls. The player and the recorder look the objects up by these names.

#include "show_names.h"

#include <QLatin1StringView>

#include <span>

namespace varnell {

// How a target's position relates to the screen.
enum class TTargetPlace : uint8_t {
    None,         // no position (snNone, snPanorama)
    MainFrame,    // offset from the main window's frame (snTopLeft, snBottomLeft)
    ActiveDialog, // offset from the active dialog's frame
    Image,        // image pixel of an image window
    Relative,     // offset from the previous mouse command's point
    ImageFrame,   // offset from an image window's top-left or top-right corner
    Control,      // client point of a main window control
    ToolDialog,   // client point of the gamma or a contrast dialog
    MenuBarItem,  // centre of a menu bar item
    MenuItem,     // centre of an item of a menu bar item's drop-down
};

TTargetPlace TargetPlace(int target);

// The object name of the control, tool dialog, menu bar item or menu item of a target of
// those places; empty for the others.
QLatin1StringView TargetObjectName(int target);

// For a menu item target: the object name of the menu bar item whose drop-down holds it.
QLatin1StringView TargetMenuBarName(int target);

// The controls in the order the recorder tests them for a hit; the first hit wins.
std::span<const TShowTarget> HitTestControls();
// The tool dialogs and the menu bar items, in the order the recorder tests them.
std::span<const TShowTarget> HitTestToolDialogs();
std::span<const TShowTarget> HitTestMenuBar();

} // namespace varnell
