/*
 * Turns the mouse events of the live window into messages for the show recorder. recordEvent drops
 * what must not be recorded, translate picks the message and the image window concerned, and a
 * LiveHitScene built for that one event lets recorder_ ask the widgets what lies where. Nothing
 * passes until StartRecording has set recording_; openDialogRuns_ and the host's busy state hold
 * events back in between. Commands that report themselves reach recorder_ through the public
 * Record and OpenFile methods instead.
 */
#include "example_recorder.h"

#include "app/core/marks/rect_conversions.h"
#include "app/core/shows/show_list.h"
#include "app/core/shows/show_playback.h"
#include "app/core/shows/show_targets.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/image_window/image_window_seam.h"
#include "app/ui/image_window/tool_context.h"
#include "app_message_hook.h"
#include "master_form.h"
#include "show_host.h"
#include "target_geometry.h"
#include "target_lookup.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QCursor>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>

namespace varnell {

namespace {

using enum TRecordMessage;

constexpr char kBottomToolbarName[] = "BottomToolbar";

TIntPoint ToPoint(QPoint p) {
    return {p.x(), p.y()};
}

// The comparison is by object name, so a tool dialog whose object name differs from
// TargetObjectName would be taken for an ordinary dialog.
bool IsToolDialog(const QWidget& window) {
    for (TShowTarget target : HitTestToolDialogs())
        if (window.objectName() == TargetObjectName(target))
            return true;
    return false;
}

// The screen as the widgets show it now, for the image window an action concerns.
class LiveHitScene final : public THitScene {
public:
    // A null window is allowed and stands for no image window: the id is then -1, position and
    // width are zero, and ImagePoint returns its argument.
    LiveHitScene(ShowHost& host, ImageWindow* window)
        : host_(host), main_(host.Window()), window_(window) {}

    std::optional<TIntRect> ActiveDialogFrame() const override {
        // The tool dialogs are targets of their own, not dialogs.
        const QWidget* dialog = ActiveDialogWindow(main_);
        if (dialog == nullptr || IsToolDialog(*dialog))
            return std::nullopt;
        return ToIntRect(dialog->frameGeometry());
    }
    int ImageWindowId() const override { return window_ ? window_->creationNumber() : -1; }
    TIntPoint ImageWindowPos() const override {
        return window_ ? ToPoint(window_->subWindow()->geometry().topLeft()) : TIntPoint{};
    }
    int ImageWindowWidth() const override { return window_ ? window_->subWindow()->width() : 0; }
    // Goes from the screen to the viewport, then through zoom and scroll position to the picture.
    // Without a tool context or a scroll area the screen point comes back unchanged.
    TIntPoint ImagePoint(TIntPoint screen) const override {
        const auto* tools = dynamic_cast<const ToolContext*>(window_);
        const auto* view =
            window_ ? window_->subWindow()->findChild<QAbstractScrollArea*>() : nullptr;
        if (tools == nullptr || view == nullptr)
            return screen;
        const QPoint client = view->viewport()->mapFromGlobal(QPoint(screen.X, screen.Y));
        return tools->Zoom().ClientToPicture(ToPoint(client), tools->ScrollPos());
    }
    std::optional<TIntRect> TargetRect(int target) const override {
        // Menu bar items have no widget of their own, so their rectangle comes from the menu bar
        // geometry instead of a widget search.
        if (TargetPlace(target) == TTargetPlace::MenuBarItem)
            return LiveTargetGeometry(host_).MenuBarItemRect(target);
        const QWidget* widget = FindTargetWidget(main_, target);
        // A hidden target has no place on the screen and must not be hit.
        if (widget == nullptr || !widget->isVisible())
            return std::nullopt;
        return ToIntRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }
    TIntRect MainFrame() const override { return ToIntRect(main_.frameGeometry()); }
    int BottomToolbarTop() const override {
        const auto* bar = main_.findChild<QToolBar*>(QLatin1StringView(kBottomToolbarName));
        // Without the bottom tool bar the lower edge of the main frame serves as the limit.
        return bar != nullptr ? bar->mapToGlobal(QPoint(0, 0)).y() : MainFrame().Bottom;
    }
    std::optional<TIntPoint> CommandScreenPos(int index) const override {
        const std::optional<QPoint> p = GetTargetScreenPos(host_, index);
        return p ? std::optional(ToPoint(*p)) : std::nullopt;
    }

private:
    ShowHost& host_;
    QMainWindow& main_;
    ImageWindow* window_;
};

// The image window a widget belongs to, or null.
QMdiSubWindow* ImageSubWindowOf(QWidget& widget) {
    // The walk starts at the widget itself, so an event on the frame of a subwindow finds that
    // subwindow too. Subwindows that hold no image window are passed over.
    for (QWidget* w = &widget; w != nullptr; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && imageWindowOf(sub))
            return sub;
    return nullptr;
}

} // namespace

QStyleOptionTitleBar TitleBarOption(const QMdiSubWindow& window) {
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window.windowFlags();
    option.titleBarState = static_cast<int>(window.windowState());
    // The flags and state are filled in first because the style receives the option when it is
    // asked for the height. The rectangle starts at (0, 0), so hit tests take points in the
    // window's own coordinates.
    const int height = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
    option.rect = QRect(0, 0, window.width(), height);
    return option;
}

THitCode FrameHitCode(const QMdiSubWindow& window, QPoint local) {
    const QStyleOptionTitleBar option = TitleBarOption(window);
    // Only the title bar gives a specific code. With a height of 24, rows 0 to 23 belong to it and
    // a point at y = 24 is already Other.
    if (!option.rect.contains(local))
        return THitCode::Other;
    switch (window.style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, local, &window)) {
    case QStyle::SC_TitleBarMinButton:
        return THitCode::Minimise;
    // The maximise and restore buttons both count as Maximise.
    case QStyle::SC_TitleBarMaxButton:
    case QStyle::SC_TitleBarNormalButton:
        return THitCode::Maximise;
    case QStyle::SC_TitleBarCloseButton:
        return THitCode::Close;
    case QStyle::SC_TitleBarSysMenu:
    case QStyle::SC_TitleBarContextHelpButton:
    case QStyle::SC_TitleBarShadeButton:
    case QStyle::SC_TitleBarUnshadeButton:
        return THitCode::Other;
    // Whatever part of the bar is no button, such as the title text, is the caption by which the
    // window is dragged.
    default:
        return THitCode::Caption;
    }
}

