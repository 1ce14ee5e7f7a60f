/*
 * Connects the actions built for the main window to the image commands, and hands newly made image
 * windows the services they need from the main window. One TImageMenu, a child of the main window,
 * holds the commands and the progress box they report to. A triggered item looks up the active
 * image window, runs its command on it and then refreshes the controls; pasting as new skips the
 * lookup. Settings such as CreateNewWindow are read through callbacks at the time of use, so a
 * later change takes effect without connecting anything again.
 */
#include "image_menu.h"

#include "app/core/storage/history_settings.h"
#include "app/ui/image_window/image_commands.h"
#include "app/ui/image_window/image_resolution_dialog.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/operations/progress_form.h"
#include "app/ui/shows/example_recorder.h"
#include "main_recording.h"
#include "mdi_parent.h"
#include "operation_hooks.h"

#include <QCoreApplication>
#include <QToolBar>
#include <QToolButton>

namespace varnell {

namespace {

// The program's one progress box, as the operations use it: while a command runs the main
// window takes no input, and the box appears after the configured delay with its elapsed and
// estimated time and the language file's Cancel text.
class TProgramProgressBox final : public TProgressBox {
public:
    explicit TProgramProgressBox(TfrmMDIVRParent& main) : main_(main) {}
    void Open(const QString& text, bool cancelOffered) override {
        // The panel is kept until Close, so the one that was disabled is the one enabled again.
        // Without a panel no box opens and Close has nothing to undo.
        panel_ = main_.bottomPanel();
        if (panel_ == nullptr)
            return;
        panel_->setMainEnabled(false);
        panel_->progressForm().ShowBusyText(text, cancelOffered,
                                            main_.configSettings().ProgressDelay);
    }
    // A static call that does not use panel_, so an operation can report progress even when Open
    // found no panel.
    bool Update(double fraction) override { return TProgressForm::TransformProgress(fraction); }
    void Close() override {
        if (panel_ == nullptr)
            return;
        panel_->progressForm().Finish();
        panel_->setMainEnabled(true);
        // Cleared so that a second Close does nothing.
        panel_ = nullptr;
    }

private:
    TfrmMDIVRParent& main_;
    TBottomPanel* panel_ = nullptr; // the panel of the box that is open
};

// Lives as long as the main window.
class TImageMenu final : public QObject {
public:
    TImageMenu(TfrmMDIVRParent& main, DialogSeam& seam)
        : QObject(&main), progress_(main),
          commands_(ImageCommandHost{
              &seam, &main.texts(), &main, &progress_, &main.configSettings(),
              [&main] { return main.configSettings().CreateNewWindow; },
              [&main](bool busy) { main.SetBusy(busy); },
              [&main](std::unique_ptr<TDIBImage> image) {
                  return main.NewUntitledWindow(std::move(image));
              },
              [&main] { return main.NextUntitledName(); }, &CurrentResolutionDevices}) {}

