#pragma once
// TfrmMDIChild: the image window. It owns its picture, reference regions and hatch areas,
// shows the picture at a zoom of 1:16 .. 16:1 in a scrolled view and lets the mouse tools of
// the main window's ToolMode mark it. The zoom rules live in TZoomModel, the tools in
// TMouseTools; the window connects them to the widgets.

#include "app/core/marks/zoom_model.h"
#include "app/ui/operations/operation_runner.h"
#include "image_window_seam.h"
#include "mouse_tools.h"
#include "platform/core/region.h"
#include "tool_context.h"

#include <QMdiSubWindow>

#include <functional>
#include <memory>

class QMenu;

namespace varnell {

class DialogSeam;
class TImageView;
class TextSource;

// The pop-up menu commands, as the example recorder is told of them.
enum class TChildCommand { DeleteActive, DeleteAll, DeleteAllAreas, Zoom, Copy };

// What an image window takes from the program beyond the main window's callbacks.
struct ChildWindowServices {
    DialogSeam* seam = nullptr;
    const TextSource* texts = nullptr;
    std::function<bool()> fitWindowOnZoom;
    std::function<bool()> promptToSave;
    std::function<uint32_t()> currentColor;       // 0x00BBGGRR
    std::function<void(uint32_t color)> addColor; // the main window's add-colour message
    std::function<bool()> recording;              // an example is being recorded
    std::function<void(TChildCommand, int zoom)> onPopupCommand;
    std::function<void(const TIntRect&)> onCrop; // the main window's crop execution
    std::function<void()> saveImageRequest;      // Yes in the close question
    std::function<void()> controlsChanged;       // regions or areas changed
};

class TfrmMDIChild final : public QMdiSubWindow, public ImageWindow, public ToolContext {
    Q_OBJECT
public:
    TfrmMDIChild(const TToolMode& toolMode, std::unique_ptr<TDIBImage> image, const QString& name,
                 ImageWindowCallbacks callbacks, ChildWindowServices services);
    ~TfrmMDIChild() override;

    // Places the window in the area at the point, takes the frame sizes and fits the picture.
    void Place(QMdiArea& area, QPoint topLeft);

    // ImageWindow
    QMdiSubWindow* subWindow() override { return this; }
    Picture& picture() override { return *image_; }
    QString fileName() const override { return fileName_; }
    void setFileName(const QString& name) override;
    bool saved() const override { return saved_; }
    void setSaved(bool saved) override { saved_ = saved; }
    int creationNumber() const override { return windowId_; }
    void setCreationNumber(int number) override { windowId_ = number; }
    bool regionsEmpty() const override { return regions_.IsEmpty(); }
    bool areasEmpty() const override { return areas_.IsEmpty(); }
    bool hasBlackAndWhite() const override;
    void fitWindowToImage() override { FitWindowToImage(); }
    void fitImageToWindow() override { FitImageToWindow(); }
    void zoom1to1() override { SetZoom(1); }
    void zoomIn() override { ZoomIn(); }
    void zoomOut() override { ZoomOut(); }
    void deleteAllAreas() override { DeleteAllAreas(); }
    void setToolCursor(TToolMode toolMode) override;
    QPoint imageToScreen(TIntPoint picture) const override;
    void makeRectVisible(const TIntRect& picture) override { MakeRectVisible(picture); }

    // ToolContext
    TDIBImage& Image() override { return *image_; }
    const TZoomModel& Zoom() const override { return zoom_; }
    TIntPoint ScrollPos() const override;
    TIntSize ClientSize() const override;
    TRefRegionList& Regions() override { return regions_; }
    THatchAreaList& Areas() override { return areas_; }
    TToolMode ToolMode() const override { return toolMode_; }
    uint32_t CurrentColor() const override;
    void StatusText(const QString& text) override;
    void SetViewCursor(const QCursor& cursor) override;
    void Repaint(const QRegion& client) override;
    void RepaintAll() override;
    void ListsChanged() override;
    void ZoomIn() override { SetZoom(TZoomModel::ZoomedIn(zoom_.Zoom())); }
    void ZoomOut() override { SetZoom(TZoomModel::ZoomedOut(zoom_.Zoom())); }
    void ZoomToRect(const TIntRect& picture) override;
    void CenterOn(TIntPoint picture) override;
    void AddColor(uint32_t color) override;
    void Crop(const TIntRect& picture) override;

    void SetZoom(int32_t zoom);
    void FitImageToWindow();
    void FitWindowToImage();
    void MakeRectVisible(const TIntRect& picture);
    // Takes a new picture in place of the old one (regions and areas go), keeps the zoom.
    void ReplaceImage(std::unique_ptr<TDIBImage> image, const QString& name);
    void DeleteActiveRegion();
    void DeleteAllRegions();
    void DeleteAllAreas();
    void CopyToClipboard();
    // The processing area of the hatch areas; null without areas.
    std::unique_ptr<Region> AreaRegion() const;
    // The close question; true lets the window close.
    bool CloseQuery();

    TMouseTools& Tools() { return tools_; }
    TImageView* View() const { return view_; }
    QMenu* PopupMenu() const { return popup_; }
    TIntRect CropRect() const { return tools_.CropRect(); }
    // The window as the operations see it (Start, Repeat, the crop execution).
    OperationWindow& Operations() { return *operations_; }
    TIntSize FrameSize() const { return frame_; }
    void ShowPopupMenu(QPoint global);
    // Enables the pop-up items for the current state (called before the menu shows).
    void UpdatePopupMenu();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPopupMenu();
    void PopupCommand(TChildCommand command, int zoom, const std::function<void()>& run);
    QString ChildText(int position, const char* fallback) const;
    void UpdateCaption();
    TIntSize AvailableSize() const;

    ImageWindowCallbacks callbacks_;
    ChildWindowServices services_;
    std::unique_ptr<TDIBImage> image_;
    const TToolMode& toolMode_;
    TZoomModel zoom_;
    TMouseTools tools_;
    TRefRegionList regions_;
    THatchAreaList areas_;
    std::unique_ptr<OperationWindow> operations_;
    TImageView* view_ = nullptr;
    QMenu* popup_ = nullptr;
    QString fileName_;
    TIntSize frame_;
    int windowId_ = 0;
    bool saved_ = false;
};

// The operations' view of an image window, or null for another kind of window.
OperationWindow* operationWindowOf(ImageWindow* window);

// Makes TfrmMDIChild windows for the main window.
class TfrmMDIChildFactory final : public ImageWindowFactory {
public:
    void setServices(ChildWindowServices services) { services_ = std::move(services); }
    ImageWindow* create(QMdiArea& area, const TToolMode& toolMode, std::unique_ptr<Picture> picture,
                        const QString& name, QPoint topLeft,
                        ImageWindowCallbacks callbacks) override;

private:
    ChildWindowServices services_;
};

} // namespace varnell
