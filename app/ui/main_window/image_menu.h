#pragma once
// Connects the main window's Image menu (and the image area's clipboard pop-up) to the image
// commands, and gives new image windows the services they take from the main window.

namespace varnell {

class DialogSeam;
class ImageWindowFactory;
class TfrmMDIVRParent;

void InstallImageCommands(TfrmMDIVRParent& main, DialogSeam& seam, ImageWindowFactory* windows);

} // namespace varnell
