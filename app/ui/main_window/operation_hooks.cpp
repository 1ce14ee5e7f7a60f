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

#include <map>

namespace varnell {

namespace {

// An image window as the operations see it.
class ChildOperationWindow final : public OperationWindow {
public:
    explicit ChildOperationWindow(TfrmMDIChild& window) : w_(&window) {}

    TDIBImage& image() override { return w_->Image(); }
    const TRefRegionList& regions() const override { return w_->Regions(); }
    std::unique_ptr<Region> areaRegion() const override { return w_->AreaRegion(); }
    std::vector<TLayerRegion> layerList(int32_t range) override {
        return LayerList(w_->Regions(), w_->Image(), range);
    }
    TIntRect cropRect() const override { return w_->CropRect(); }
    void clearCropRect() override { w_->Tools().ClearCropFrame(); }
    void repaint() override { w_->RepaintAll(); }
    void changedInPlace(std::unique_ptr<TDIBImage> before) override {
        w_->RecordChange(std::move(before));
    }
    void replaceImage(std::unique_ptr<TDIBImage> image, const QString& name) override {
        w_->ReplaceImage(std::move(image), name);
    }

private:
    TfrmMDIChild* w_;
};

// One operation window per image window, for as long as the image window lives.
class OperationWindows final : public QObject {
public:
    explicit OperationWindows(QObject* parent) : QObject(parent) {}
    // Told of every operation window that goes with its image window.
    void setGone(std::function<void(const OperationWindow*)> gone) { gone_ = std::move(gone); }

    OperationWindow* of(ImageWindow* window) {
        auto* child = dynamic_cast<TfrmMDIChild*>(window);
        if (child == nullptr)
            return nullptr;
        auto found = windows_.find(child);
        if (found != windows_.end())
            return found->second.get();
        connect(child, &QObject::destroyed, this, [this, child] {
            auto it = windows_.find(child);
            if (it == windows_.end())
                return;
            if (gone_)
                gone_(it->second.get());
            windows_.erase(it);
        });
        return windows_.emplace(child, std::make_unique<ChildOperationWindow>(*child))
            .first->second.get();
    }

private:
    std::function<void(const OperationWindow*)> gone_;
    std::map<const QObject*, std::unique_ptr<ChildOperationWindow>> windows_;
};

} // namespace

std::unique_ptr<TBottomPanel> InstallOperations(TfrmMDIVRParent& main, DialogSeam& seam,
                                                const QString& programFolder) {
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
            for (ImageWindow* window : main.imageWindows())
                if (auto* child = dynamic_cast<TfrmMDIChild*>(window))
                    child->History().SetLimit(limit);
        });
    return panel;
}

void RefreshOperations(TBottomPanel& panel) {
    OperationWindow* window = panel.activeOperationWindow();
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
