/*
 * Runs one image window: it owns the picture, its marks, the zoom, the tools and the history, and
 * ties them to the scrolled view. ReplaceImage and ChangeImage swap a picture in through
 * ExchangePicture and hand the former one to the history, which brings states back through the
 * same function. Zoom changes go through SetZoom so that scroll bars, caption and window size
 * follow. Place has to run after construction, because fitting needs the MDI area and the measured
 * frame. Services that were not supplied are skipped or replaced by a default.
 */
#include "mdi_child.h"

#include "app/core/marks/area_region.h"
#include "app/core/marks/layer_list.h"
#include "app/core/marks/rect_conversions.h"
#include "app/core/picture/image_transforms.h"
#include "app/core/storage/history_settings.h"
#include "app/core/texts/format_text.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/message_functions.h"
#include "hatch_tools.h"
#include "image_clipboard.h"
#include "image_view.h"
#include "region_tools.h"
#include "tool_cursors.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>

namespace varnell {

namespace {

// Each number n makes two menu entries, n:1 for enlarging and 1:n for reducing.
constexpr int kZoomItems[] = {1, 2, 4, 6, 8, 10, 12, 14, 16};

// What the operations reach of the window.
class TChildOperations final : public OperationWindow {
public:
    explicit TChildOperations(TfrmMDIChild& window) : w_(window) {}
    TDIBImage& image() override { return w_.Image(); }
    const TRefRegionList& regions() const override { return w_.Regions(); }
    std::unique_ptr<Region> areaRegion() const override { return w_.AreaRegion(); }
    // Built afresh at each call from the present regions and picture, so the result is not updated
    // by later edits.
    std::vector<TLayerRegion> layerList(int32_t range) override {
        return LayerList(w_.Regions(), w_.Image(), range);
    }
    TIntRect cropRect() const override { return w_.CropRect(); }
    void clearCropRect() override { w_.Tools().ClearCropRect(); }
    void repaint() override { w_.RepaintAll(); }
    // For operations that have already altered image(): before is the copy from ahead of the
    // change, and ownership passes to the window.
    void changedInPlace(std::unique_ptr<TDIBImage> before) override {
        w_.RecordChange(std::move(before));
    }
    void replaceImage(std::unique_ptr<TDIBImage> image, const QString& name) override {
        w_.ReplaceImage(std::move(image), name);
    }

private:
    TfrmMDIChild& w_;
};

} // namespace

// Null for a null pointer and for an ImageWindow of another class. The object belongs to the
// window, so the pointer must not be kept after the window closes.
OperationWindow* operationWindowOf(ImageWindow* window) {
    auto* child = dynamic_cast<TfrmMDIChild*>(window);
    return child ? &child->Operations() : nullptr;
}

// The history limit is asked from the member services_, as the parameter has been moved from by
// then; services_ must therefore be declared ahead of history_. Without that service the stored
// setting is read.
TfrmMDIChild::TfrmMDIChild(const TToolMode& toolMode, std::unique_ptr<TDIBImage> image,
                           const QString& name, ImageWindowCallbacks callbacks,
                           ChildWindowServices services)
    : callbacks_(std::move(callbacks)), services_(std::move(services)), image_(std::move(image)),
      toolMode_(toolMode), tools_(*this), operations_(std::make_unique<TChildOperations>(*this)),
      history_([this](TPictureState& state) { ExchangePicture(state, ReFit::OnNewSize); },
               services_.historyLimit ? services_.historyLimit() : ReadHistoryLimit()) {
    // Closing deletes the window, so it has to be created with new, and pointers to it end with
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMDIChild"));
    // image_ is dereferenced without a test from here on, so a missing picture becomes an empty
    // one.
    if (!image_)
        image_ = std::make_unique<TDIBImage>();
    view_ = new TImageView(*this);
    setWidget(view_);
    BuildPopupMenu();
    zoom_.SetPictureSize({image_->Width(), image_->Height()});
    fileName_ = name;
    UpdateCaption();
    setToolCursor(toolMode_);
    history_.SetSaved(false); // a new picture is saved once it is opened from or saved to a file
    connect(&history_, &TPictureHistory::changed, this, [this] { ListsChanged(); });
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // Acts on the change from active to inactive alone; other state changes, such as
                // maximizing, leave the crop frame and the held view as they are.
                if (before.testFlag(Qt::WindowActive) && !now.testFlag(Qt::WindowActive)) {
                    tools_.ClearCropFrame();
                    ShowBefore(false); // the key or button that held it may be let go elsewhere
                }
            });
}

