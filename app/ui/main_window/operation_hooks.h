#pragma once
// The operations in the main window: the bottom panel made over the main window's controls,
// its image windows seen as operation windows, the Options command, and the refresh the
// enabling routine asks for.

#include "app/ui/operations/bottom_panel.h"

#include <memory>

namespace varnell {

class DialogSeam;
class TfrmMDIVRParent;

std::unique_ptr<TBottomPanel> InstallOperations(TfrmMDIVRParent& main, DialogSeam& seam,
                                                const QString& programFolder);
// From the enabling routine: the active window for the tune dialog and the contrast levels.
void RefreshOperations(TBottomPanel& panel);
// The crop execution for the active window (the image window's crop callback).
void CropActiveWindow(TBottomPanel& panel);

} // namespace varnell
