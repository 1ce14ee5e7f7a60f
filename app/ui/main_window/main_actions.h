#pragma once
// Creation of every menu item, tool button and bottom-panel control of the main window, each
// with its component name as objectName. Handlers are connected by the main window.

#include "app/ui/common/main_controls.h"

class QMainWindow;

namespace varnell {

// Builds every control into `window` (menu bar, tool bars, status bar).
MainControls buildMainControls(QMainWindow* window);

} // namespace varnell