TfrmMDIChild::~TfrmMDIChild() = default;

// Puts the window into the area and measures its frame. The position is set before fitting,
// because FitWindowToImage uses the room to the right of and below the window's corner.
void TfrmMDIChild::Place(QMdiArea& area, QPoint topLeft) {
    area.addSubWindow(this);
    move(topLeft);
    // The frame: window size minus client size, taken from a probe size.
    resize(200, 200);
    // With the bars off their thickness cannot enter the measurement.
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    show();
    const QSize client = view_->maximumViewportSize();
    // For example, a client of 192 x 165 inside the 200 x 200 window gives a frame of 8 x 35.
    frame_ = {width() - client.width(), height() - client.height()};
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Comes last, since both the zoom choice and the window size are worked out with frame_.
    FitImageToWindow();
}

void TfrmMDIChild::setFileName(const QString& name) {
    fileName_ = name;
    UpdateCaption();
}

// The title holds both the name and the zoom, so it has to be renewed after a change of either.
void TfrmMDIChild::UpdateCaption() {
    setWindowTitle(TZoomModel::Caption(fileName_, zoom_.Zoom()));
}

bool TfrmMDIChild::hasBlackAndWhite() const {
    return regions_.FindKind(TRefKind::Black) != nullptr &&
           regions_.FindKind(TRefKind::White) != nullptr;
}

// The argument is not read; a change of tool drops an unfinished crop frame and lets the tools
// choose the cursor.
void TfrmMDIChild::setToolCursor(TToolMode) {
    tools_.ClearCropFrame();
    tools_.UpdateCursor();
}

TIntPoint TfrmMDIChild::ScrollPos() const {
    return view_->ScrollPos();
}

// Client coordinates start at the viewport's corner, so the viewport and not the window maps them
// to the screen.
QPoint TfrmMDIChild::imageToScreen(TIntPoint picture) const {
    const TIntPoint client = zoom_.PictureToClient(picture, ScrollPos());
    return view_->viewport()->mapToGlobal(QPoint(client.X, client.Y));
}

TIntSize TfrmMDIChild::ClientSize() const {
    const QSize size = view_->viewport()->size();
    return {size.width(), size.height()};
}

uint32_t TfrmMDIChild::CurrentColor() const {
    return services_.currentColor ? services_.currentColor() : 0;
}

void TfrmMDIChild::StatusText(const QString& text) {
    if (callbacks_.statusText)
        callbacks_.statusText(text);
}

void TfrmMDIChild::SetViewCursor(const QCursor& cursor) {
    view_->viewport()->setCursor(cursor);
}

void TfrmMDIChild::Repaint(const QRegion& client) {
    if (!client.isEmpty())
        view_->viewport()->update(client);
}

void TfrmMDIChild::RepaintAll() {
    view_->viewport()->update();
}

void TfrmMDIChild::ListsChanged() {
    if (services_.controlsChanged)
        services_.controlsChanged();
}

// The MDI area's visible size, or the window's own size while it is in no area.
TIntSize TfrmMDIChild::AvailableSize() const {
    if (mdiArea() == nullptr)
        return {width(), height()};
    const QSize area = mdiArea()->viewport()->size();
    return {area.width(), area.height()};
}