TExampleRecorder::TExampleRecorder(ShowHost& host, AppMessageHook& hook, QObject* parent)
    : QObject(parent), host_(host), hook_(hook), recorder_(host.Show()) {
    hook_.SetRecordingBranch(
        [this](QObject* receiver, QEvent* event) { return recordEvent(receiver, event); });
}

void TExampleRecorder::SetMaster(TMasterForm* master) {
    master_ = master;
}

// Continuing only sets the flag and leaves the show as it is. A new recording needs all image
// windows closed; if one stays open, the master is put back to stopped, a warning is shown and the
// existing show is not cleared.
void TExampleRecorder::StartRecording(bool continueRecording) {
    if (continueRecording) {
        recording_ = true;
        return;
    }
    if (!host_.CloseAll(true) || !host_.ImageWindows().isEmpty()) {
        if (master_)
            master_->btStopClick();
        host_.Messages().ShowWarning(
            host_.Texts().text(QStringLiteral("Common"), MasterTextCloseImageWindowsFirst));
        return;
    }
    TShowList& show = host_.Show();
    show.Clear();
    const LiveTargetGeometry geometry(host_);
    show.Header.ScreenWidth = geometry.ScreenSize().X;
    show.Header.ScreenHeight = geometry.ScreenSize().Y;
    show.Header.RefWidth = geometry.ReferenceWidth();
    show.Header.RefHeight = geometry.ReferenceHeight();
    const QMainWindow& main = host_.Window();
    show.Header.WindowState = main.isMaximized()   ? kShowWindowMaximised
                              : main.isMinimized() ? kShowWindowMinimised
                                                   : kShowWindowNormal;
    // The buffer writes straight into the show's StateSnapshot, so nothing has to be copied
    // afterwards.
    QBuffer snapshot(&show.StateSnapshot);
    snapshot.open(QIODevice::WriteOnly);
    host_.WriteStateSnapshot(snapshot);
    // Set last, after the header and the snapshot are complete.
    recording_ = true;
}

// Shared by the mouse events and the pop-up commands. The cursor is in screen coordinates, like
// the master's frame it is tested against.
bool TExampleRecorder::mayRecord(QPoint cursor) const {
    if (!recording_ || host_.Busy() || openDialogRuns_)
        return false;
    // Nothing done on the Example Master is part of the show.
    return !(master_ && master_->isVisible() && master_->frameGeometry().contains(cursor));
}

void TExampleRecorder::RecordClickOn(int target) {
    // The target is narrowed to one byte, so it has to lie between 0 and 255.
    if (recording_)
        recorder_.RecordClickOn(static_cast<uint8_t>(target));
}

void TExampleRecorder::RecordPopupCommand() {
    const QPoint cursor = QCursor::pos();
    if (!mayRecord(cursor))
        return;
    const LiveHitScene scene(host_, host_.ActiveImageWindow());
    recorder_.RecordPopupCommand(ToPoint(cursor), scene);
}

void TExampleRecorder::OpenFileStarts() {
    if (!recording_)
        return;
    recorder_.TrimForOpenFile();
    // From here until OpenFileEnds mayRecord refuses, which keeps the clicks in the file dialog
    // out of the show.
    openDialogRuns_ = true;
}

void TExampleRecorder::OpenFileEnds(const QString& chosen) {
    // Cleared even if recording has stopped meanwhile or the dialog was cancelled; otherwise
    // mayRecord would go on refusing in a later recording.
    openDialogRuns_ = false;
    if (recording_ && !chosen.isEmpty())
        recorder_.RecordOpenFile(chosen);
}

