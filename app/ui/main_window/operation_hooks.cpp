/*
 * Ties the bottom panel to the main window through callbacks instead of letting the panel know the
 * window's class. The panel asks for the active window at the moment it needs it, and that
 * question also starts a watch on the window, so that the tune dialog hears when it is destroyed.
 * The same set-up connects the Options command, whose accepted changes reach the open windows at
 * once. Refresh and crop are separate entry points that start from the panel's own idea of the
 * active window.
 */
#include "operation_hooks.h"

#include "app/core/marks/layer_list.h"
#include "app/core/storage/folder_settings.h"
#include "app/core/storage/history_settings.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/operations/correction_preview_form.h"
#include "app/ui/operations/options_form.h"
#include "display_hooks.h"
#include "mdi_parent.h"

#include <QAction>
#include <QPointer>

#include <set>

namespace varnell {

namespace {

// The operation window of each image window, and word to the tune dialog when one goes.
class OperationWindows final : public QObject {
public:
    explicit OperationWindows(QObject* parent) : QObject(parent) {}
    // Told of every operation window that goes with its image window.
    void setGone(std::function<void(const OperationWindow*)> gone) { gone_ = std::move(gone); }

    // Besides looking up the operation window, the first call for a window starts the watch on its
    // end. The insert into watched_ succeeds once per window, so repeated calls add no second
    // connection. Without an operation window the result is null and nothing is watched.
    OperationWindow* of(ImageWindow* window) {
        OperationWindow* operations = operationWindowOf(window);
        auto* child = dynamic_cast<QObject*>(window);
        if (operations == nullptr || !watched_.insert(child).second)
            return operations;
        // QObject emits destroyed from its base destructor, when the derived parts are already
        // gone. The pointer is therefore captured beforehand and serves the receiver as an
        // identity to compare, not as an object to call. Erasing the entry lets a later window at
        // the same address be watched anew.
        connect(child, &QObject::destroyed, this, [this, child, operations] {
            watched_.erase(child);
            if (gone_)
                gone_(operations);
        });
        return operations;
    }

private:
    std::function<void(const OperationWindow*)> gone_;
    std::set<const QObject*> watched_;
};

} // namespace

std::unique_ptr<TBottomPanel> InstallOperations(TfrmMDIVRParent& main, DialogSeam& seam,
                                                const QString& programFolder) {
    // A child of the main window, which QObject deletes only after the window's own members, so
    // the raw pointer in the callbacks outlasts a panel held as a member.
    auto* windows = new OperationWindows(&main);
    windows->setObjectName(QStringLiteral("OperationWindows"));
    BottomPanelHost host;
    host.activeWindow = [&main, windows] { return windows->of(main.activeImageWindow()); };
    host.openUntitled = [&main](std::unique_ptr<TDIBImage> image) {
        main.NewUntitledWindow(std::move(image));
    };
    host.takeUntitledName = [&main] { return main.NextUntitledName(); };
    host.setBusy = [&main](bool busy) { main.SetBusy(busy); };
    host.toolMode = [&main] { return main.ToolMode(); };
    host.updateControls = [&main] { main.UpdateControls(); };
    // The explicit reference return type matters: the panel then writes into the main window's
    // folder setting, where a deduced type would yield a copy.
    host.processingFolder = [&main]() -> QString& { return main.folders().ProcessingDirectory; };
    auto panel =
        std::make_unique<TBottomPanel>(main.controls(), main.texts(), main.messages(), seam,
                                       main.configSettings(), std::move(host), &main);
    // The tune dialog lets go of a closing window; the pointer guards the end of the program,
    // when the dialog may go before the image windows.
    QPointer<TColorCorrectionPreviewForm> tune(&panel->tuneForm());
    windows->setGone([tune](const OperationWindow* gone) {
        if (tune)
            tune->ForgetWindow(gone);
    });

    // The folder is captured by value because the parameter is a reference that may end with this
    // call; seam is captured by reference and must outlive the connection.
    QObject::connect(
        main.controls().mmnOptions, &QAction::triggered, &main, [&main, &seam, programFolder] {
            TOptionsForm options(
                main.texts(), main.configSettings(), main.localSettings(), main.displaySettings(),
                programFolder, [&main](int context) { main.showHelp(context); }, &main);
            if (seam.runModal(options) != QDialog::Accepted)
                return;
            ShowAllOperations(main.controls(), main.displaySettings().ShowAllOperations);
            // The undo histories of the open windows take the new limit at once.
            const int64_t limit = ReadHistoryLimit();
            // One limit, read before the loop, goes to all windows; those of another class than
            // TfrmMDIChild are passed over.
            for (ImageWindow* window : main.imageWindows())
                if (auto* child = dynamic_cast<TfrmMDIChild*>(window))
                    child->History().SetLimit(limit);
        });
    return panel;
}

void RefreshOperations(TBottomPanel& panel) {
    OperationWindow* window = panel.activeOperationWindow();
    // Both levels stay -1 when no window is active, and the panel is still told, with a null
    // window.
    int32_t light = -1;
    int32_t dark = -1;
    if (window != nullptr) {
        light = ReferenceLevel(window->regions(), window->image(), TRefKind::Light);
        dark = ReferenceLevel(window->regions(), window->image(), TRefKind::Dark);
    }
    panel.ActiveWindowChanged(window, light, dark);
}

void CropActiveWindow(TBottomPanel& panel) {
    if (OperationWindow* window = panel.activeOperationWindow())
        panel.runner().CropExecution(*window);
}

} // namespace varnell