// Both branches renew the scroll ranges, since FitWindowToImage ends with that. The caption
// follows once zoom_ has the new value.
void TfrmMDIChild::SetZoom(int32_t zoom) {
    zoom_.SetZoom(zoom);
    if (services_.fitWindowOnZoom && services_.fitWindowOnZoom())
        FitWindowToImage();
    else
        view_->UpdateScrollBars();
    UpdateCaption();
    RepaintAll();
}

// The zoom is chosen for the client size before the change. The middle is the mean of the edges,
// so Left 10 and Right 30 centre on 20.
void TfrmMDIChild::ZoomToRect(const TIntRect& picture) {
    const TIntSize client = ClientSize();
    SetZoom(zoom_.ZoomForRect(picture, client));
    CenterOn({(picture.Left + picture.Right) / 2, (picture.Top + picture.Bottom) / 2});
}

// The ranges go first, or the new position would be cut to the old ones. ClientSize is read
// afterwards, because SetZoom may have resized the window and bars may have come or gone.
void TfrmMDIChild::CenterOn(TIntPoint picture) {
    view_->UpdateScrollBars();
    view_->SetScrollPos(zoom_.CenterScroll(picture, ClientSize()));
    RepaintAll();
}

// Picks the zoom from the room available, then sizes the window to it even when fitWindowOnZoom is
// off. With that setting on, SetZoom has fitted the window already and the last call repeats it.
void TfrmMDIChild::FitImageToWindow() {
    const TIntSize picture = zoom_.PictureSize();
    const int32_t zoom = TZoomModel::FitZoom(picture, AvailableSize(), frame_);
    SetZoom(zoom);
    FitWindowToImage();
}

void TfrmMDIChild::FitWindowToImage() {
    // Leaves the maximized state before x() and y() are read, as they must be those of the normal
    // window.
    if (isMaximized())
        showNormal();
    const TIntSize area = AvailableSize();
    // The room from the window's corner to the area's far edges: in an area 1000 wide, x = 100
    // leaves 900. A corner left of or above the area counts as 0, so x = -50 leaves 1000 and not
    // 1050.
    const TIntSize available{area.Width - std::max(x(), 0), area.Height - std::max(y(), 0)};
    const TIntSize client = zoom_.FittedClient(available, frame_);
    resize(client.Width + frame_.Width, client.Height + frame_.Height);
    view_->UpdateScrollBars();
}

// The client size is read anew in each turn, because a zoom step can resize the window. At
// kMinZoom the loop gives up even if the rectangle still does not fit, and the scroll below works
// with that.
void TfrmMDIChild::MakeRectVisible(const TIntRect& picture) {
    while (!zoom_.RectFits(picture, ClientSize()) && zoom_.Zoom() > TZoomModel::kMinZoom)
        ZoomOut();
    view_->UpdateScrollBars();
    view_->SetScrollPos(zoom_.ScrollToShow(picture, ScrollPos(), ClientSize()));
}

void TfrmMDIChild::AddColor(uint32_t color) {
    if (services_.addColor)
        services_.addColor(color);
}

// A supplied onCrop takes over completely and receives even an empty rectangle; the checks below
// concern the window's own crop.
void TfrmMDIChild::Crop(const TIntRect& picture) {
    if (services_.onCrop) {
        services_.onCrop(picture);
        return;
    }
    // Without the main window's crop execution the window crops itself, in place.
    if (picture.IsEmpty())
        return;
    TTransformResult result = CropImage(*image_, ToEngineRect(picture));
    // A failed crop leaves the picture, the marks and the history untouched.
    if (result.Code != kTransformDone || !result.Image)
        return;
    ReplaceImage(std::move(result.Image), fileName_);
}

// For a picture that has nothing to do with the former marks: regions and areas go and the window
// is refitted whatever the size. A null image changes nothing.
void TfrmMDIChild::ReplaceImage(std::unique_ptr<TDIBImage> image, const QString& name) {
    if (!image)
        return;
    regions_.Clear();
    areas_.Clear();
    TPictureState state{std::move(image), name};
    ExchangePicture(state, ReFit::Always);
    // After the swap state holds the former picture and name, and that is what the history
    // receives. Recording before the exchange would store the new picture instead.
    history_.Record(std::move(state));
}

