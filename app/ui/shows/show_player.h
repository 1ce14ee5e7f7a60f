#pragma once
// TShowPlayer: plays the main window's show on the live main window. Two 1 ms timers drive it:
// TimerClick runs one command per tick, TimerMove one step of an animated cursor movement.
// Mouse commands move the real cursor and deliver mouse events from the hook's player device
// to the window under the point; notes appear in the note window beside the cursor. While a
// show plays, the hook's playback branch keeps the user's clicks and keys out of it.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QKeyEvent;

namespace varnell {

class AppMessageHook;
class ShowHost;
class TNoteWindow;
class TPlayShowDlg;
class TShowCmdMouse;

// Who started a show: the main window itself (Examples menu, Techniques dialog: the end of the
// show is announced) or a dialog (the play dialog, the Example Master).
enum class TShowStarter { MainWindow, Dialog };

class TShowPlayer final : public QObject {
    Q_OBJECT
public:
    // Sets the hook's playback branch; the player lives as long as the host and the hook.
    TShowPlayer(ShowHost& host, AppMessageHook& hook, QObject* parent = nullptr);
    ~TShowPlayer() override;

    // Starts the loaded show: language, window state, state snapshot, no image windows, the
    // caption. False when the user abandoned the start.
    bool PlayShow(TShowStarter starter);
    // Ends playback; with ask the break dialog may let it go on instead.
    void StopPlay(bool interrupted, bool ask);
    // Ends playback and hands the position to the Example Master (Ctrl+Break).
    void BreakToMaster();
    // Plays a built-in example of the "Images" folder by its name without extension.
    bool PlayExampleFile(const QString& name);

    // The screen point of a mouse command of the show, none when it has none now.
    std::optional<QPoint> GetTargetScreenPos(int index) const;
    // Begins an animated cursor movement to the point; with a window it drags the active
    // image window along.
    void StartMouseMove(QPoint target);
    void MoveWindowTo(QPoint target);

    bool Playing() const { return playing_; }
    int PlayIndex() const { return playIndex_; }
    const TNoteWindow& NoteWindow() const { return *note_; }

    // The factor of every wait of a show (notes, delays); 1 unless VARNELL_SHOW_TIME_SCALE says
    // otherwise.
    double TimeScale() const { return timeScale_; }
    // A wait of the show: the time scaled by TimeScale, blocking, handling no input.
    void Wait(int milliseconds);
    // The blocking wait of notes and delays (Delay); tests look at the screen from inside it.
    void SetDelayFunction(std::function<void(int milliseconds)> delay) {
        delay_ = std::move(delay);
    }

    // The play dialog (mnShowPlayerClick shows it).
    TPlayShowDlg& PlayDialog() { return *dialog_; }

signals:
    void playingChanged(bool playing);
    // Playback ended (the Example Master shows itself again).
    void playFinished(bool interrupted);
    // Ctrl+Break at the command of that index: the Example Master takes over from there.
    // Without a receiver, Ctrl+Break only ends playback.
    void playBroken(int commandIndex);

private:
    void TimerClickTimer();
    void TimerMoveTimer();
    bool mayRun() const;
    // Runs one command; false when the player waits for a cursor movement to end.
    bool execute(int index);
    bool executeMouse(int index, const TShowCmdMouse& command);
    void showNote(int index);
    // Delivers a button transition or a move from the player's device at the point.
    void send(QPoint global, int type, Qt::MouseButton button);
    void placeCursor(QPoint global);
    void cannotGoOn(int index);
    void setPlaying(bool playing);
    void endTimers();
    // The hook's playback branch.
    bool guardInput(QObject* receiver, QEvent* event);
    void handleKey(const QKeyEvent& key);

    ShowHost& host_;
    AppMessageHook& hook_;
    QTimer timerClick_;
    QTimer timerMove_;
    int playIndex_ = 0;
    QPoint moveTarget_;
    bool playing_ = false;
    QPoint grabOffset_;
    bool movingWindow_ = false;
    bool startedFromMainWindow_ = false;
    Qt::MouseButtons held_;
    std::unique_ptr<TNoteWindow> note_;
    std::unique_ptr<TPlayShowDlg> dialog_;
    QPoint cursor_; // where the player put the cursor last
    double timeScale_ = 1.0;
    std::function<void(int)> delay_;
};

} // namespace varnell
