#pragma once
// The main window's printing and scanning commands: Print... and Print all... through the Print
// dialog, Select Source... and Acquire... through the scanner library. The scanner library and
// its dialogs belong to the main window from the first scanner command until it closes.

#include "app/core/print/print_layout.h"

#include <QObject>

#include <memory>
#include <vector>

namespace varnell {

class DialogSeam;
class TQtScanHost;
class TTwainLib;
class TfrmMDIVRParent;

// The pictures a print starts with: the active image window's, or with all every image
// window's, the active one first and then the others from the most recently active. Empty
// without an active image window.
std::vector<TPrintSource> PrintSourcesOf(const TfrmMDIVRParent& main, bool all);

class TDeviceCommands final : public QObject {
public:
    TDeviceCommands(TfrmMDIVRParent& main, DialogSeam& seam);
    ~TDeviceCommands() override;

    // Print... (all false) and Print all... (all true); nothing without an active image window.
    void Print(bool all);
    void SelectSource();
    // Every picture acquired opens in a new untitled window; returns how many opened.
    int Acquire();
    // Unloads the scanner's source manager; once, when the main window closes.
    void UnloadScanner();

    // The scanner library, made at the first scanner command. Another one can be put in its
    // place before that (a test's).
    TTwainLib& Scanner();
    void SetScanner(std::unique_ptr<TTwainLib> scanner);

private:
    TfrmMDIVRParent& main_;
    DialogSeam& seam_;
    std::unique_ptr<TQtScanHost> host_;
    std::unique_ptr<TTwainLib> scanner_;
    bool acquiring_ = false;
    bool unloaded_ = false;
};

// Connects the File menu's and the tool bar's print and scanner items of the main window.
TDeviceCommands* InstallDeviceCommands(TfrmMDIVRParent& main, DialogSeam& seam);
// The installed commands of the main window, null when none are installed.
TDeviceCommands* DeviceCommandsOf(const TfrmMDIVRParent& main);
// The main window closes: the scanner's source manager is unloaded.
void UnloadScannerOnClose(const TfrmMDIVRParent& main);

} // namespace varnell
