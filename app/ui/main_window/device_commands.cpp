/*
 * Runs the main window's print and scanner commands. InstallDeviceCommands creates one command
 * object as a child of the main window and connects the menu and tool bar items to it;
 * DeviceCommandsOf later finds it among the children. Printing gathers sources from the image
 * windows and passes them to the print dialog. Scanning goes through a library that is created on
 * first use, and acquired pictures become untitled windows.
 */
#include "device_commands.h"

#include "app/core/scan/twain_adapter.h"
#include "app/ui/image_window/image_window_seam.h"
#include "app/ui/print/print_form.h"
#include "app/ui/scan/twain_adapter_commands.h"
#include "app/ui/scan/twain_adapter_host.h"
#include "mdi_parent.h"

#include <QAction>
#include <QFileInfo>

#include <algorithm>

namespace varnell {

namespace {

// The source points at the window's own picture instead of copying it, so the window must keep
// that picture for as long as the source is used.
TPrintSource printSourceOf(ImageWindow& window) {
    const Picture& picture = window.picture();
    TPrintSource source;
    source.Name = QFileInfo(window.fileName()).fileName();
    source.PixelWidth = picture.Width();
    source.PixelHeight = picture.Height();
    source.PelsPerMeterX = picture.XPelsPerMeter();
    source.PelsPerMeterY = picture.YPelsPerMeter();
    source.Image = &picture;
    return source;
}

} // namespace

std::vector<TPrintSource> PrintSourcesOf(const TfrmMDIVRParent& main, bool all) {
    std::vector<TPrintSource> sources;
    ImageWindow* active = main.activeImageWindow();
    if (active == nullptr)
        return sources;
    sources.push_back(printSourceOf(*active));
    if (!all)
        return sources;
    // The window list holds the least recently active window first.
    QList<ImageWindow*> windows = main.imageWindows();
    // With A, B and C listed and C active, the reversed order is C, B, A; C is already in the
    // result and is skipped, which gives C, B, A.
    std::reverse(windows.begin(), windows.end());
    for (ImageWindow* window : windows)
        if (window != active)
            sources.push_back(printSourceOf(*window));
    return sources;
}

TDeviceCommands::TDeviceCommands(TfrmMDIVRParent& main, DialogSeam& seam)
    : QObject(&main), main_(main), seam_(seam) {
    setObjectName(QStringLiteral("DeviceCommands"));
}

// The scanner library goes before its host, which it calls while it closes.
TDeviceCommands::~TDeviceCommands() {
    scanner_.reset();
}

void TDeviceCommands::Print(bool all) {
    const std::vector<TPrintSource> sources = PrintSourcesOf(main_, all);
    if (sources.empty())
        return;
    // The dialog works on this local copy, which is stored back as soon as RunPrint returns,
    // whatever the user did there.
    TPrintFormSettings settings = PrintFormSettingsOf(main_.localSettings());
    RunPrint(&main_, sources, settings, main_.texts(), seam_,
             [this](int context) { main_.showHelp(context); });
    StorePrintFormSettings(settings, main_.localSettings());
    main_.UpdateControls();
}

// The adapter refers to the host, so the host is made first. Asking for the scanner clears
// unloaded_, so that a later UnloadScanner acts again.
TTwainLib& TDeviceCommands::Scanner() {
    if (!scanner_) {
        host_ = std::make_unique<TQtScanHost>(seam_, main_.texts());
        scanner_ = std::make_unique<TTwainAdapter>(*host_);
    }
    unloaded_ = false;
    return *scanner_;
}

// Takes ownership. With a scanner set here, Scanner() creates neither host nor adapter.
void TDeviceCommands::SetScanner(std::unique_ptr<TTwainLib> scanner) {
    scanner_ = std::move(scanner);
}

// The source must not be changed while an acquisition is running.
void TDeviceCommands::SelectSource() {
    if (acquiring_)
        return;
    SelectSourceCommand(Scanner(), &main_, main_.messages());
}

int TDeviceCommands::Acquire() {
    // The scanner's dialogs and its progress box let events through; a second Acquire from
    // them would read the same source again.
    if (acquiring_)
        return 0;
    acquiring_ = true;
    const int opened = AcquireCommand(Scanner(), &main_, main_.messages(),
                                      [this](std::unique_ptr<TDIBImage> picture) {
                                          // Each picture is moved into its new window, which
                                          // leaves no copy here.
                                          main_.NewUntitledWindow(std::move(picture));
                                      });
    acquiring_ = false;
    main_.UpdateControls();
    return opened;
}

// Does not create a scanner merely to unload it, and a repeated call without a scanner command in
// between does nothing.
void TDeviceCommands::UnloadScanner() {
    if (!scanner_ || unloaded_)
        return;
    scanner_->TWAIN_UnloadSourceManager();
    unloaded_ = true;
}

TDeviceCommands* InstallDeviceCommands(TfrmMDIVRParent& main, DialogSeam& seam) {
    auto* commands = new TDeviceCommands(main, seam);
    const MainControls& c = main.controls();
    // The command object is the context of these connections, so they end when it is destroyed.
    for (QAction* item : {c.mnPrint, c.tbPrint})
        QObject::connect(item, &QAction::triggered, commands,
                         [commands] { commands->Print(false); });
    for (QAction* item : {c.mnPrintAll, c.tbPrintAll})
        QObject::connect(item, &QAction::triggered, commands,
                         [commands] { commands->Print(true); });
    QObject::connect(c.mnSelectSource, &QAction::triggered, commands,
                     [commands] { commands->SelectSource(); });
    QObject::connect(c.mnAcquire, &QAction::triggered, commands,
                     [commands] { commands->Acquire(); });
    return commands;
}

TDeviceCommands* DeviceCommandsOf(const TfrmMDIVRParent& main) {
    // TDeviceCommands has no Q_OBJECT macro, so qobject_cast cannot identify it; dynamic_cast can.
    // Only direct children are searched.
    for (QObject* child : main.children())
        if (auto* commands = dynamic_cast<TDeviceCommands*>(child))
            return commands;
    return nullptr;
}

void UnloadScannerOnClose(const TfrmMDIVRParent& main) {
    if (TDeviceCommands* commands = DeviceCommandsOf(main))
        commands->UnloadScanner();
}

} // namespace varnell