    TImageCommands& commands() { return commands_; }

private:
    // Declared before commands_, whose host takes its address: members are built in this order and
    // destroyed in reverse, so the box outlives the commands.
    TProgramProgressBox progress_;
    TImageCommands commands_;
};

} // namespace

void InstallImageCommands(TfrmMDIVRParent& main, DialogSeam& seam, ImageWindowFactory* windows) {
    // The main window deletes it as its QObject parent. It is also the context object of the
    // connections below, so they end with it and never use commands after it is gone.
    auto* menu = new TImageMenu(main, seam);
    TImageCommands& commands = menu->commands();
    const MainControls& c = main.controls();
    // Each command acts on the active image window and does nothing without one.
    auto on = [&main, menu](QAction* item, std::function<void(TfrmMDIChild&)> run) {
        // run is copied into the connection because the parameter is gone once on returns.
        QObject::connect(item, &QAction::triggered, menu, [&main, run] {
            if (TfrmMDIChild* window = imageChildOf(main.activeImageWindow())) {
                run(*window);
                main.UpdateControls();
            }
        });
    };
    on(c.mnImageInfo, [&commands](TfrmMDIChild& w) { commands.Info(w); });
    on(c.mnImageResize, [&commands](TfrmMDIChild& w) { commands.Resize(w); });
    on(c.mnImageResolution, [&commands](TfrmMDIChild& w) { commands.Resolution(w); });
    on(c.mnRotate90, [&commands](TfrmMDIChild& w) { commands.Rotate(w, TRotateMode::Cw90); });
    on(c.mnRotate180, [&commands](TfrmMDIChild& w) { commands.Rotate(w, TRotateMode::Cw180); });
    on(c.mnRotate270, [&commands](TfrmMDIChild& w) { commands.Rotate(w, TRotateMode::Cw270); });
    on(c.FlipHorizontalMenuItem,
       [&commands](TfrmMDIChild& w) { commands.Tonal(w, TTonalCommand::FlipHorizontal); });
    on(c.FlipVerticalMenuItem,
       [&commands](TfrmMDIChild& w) { commands.Tonal(w, TTonalCommand::FlipVertical); });
    on(c.mnImageConvertToGray,
       [&commands](TfrmMDIChild& w) { commands.Tonal(w, TTonalCommand::Gray); });
    on(c.InvertImageMenuItem,
       [&commands](TfrmMDIChild& w) { commands.Tonal(w, TTonalCommand::Invert); });
    on(c.mnImageCopy, [&commands](TfrmMDIChild& w) { commands.Copy(w); });
    on(c.popmnCopyImage, [&commands](TfrmMDIChild& w) { commands.Copy(w); });
    on(c.mnImagePasteInto, [&commands](TfrmMDIChild& w) { commands.PasteInto(w); });
    // Undo and redo go straight to the window's own history, not through commands.
    on(c.tbUndo, [](TfrmMDIChild& w) { w.History().Undo(); });
    on(c.tbRedo, [](TfrmMDIChild& w) { w.History().Redo(); });
    // Before and after: the picture before the last change while the button is held.
    if (auto* button = qobject_cast<QToolButton*>(c.mainToolbar->widgetForAction(c.tbBeforeAfter)))
        for (auto [signal, shown] :
             {std::pair{&QToolButton::pressed, true}, std::pair{&QToolButton::released, false}})
            QObject::connect(button, signal, menu, [&main, shown = shown] {
                // shown is captured with an initialiser because a structured binding could not be
                // captured by name before C++20.
                if (TfrmMDIChild* window = imageChildOf(main.activeImageWindow()))
                    window->ShowBefore(shown);
            });
    for (QAction* paste : {c.mnImagePaste, c.popmnPasteImage})
        QObject::connect(paste, &QAction::triggered, menu, [&main, &commands] {
            // Pasting as new needs no active image window, so these two items are not connected
            // through on.
            commands.PasteAsNew();
            main.UpdateControls();
        });

    // A null pointer or another kind of factory fails the cast, and no services are set.
    if (auto* factory = dynamic_cast<TfrmMDIChildFactory*>(windows)) {
        ChildWindowServices services;
        services.seam = &seam;
        services.texts = &main.texts();
        services.fitWindowOnZoom = [&main] { return main.configSettings().FitWindowOnZoom; };
        services.promptToSave = [&main] { return main.configSettings().PromptToSave; };
        services.currentColor = [&main] {
            const auto& c = main.configSettings().CurrentColor; // red, green, blue
            // The parts are passed in reverse: a stored {255, 128, 0} becomes ColorValue(0, 128,
            // 255).
            return ColorValue(c[2], c[1], c[0]);
        };
        services.controlsChanged = [&main] { main.UpdateControls(); };
        services.historyLimit = &ReadHistoryLimit; // as the Options dialog last set it
        services.recording = [&main] { return main.Recording(); };
        services.onPopupCommand = [&main](TChildCommand, int) {
            if (main.recording() != nullptr)
                main.recording()->Recorder().RecordPopupCommand();
        };
        // The colour from the picture and the save request of the close question go to the
        // main window as its private messages.
        services.addColor = [&main](uint32_t color) {
            // The event must be on the heap: postEvent takes ownership of it and returns before it
            // is handled.
            QCoreApplication::postEvent(&main, new MainWindowMessage(kAddColorMessage, color));
        };
        // The rectangle is not used here; CropActiveWindow gets just the panel.
        services.onCrop = [&main](const TIntRect&) {
            if (main.bottomPanel() != nullptr)
                CropActiveWindow(*main.bottomPanel());
        };
        factory->setServices(std::move(services));
    }
}

} // namespace varnell