// Fills input and imageWindow for the caller, which may use them only after a true result. Cases
// are tried in order: menus, then window frames and the menu bar, then client areas.
bool TExampleRecorder::translate(QWidget& widget, const QMouseEvent& event, TRecordInput& input,
                                 QMdiSubWindow*& imageWindow) {
    const QEvent::Type type = event.type();
    const bool left = event.button() == Qt::LeftButton;
    // A move carries no button of its own, so it is let through before the buttons are checked;
    // presses and releases count for left and right only.
    if (type != QEvent::MouseMove && !left && event.button() != Qt::RightButton)
        return false;
    input.cursor = ToPoint(event.globalPosition().toPoint());
    // For a release, buttons() no longer contains the released button, so a left release reports
    // false here.
    input.leftButtonDown = event.buttons().testFlag(Qt::LeftButton);
    // Pop-up and drop-down menus report their commands themselves.
    if (qobject_cast<QMenu*>(widget.window()) != nullptr) {
        // The one menu event that counts is the right release that follows a right press made
        // outside the menu. It is reported with the window remembered at that press, since the
        // menu belongs to no image window.
        if (type != QEvent::MouseButtonRelease || left || !rightPressOpen_)
            return false;
        rightPressOpen_ = false;
        input.message = RButtonUp;
        input.onImageWindow = rightPressOnImage_;
        imageWindow = rightPressWindow_;
        return true;
    }
    // A new press outside a menu ends the wait for the earlier right release; a right press on a
    // client area starts it again below.
    if (type == QEvent::MouseButtonPress)
        rightPressOpen_ = false;
    const QMainWindow& main = host_.Window();
    imageWindow = ImageSubWindowOf(widget);
    const QMenuBar* bar = main.menuBar();
    const bool onMenuBar = &widget == bar || bar->isAncestorOf(&widget);
    const auto* view = imageWindow ? imageWindow->findChild<QAbstractScrollArea*>() : nullptr;
    // Only the viewport itself is the image; other widgets inside the subwindow, such as scroll
    // bars, are handled as frame.
    const bool onImage = view != nullptr && &widget == view->viewport();
    input.onImageWindow = imageWindow != nullptr;
    if (onMenuBar || (imageWindow != nullptr && !onImage)) {
        // The menu bar, an image window's frame and its scroll bars are the frames of windows:
        // their presses are non-client, their releases stay with the platform, except the
        // drop that ends a caption drag.
        input.onMainWindow = onMenuBar;
        // Only the frame itself is hit-tested; scroll bars and the menu bar keep the default hit
        // code.
        if (&widget == imageWindow)
            input.hitCode = FrameHitCode(
                *imageWindow, imageWindow->mapFromGlobal(event.globalPosition().toPoint()));
        if (type == QEvent::MouseButtonPress) {
            input.message = left ? NcLButtonDown : NcRButtonDown;
            return true;
        }
        if (type == QEvent::MouseButtonRelease && left && recorder_.WindowMovePending()) {
            input.message = NcMouseMove;
            return true;
        }
        if (type == QEvent::MouseButtonRelease && !left) {
            input.message = NcRButtonUp;
            return true;
        }
        return false;
    }
    input.onImageWindow = onImage;
    // Here the widget is either an image viewport or lies outside image windows, for example on a
    // tool bar or dialog.
    switch (type) {
    case QEvent::MouseButtonPress:
        input.message = left ? LButtonDown : RButtonDown;
        rightPressOpen_ = !left;
        rightPressOnImage_ = onImage;
        rightPressWindow_ = imageWindow;
        return true;
    case QEvent::MouseButtonRelease:
        input.message = left ? LButtonUp : RButtonUp;
        return true;
    default:
        input.message = MouseMove;
        return true;
    }
}

// Each test narrows the events further, and only one that passes them all reaches recorder_. The
// result is false on every path, so the user's action still takes effect.
bool TExampleRecorder::recordEvent(QObject* receiver, QEvent* event) {
    // A double click comes after its second press, which is recorded as a click of its own,
    // as the platform's double click ends up recorded: two clicks.
    const QEvent::Type type = event->type();
    if (!recording_ || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
                        type != QEvent::MouseMove))
        return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    // The application filter also sees events addressed to native window objects and events sent
    // by the program; only window-system input to a widget counts.
    if (widget == nullptr || !event->spontaneous() || hook_.IsPlayerInput(event))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // An event that its receiver ignored travels on to the parents: it counts once.
    if (event == lastEvent_ && mouse->timestamp() == lastTimestamp_ && type == lastType_)
        return false;
    lastEvent_ = event;
    lastTimestamp_ = mouse->timestamp();
    lastType_ = type;
    if (!mayRecord(mouse->globalPosition().toPoint()))
        return false;
    TRecordInput input;
    QMdiSubWindow* imageWindow = nullptr;
    if (!translate(*widget, *mouse, input, imageWindow))
        return false;
    // A click outside image windows, say on a tool bar, is judged against the active image window.
    const LiveHitScene scene(host_, imageWindow != nullptr ? imageWindowOf(imageWindow)
                                                           : host_.ActiveImageWindow());
    recorder_.Record(input, scene);
    return false;
}

} // namespace varnell
