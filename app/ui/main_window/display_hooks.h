#pragma once
// What the main window shows beyond its standard layout: the controls of every operation
// (the Operation menu and the filter panel; the processing-file items of the File menu are
// always shown) and the histogram panel, docked at the right and reached from the Windows
// menu.

#include "app/core/storage/display_settings.h"

namespace varnell {

class TBottomPanel;
class TfrmMDIVRParent;
class THistogramDock;
struct MainControls;

// Shows the controls of every operation, or hides them as the standard layout does.
void ShowAllOperations(const MainControls& controls, bool all);

// Makes the histogram panel for the main window, shown as the settings say; the settings
// follow its menu item.
THistogramDock* InstallHistogram(TfrmMDIVRParent& main, TBottomPanel& panel,
                                 TDisplaySettings& display);

} // namespace varnell