// Unlike ReplaceImage this keeps the name and the areas, keeps the regions if they still fit, and
// refits the window only when the size differs.
void TfrmMDIChild::ChangeImage(std::unique_ptr<TDIBImage> image) {
    if (!image)
        return;
    TPictureState state{std::move(image), fileName_};
    ExchangePicture(state, ReFit::OnNewSize);
    history_.Record(std::move(state));
}

// The picture has been altered already, so nothing is swapped. Without a copy of the former state
// there is nothing to record, and the picture is just marked as unsaved.
void TfrmMDIChild::RecordChange(std::unique_ptr<TDIBImage> before) {
    showingBefore_ = false;
    if (before)
        history_.Record({std::move(before), fileName_});
    else
        setSaved(false);
    RepaintAll();
}

// Swaps the window's picture and name with those in state, so state returns holding what the
// window had. Thus one function serves both for new pictures and as the history's callback.
// state.Picture must not be null.
void TfrmMDIChild::ExchangePicture(TPictureState& state, ReFit refit) {
    // Has to be read before the swap, after which state.Picture is the former picture.
    const TIntSize size{state.Picture->Width(), state.Picture->Height()};
    const bool resized = size.Width != image_->Width() || size.Height != image_->Height();
    std::swap(image_, state.Picture);
    std::swap(fileName_, state.Name);
    showingBefore_ = false;
    tools_.ClearCropFrame();
    // The marks stay with the window; references must lie inside the picture, so after a
    // change of size those that reach outside it go.
    for (int i = 0; i < regions_.Count(); ++i) {
        const TRefRegion* r = regions_.Items(i);
        // An edge equal to the picture's size is still inside. When the width falls from 800 to
        // 600, a region with Right 600 may stay, while one with Right 700 empties the whole list.
        if (r != nullptr && (r->Rect.Right > size.Width || r->Rect.Bottom > size.Height)) {
            regions_.Clear();
            break;
        }
    }
    zoom_.SetPictureSize(size);
    if (resized || refit == ReFit::Always) {
        // Sets the zoom it already has, for the sake of what SetZoom brings along: scroll ranges,
        // caption and repaint.
        SetZoom(zoom_.Zoom());
        FitWindowToImage();
    } else {
        UpdateCaption();
        RepaintAll();
    }
    ListsChanged();
}

// With no earlier picture in the history the request counts as off. An unchanged state returns
// early and saves a repaint.
void TfrmMDIChild::ShowBefore(bool shown) {
    const bool before = shown && history_.Before() != nullptr;
    if (before == showingBefore_)
        return;
    showingBefore_ = before;
    RepaintAll();
}

// Asks the history again instead of trusting the flag, so the current picture is shown if the
// earlier one is gone.
const TDIBImage& TfrmMDIChild::ShownImage() const {
    const TDIBImage* before = showingBefore_ ? history_.Before() : nullptr;
    return before ? *before : *image_;
}

// A copy with the shown picture's size at the present zoom; zoom_ itself stays set for the current
// picture.
TZoomModel TfrmMDIChild::ShownZoom() const {
    TZoomModel zoom = zoom_;
    const TDIBImage& shown = ShownImage();
    zoom.SetPictureSize({shown.Width(), shown.Height()});
    return zoom;
}

// The prefix selects the free function; the plain name would find this member, which takes no
// argument.
void TfrmMDIChild::DeleteActiveRegion() {
    varnell::DeleteActiveRegion(*this);
}

void TfrmMDIChild::DeleteAllRegions() {
    // A false return empties the list, so the loop cannot go on for want of an active region.
    while (!regions_.IsEmpty())
        if (!regions_.DeleteActiveRegion()) {
            regions_.Clear(); // no active region: the list is emptied at once
            break;
        }
    RepaintAll();
    ListsChanged();
}

void TfrmMDIChild::DeleteAllAreas() {
    varnell::DeleteAllAreas(*this);
}

