#pragma once
// TExampleRecorder: records the user's work on the live main window into its show. It starts,
// pauses and stops recording for the Example Master, writes the header and the state snapshot
// when a recording starts, and as the recording branch of the application-wide hook turns the
// mouse events of the main window, its tool bars, menu bar, dialogs and image windows into the
// recorder's messages, with the hit test answered by the widgets on the screen. The command
// handlers that act without a mouse action the hook could see report to it.

#include "app/core/shows/show_hit_test.h"
#include "app/core/shows/show_recorder.h"

#include <QObject>
#include <QPointer>
#include <QStyleOptionTitleBar>

#include <functional>

class QEvent;
class QMdiSubWindow;
class QMouseEvent;
class QWidget;

namespace varnell {

class AppMessageHook;
class ShowHost;
class TMasterForm;

// The title bar of an image window as its style lays it out, and where on the window's frame
// a point (in the window's coordinates) lies.
QStyleOptionTitleBar TitleBarOption(const QMdiSubWindow& window);
THitCode FrameHitCode(const QMdiSubWindow& window, QPoint local);

class TExampleRecorder final : public QObject {
    Q_OBJECT
public:
    // Sets the hook's recording branch; the recorder lives as long as the host and the hook.
    TExampleRecorder(ShowHost& host, AppMessageHook& hook, QObject* parent = nullptr);

    // The master whose window is never recorded and whose Stop releases a refused start.
    void SetMaster(TMasterForm* master);

    // StartRecording: a new recording closes the image windows (asking about unsaved ones)
    // and begins a new show with the header and the state snapshot; a continued one goes on.
    void StartRecording(bool continueRecording);
    void PauseRecording(bool paused) { recording_ = !paused; }
    void StopRecording() { recording_ = false; }
    bool Recording() const { return recording_; }

    // Reports of the command handlers, each recorded only while recording.
    // An operation menu item (targets 59..65) ran.
    void RecordClickOn(int target);
    // A pop-up menu command, copy, paste or a collection command ran, at the cursor.
    void RecordPopupCommand();
    // File > Open: before its dialog, and the file the dialog returned (none: cancelled). The
    // dialog itself is not recorded, since playback opens the file directly.
    void OpenFileStarts();
    void OpenFileEnds(const QString& chosen);

private:
    // The hook's branch: never consumes an event.
    bool recordEvent(QObject* receiver, QEvent* event);
    bool mayRecord(QPoint cursor) const;
    // The recorder's message for a mouse event on a widget; false when it records nothing.
    bool translate(QWidget& widget, const QMouseEvent& event, TRecordInput& input,
                   QMdiSubWindow*& imageWindow);

    ShowHost& host_;
    AppMessageHook& hook_;
    TShowRecorder recorder_;
    QPointer<TMasterForm> master_;
    bool recording_ = false;
    bool openDialogRuns_ = false;
    // The last press went to a window frame or the menu bar, whose release the platform keeps
    // to itself (a caption drag ends in the drop instead).
    bool framePress_ = false;
    // A right press opened a context menu here, where the platform opens it after the
    // release: the release that goes to the menu is the press's, on the press's window.
    bool rightPressOpen_ = false;
    bool rightPressOnImage_ = false;
    QPointer<QMdiSubWindow> rightPressWindow_;
    // The last event seen, so that one event travelling up to its parents counts once.
    const QEvent* lastEvent_ = nullptr;
    quint64 lastTimestamp_ = 0;
    int lastType_ = 0;
};

} // namespace varnell
