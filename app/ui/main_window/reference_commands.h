#pragma once
// The File menu's commands for series of pictures: Save references as... writes the active
// image window's marks and the panel's values as a references file (by pixels or by
// fractions of the picture's size, as the chosen filter says), Open references... puts a
// references file's marks on the active window and its values on the panel, and Batch
// processing... shows the batch dialog, which runs the batch program beside this program.

#include "app/core/operations/reference_places.h"

namespace varnell {

class DialogSeam;
class TBottomPanel;
class TfrmMDIChild;
class TfrmMDIVRParent;
struct TConfigSettings;

// The window's marks with the panel's values, as a references file keeps them.
TReferencePlaces PlacesOfWindow(TfrmMDIChild& window, TBottomPanel& panel,
                                const TConfigSettings& settings);

void InstallReferenceCommands(TfrmMDIVRParent& main, DialogSeam& seam);

} // namespace varnell