// Copies the current picture even while the earlier one is on show. A failure is reported only if
// both the dialog seam and the texts were supplied.
void TfrmMDIChild::CopyToClipboard() {
    const TClipboardResult result = CopyImageToClipboard(*image_);
    if (result == TClipboardResult::Done || services_.seam == nullptr || services_.texts == nullptr)
        return;
    MessageFunctions(*services_.seam, *services_.texts, this)
        .ShowError(services_.texts->text(QStringLiteral("Common"), ClipboardErrorText(result)));
}

std::unique_ptr<Region> TfrmMDIChild::AreaRegion() const {
    return varnell::AreaRegion(areas_, image_->Width(), image_->Height());
}

// The fallback serves both when no texts were supplied and when the entry is empty.
QString TfrmMDIChild::ChildText(int position, const char* fallback) const {
    const QString text = services_.texts
                             ? services_.texts->text(QStringLiteral("Child window"), position)
                             : QString();
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// The object names given here are the keys by which UpdatePopupMenu finds the entries, so a
// renamed item has to be changed there as well. Commands run through PopupCommand, so that a
// recording can take them down.
void TfrmMDIChild::BuildPopupMenu() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("pum_ChildMenu"));
    auto item = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    connect(item(popup_, "mnDeleteActive",
                 ChildText(ChildWindowText::DeleteActiveRegion, "&Delete active region")),
            &QAction::triggered, this, [this] {
                PopupCommand(TChildCommand::DeleteActive, 0, [this] { DeleteActiveRegion(); });
            });
    connect(item(popup_, "mnDeleteAll",
                 ChildText(ChildWindowText::DeleteAllRegions, "Delete &all regions")),
            &QAction::triggered, this,
            [this] { PopupCommand(TChildCommand::DeleteAll, 0, [this] { DeleteAllRegions(); }); });
    connect(item(popup_, "mnDeleteAllAreas",
                 ChildText(ChildWindowText::DeleteAllAreas, "D&elete all areas")),
            &QAction::triggered, this, [this] {
                PopupCommand(TChildCommand::DeleteAllAreas, 0, [this] { DeleteAllAreas(); });
            });
    popup_->addSeparator();
    QMenu* in = popup_->addMenu(ChildText(ChildWindowText::ZoomIn, "Zoom &in"));
    in->setObjectName(QStringLiteral("mnZoomIn"));
    QMenu* out = popup_->addMenu(ChildText(ChildWindowText::ZoomOut, "Zoom &out"));
    out->setObjectName(QStringLiteral("mnZoomOut"));
    for (int n : kZoomItems) {
        const QString inName = QStringLiteral("ZoomIn%1_1").arg(n);
        const QString outName =
            n == 1 ? QStringLiteral("ZoomOut1_1") : QStringLiteral("ZoomOut1_%1").arg(n);
        QAction* a = in->addAction(QStringLiteral("%1:1").arg(n));
        a->setObjectName(inName);
        connect(a, &QAction::triggered, this,
                [this, n] { PopupCommand(TChildCommand::Zoom, n, [this, n] { SetZoom(n); }); });
        QAction* b = out->addAction(QStringLiteral("1:%1").arg(n));
        b->setObjectName(outName);
        // Reductions are negative zooms: 1:4 becomes -4 where 4:1 is 4. The 1:1 entry stands in
        // both submenus and means 1 in each, as -1 is not used for it.
        const int z = n == 1 ? 1 : -n;
        connect(b, &QAction::triggered, this,
                [this, z] { PopupCommand(TChildCommand::Zoom, z, [this, z] { SetZoom(z); }); });
    }
    popup_->addSeparator();
    connect(item(popup_, "mnCopy", ChildText(ChildWindowText::Copy, "&Copy")), &QAction::triggered,
            this, [this] { PopupCommand(TChildCommand::Copy, 0, [this] { CopyToClipboard(); }); });
}

// Brings the entries up to date just before the menu opens. The search results are used without a
// test, so each name must exist in the menu.
void TfrmMDIChild::UpdatePopupMenu() {
    const bool recording = services_.recording && services_.recording();
    auto find = [this](const char* name) {
        return popup_->findChild<QAction*>(QString::fromLatin1(name));
    };
    find("mnDeleteActive")->setEnabled(regions_.ActiveRegion() != nullptr);
    find("mnDeleteAll")->setEnabled(!regions_.IsEmpty());
    find("mnDeleteAllAreas")->setEnabled(!areas_.IsEmpty());
    // The submenus are switched off during a recording; the delete entries depend on the marks
    // alone.
    for (const char* name : {"mnZoomIn", "mnZoomOut"})
        popup_->findChild<QMenu*>(QString::fromLatin1(name))->menuAction()->setEnabled(!recording);
}

void TfrmMDIChild::ShowPopupMenu(QPoint global) {
    UpdatePopupMenu();
    popup_->popup(global);
}

// Tells the recorder first and then runs the command, so the handler still meets the window as it
// was before. zoom carries the chosen value for Zoom and is 0 for the other commands.
void TfrmMDIChild::PopupCommand(TChildCommand command, int zoom, const std::function<void()>& run) {
    if (services_.recording && services_.recording() && services_.onPopupCommand)
        services_.onPopupCommand(command, zoom);
    run();
}

// True lets the window close. A closeQuery callback decides alone; otherwise the window asks for
// itself, and only if prompting is on, the picture is unsaved and there is a seam to ask through.
bool TfrmMDIChild::CloseQuery() {
    if (callbacks_.closeQuery)
        return callbacks_.closeQuery(*this);
    const bool prompt = services_.promptToSave ? services_.promptToSave() : true;
    if (!prompt || saved() || services_.seam == nullptr)
        return true;
    const QString pattern =
        ChildText(ChildWindowText::PictureChangedSaveIt, "Save the changes to %s?");
    // The file name takes the place of %s in the pattern.
    MessageRequest request{MessageKind::Question, QString::fromLatin1(kProductName),
                           FormatText(pattern, {fileName_}), MessageButtons::YesNoCancel};
    switch (services_.seam->message(this, request)) {
    case MessageAnswer::Yes:
        if (services_.saveImageRequest)
            services_.saveImageRequest();
        return true;
    case MessageAnswer::No:
        return true;
    // Cancel, or any answer other than Yes and No, keeps the window open.
    default:
        return false;
    }
}

void TfrmMDIChild::closeEvent(QCloseEvent* event) {
    if (!CloseQuery()) {
        // An ignored event keeps the window and its picture; an accepted one ends in deletion
        // through WA_DeleteOnClose.
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

// True means the key was the before/after key and must go no further. Auto-repeat events are
// swallowed without effect, since a held key can send releases as well as presses and the view
// would flicker between the two pictures.
bool TfrmMDIChild::HoldBeforeAfter(const QKeyEvent& event, bool down) {
    if (event.key() != kBeforeAfterKey)
        return false;
    if (!event.isAutoRepeat())
        ShowBefore(down);
    return true;
}

void TfrmMDIChild::keyPressEvent(QKeyEvent* event) {
    if (!HoldBeforeAfter(*event, true))
        QMdiSubWindow::keyPressEvent(event);
}

void TfrmMDIChild::keyReleaseEvent(QKeyEvent* event) {
    if (!HoldBeforeAfter(*event, false))
        QMdiSubWindow::keyReleaseEvent(event);
}

// Each window receives its own copy of services_, so the factory can make several. The new window
// takes over the picture and is already placed and fitted when it is returned.
ImageWindow* TfrmMDIChildFactory::create(QMdiArea& area, const TToolMode& toolMode,
                                         std::unique_ptr<Picture> picture, const QString& name,
                                         QPoint topLeft, ImageWindowCallbacks callbacks) {
    auto* window =
        new TfrmMDIChild(toolMode, std::move(picture), name, std::move(callbacks), services_);
    window->Place(area, topLeft);
    return window;
}

} // namespace varnell
