/*
 * Plays a recorded show on the live main window as a small state machine driven by two timers.
 * PlayShow prepares the window and starts the click timer; each of its ticks executes the command
 * at playIndex_ and steps on. A movement hands control to the move timer, which goes one step per
 * tick and restarts the click timer on arrival. The playing_ flag gates both timers and the input
 * guard, so clearing it freezes a show in place. StopPlay and BreakToMaster end it through
 * endTimers, which also releases buttons still held.
 */
#include "show_player.h"

#include "app/core/shows/delay.h"
#include "app/core/shows/show_list.h"
#include "app/core/shows/show_playback.h"
#include "app/core/shows/show_targets.h"
#include "app/core/texts/format_text.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/image_window/image_window_seam.h"
#include "app_message_hook.h"
#include "break_example_form.h"
#include "note_window.h"
#include "play_show_dlg.h"
#include "select_language_form.h"
#include "show_host.h"
#include "target_geometry.h"
#include "target_lookup.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>

namespace varnell {

namespace {

// The one-command timer ticks at once again; the cursor timer at MoveInterval.
constexpr int kClickInterval = 1;

QString Common(const ShowHost& host, int position) {
    return host.Texts().text(QString::fromLatin1(CommonText::kSection), position);
}

// Where the image windows' positions are counted from, on the screen.
QPoint ClientOrigin(ShowHost& host) {
    // A subwindow's position counts from the viewport of the MDI area, so that is the origin
    // there; any other central widget is its own origin, and without one the result is (0, 0).
    const auto* area = qobject_cast<QMdiArea*>(host.Window().centralWidget());
    const QWidget* client = area != nullptr ? area->viewport() : host.Window().centralWidget();
    return client != nullptr ? client->mapToGlobal(QPoint(0, 0)) : QPoint();
}

} // namespace

TShowPlayer::TShowPlayer(ShowHost& host, AppMessageHook& hook, QObject* parent)
    : QObject(parent), host_(host), hook_(hook), note_(std::make_unique<TNoteWindow>()),
      timeScale_(ShowTimeScale(qgetenv("VARNELL_SHOW_TIME_SCALE"))),
      delay_([](int milliseconds) { Delay(milliseconds); }) {
    for (QTimer* timer : {&timerClick_, &timerMove_}) {
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(kClickInterval);
    }
    timerClick_.setObjectName(QStringLiteral("TimerClick"));
    timerMove_.setObjectName(QStringLiteral("TimerMove"));
    connect(&timerClick_, &QTimer::timeout, this, &TShowPlayer::TimerClickTimer);
    connect(&timerMove_, &QTimer::timeout, this, &TShowPlayer::TimerMoveTimer);
    // The dialog gets a reference to this player, so it is made in the body, when the members it
    // may ask for are initialised.
    dialog_ = std::make_unique<TPlayShowDlg>(host_, *this, &host_.Window());
    hook_.SetPlaybackBranch(
        [this](QObject* receiver, QEvent* event) { return guardInput(receiver, event); });
}

TShowPlayer::~TShowPlayer() {
    // The branch captures this; left in place, the hook would call into a destroyed player.
    hook_.SetPlaybackBranch({});
}

// Without a change nothing happens, so the second call with false after Escape (first in
// handleKey, then in StopPlay) emits no second signal. The flag is set before the signal, so
// receivers already see the new state in Playing().
void TShowPlayer::setPlaying(bool playing) {
    if (playing_ == playing)
        return;
    playing_ = playing;
    revealMenus(playing);
    emit playingChanged(playing);
}

// Shows the hidden menu bar items that the show's mouse commands aim at, as a hidden item offers
// nothing to click. Only those hidden before are remembered, so the end of playback hides exactly
// these again and leaves the others visible. The QPointers turn null if an action is deleted
// meanwhile.
void TShowPlayer::revealMenus(bool playing) {
    if (!playing) {
        for (const QPointer<QAction>& menu : revealedMenus_)
            if (menu)
                menu->setVisible(false);
        revealedMenus_.clear();
        return;
    }
    const TShowList& show = host_.Show();
    for (int i = 0; i < show.Count(); ++i)
        if (const auto* m = dynamic_cast<const TShowCmdMouse*>(show.Items(i)))
            if (TargetPlace(m->Target) == TTargetPlace::MenuBarItem)
                if (QAction* menu = FindTargetAction(host_.Window(), m->Target);
                    menu != nullptr && !menu->isVisible()) {
                    menu->setVisible(true);
                    revealedMenus_.append(menu);
                }
}

bool TShowPlayer::PlayShow(TShowStarter starter) {
    TShowList& show = host_.Show();
    QMainWindow& main = host_.Window();
    if (show.HasSeveralLanguages()) {
        TSelectLanguageForm choice(show, host_.Texts(), &main);
        // A cancelled choice and an accepted one without a selected line both abandon the start,
        // so -1 never reaches the show.
        if (host_.Seam().runModal(choice) != QDialog::Accepted || choice.Selected() < 0)
            return false;
        show.SetCurrentLanguage(choice.Selected());
    }
    if (!main.isMaximized()) {
        if (!host_.Messages().AskYesNo(Common(host_, CommonText::MaximiseForExample)))
            return false;
        switch (show.Header.WindowState) {
        case kShowWindowMinimised:
            main.showMinimized();
            break;
        case kShowWindowMaximised:
            main.showMaximized();
            break;
        default:
            main.showNormal();
            break;
        }
    }
    // The buffer reads straight from the show's snapshot bytes without copying them; a show
    // without a snapshot keeps the program's present state.
    if (!show.StateSnapshot.isEmpty()) {
        QBuffer snapshot(&show.StateSnapshot);
        snapshot.open(QIODevice::ReadOnly);
        host_.ReadStateSnapshot(snapshot);
    }
    host_.CloseAll(false);
    const QString name = show.FileName().isEmpty() ? QStringLiteral("Untitled")
                                                   : QFileInfo(show.FileName()).fileName();
    main.setWindowTitle(host_.BaseCaption() +
                        FormatText(Common(host_, CommonText::ExampleCaption), {name}));
    startedFromMainWindow_ = starter == TShowStarter::MainWindow;
    // Position and held buttons are reset before playing_ is set, so nothing is left over from a
    // show that was broken off.
    playIndex_ = 0;
    held_ = Qt::NoButton;
    setPlaying(true);
    timerClick_.start();
    return true;
}

// A false result only skips a tick. The timers keep running, so the show goes on by itself once
// the image operation is over or the application is active again.
bool TShowPlayer::mayRun() const {
    return playing_ && !host_.Busy() &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void TShowPlayer::TimerClickTimer() {
    if (!mayRun())
        return;
    // Stopped before the command runs, because a command may enter an event loop of its own, where
    // another tick would start the next command too early.
    timerClick_.stop();
    // The end is noticed one tick after the last command, so a final movement is completed first.
    // A show of 3 commands runs 0, 1 and 2, and the fourth tick finds 3 >= 3; an empty show ends
    // at its first tick.
    if (playIndex_ >= host_.Show().Count()) {
        StopPlay(false, false);
        return;
    }
    const bool waitForMove = !execute(playIndex_);
    ++playIndex_;
    // The timer stays off in two cases: a movement will restart it on arrival, or the command has
    // stopped the show.
    if (!waitForMove && playing_)
        timerClick_.start();
}

bool TShowPlayer::execute(int index) {
    TShowList& show = host_.Show();
    const TShowCmd* command = show.Items(index);
    if (command == nullptr)
        return true;
    switch (command->Kind()) {
    case TShowCmdKind::Mouse:
        return executeMouse(index, static_cast<const TShowCmdMouse&>(*command));
    case TShowCmdKind::Note:
        showNote(index);
        break;
    case TShowCmdKind::Delay:
        Wait(static_cast<const TShowCmdDelay&>(*command).Milliseconds);
        break;
    case TShowCmdKind::OpenFile:
        // The open routine says why a file cannot be opened.
        if (!host_.OpenImageFile(static_cast<const TShowCmdOpenFile&>(*command).Path))
            StopPlay(true, false);
        break;
    }
    return true;
}

bool TShowPlayer::executeMouse(int index, const TShowCmdMouse& command) {
    using E = TShowMouseEvent;
    // Targets without a position are left out, as the recorder never makes them.
    if (TargetPlace(command.Target) == TTargetPlace::None)
        return true;
    // The recorded part of the image is scrolled into view before the screen point is asked for,
    // as the point can depend on what the window shows. If that window no longer exists, the step
    // is left out.
    if (const std::optional<TVisibleRect> view = RectToShowBefore(host_.Show(), index))
        if (ImageWindow* window = ImageWindowById(host_, view->WindowId))
            window->makeRectVisible(view->Rect);
    const std::optional<QPoint> p = GetTargetScreenPos(index);
    if (!p) {
        cannotGoOn(index);
        return true;
    }
    // The two animated commands only set up the movement and return false; all others go on to the
    // button steps below and finish within this tick.
    switch (static_cast<E>(command.Event)) {
    case E::MouseMove:
        StartMouseMove(*p);
        return false;
    case E::MoveWindow:
        MoveWindowTo(*p);
        return false;
    default:
        break;
    }
    // The move is posted ahead of the buttons, so the window under the point learns of the cursor
    // before it gets a press.
    placeCursor(*p);
    for (const TButtonStep& step : ButtonTransitions(command.Event)) {
        const Qt::MouseButton button =
            step.Button == TShowButton::Left ? Qt::LeftButton : Qt::RightButton;
        switch (step.Transition) {
        case TButtonTransition::Down:
            send(*p, QEvent::MouseButtonPress, button);
            break;
        case TButtonTransition::SecondDown:
            // Qt delivers the second press of a double click, then the double click.
            send(*p, QEvent::MouseButtonPress, button);
            send(*p, QEvent::MouseButtonDblClick, button);
            break;
        case TButtonTransition::Up:
            send(*p, QEvent::MouseButtonRelease, button);
            break;
        }
    }
    return true;
}

void TShowPlayer::placeCursor(QPoint global) {
    cursor_ = global;
    QCursor::setPos(host_.Window().screen(), global);
    send(global, QEvent::MouseMove, Qt::NoButton);
}

void TShowPlayer::send(QPoint global, int type, Qt::MouseButton button) {
    // held_ is updated before the event is built, as Qt expects: a press lists its own button
    // among those held, a release no longer does. Moves in between carry the same set, which makes
    // them a drag.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held_ |= button;
    else if (type == QEvent::MouseButtonRelease)
        held_ &= ~Qt::MouseButtons(button);
    // An open popup takes every mouse event, as it does the user's; otherwise the window at
    // the point, a modal dialog included.
    QWidget* top = QApplication::activePopupWidget();
    if (top == nullptr)
        top = QApplication::topLevelAt(global);
    QWindow* window = top != nullptr ? top->windowHandle() : nullptr;
    if (window == nullptr)
        return;
    // The point is in window coordinates, because the event goes to the QWindow and Qt finds the
    // widget inside it.
    const QPointF local = window->mapFromGlobal(QPointF(global));
    // Posted, so that a click that opens a modal dialog does not stop the player: its timers
    // run on in the dialog's event loop.
    QCoreApplication::postEvent(window, new QMouseEvent(static_cast<QEvent::Type>(type), local,
                                                        local, QPointF(global), button, held_,
                                                        Qt::NoModifier, hook_.PlayerDevice()));
}

void TShowPlayer::cannotGoOn(int index) {
    // Playback ends before the message appears, so the input guard lets the user answer it. The
    // command is named counting from 1: index 4 is reported as 5.
    StopPlay(true, false);
    const TShowCmdMouse* command = MouseCommandAt(host_.Show(), index);
    const QString what = QStringLiteral("%1 %2 %3")
                             .arg(index + 1)
                             .arg(MouseEventName(command->Event), TargetName(command->Target));
    host_.Messages().ShowError(FormatText(Common(host_, CommonText::ExampleCannotGoOn), {what}));
}

void TShowPlayer::showNote(int index) {
    const TNoteItem item = host_.Show().GetNote(host_.Show().Items(index));
    note_->ShowNote(item.Text, QCursor::pos());
    Wait(item.DisplayTime);
    note_->hide();
}

void TShowPlayer::Wait(int milliseconds) {
    delay_(ScaledWait(milliseconds, timeScale_));
}

std::optional<QPoint> TShowPlayer::GetTargetScreenPos(int index) const {
    // The qualifier is needed: the member of the same name hides the free function.
    return varnell::GetTargetScreenPos(host_, index);
}

void TShowPlayer::StartMouseMove(QPoint target) {
    timerClick_.stop();
    moveTarget_ = target;
    movingWindow_ = false;
    // Starts from where the cursor really is, since the user's mouse may have shifted it since the
    // last step. The interval is fixed here for the whole movement, while TimerMoveTimer asks for
    // the speed at every step.
    cursor_ = QCursor::pos(host_.Window().screen());
    timerMove_.setInterval(MoveInterval(host_.ShowSpeed()));
    timerMove_.start();
}

void TShowPlayer::MoveWindowTo(QPoint target) {
    ImageWindow* window = host_.ActiveImageWindow();
    // Without a window to drag the command is passed over. The caller still gets false and leaves
    // the click timer off, so it must be started here or the show would stand still.
    if (window == nullptr) {
        timerClick_.start();
        return;
    }
    timerClick_.stop();
    moveTarget_ = target;
    QMdiSubWindow* sub = window->subWindow();
    sub->raise();
    cursor_ = QCursor::pos(host_.Window().screen());
    // The grip of the cursor on the window stays constant during the drag. With the cursor at
    // (500, 300), the origin at (100, 80) and the window at (350, 200) it is (50, 20); a cursor at
    // (520, 310) then moves the window to (370, 210).
    grabOffset_ = cursor_ - ClientOrigin(host_) - sub->pos();
    movingWindow_ = true;
    timerMove_.start();
}

void TShowPlayer::TimerMoveTimer() {
    if (!mayRun())
        return;
    timerMove_.stop();
    // Arrival is tested before a step, so a movement whose target is the present cursor position
    // ends at once, without sending a move.
    if (cursor_ == moveTarget_) {
        timerClick_.start();
        return;
    }
    const TIntPoint next = NextCursorStep({cursor_.x(), cursor_.y()},
                                          {moveTarget_.x(), moveTarget_.y()}, host_.ShowSpeed());
    placeCursor(QPoint(next.X, next.Y));
    if (movingWindow_)
        if (ImageWindow* window = host_.ActiveImageWindow())
            window->subWindow()->move(cursor_ - grabOffset_ - ClientOrigin(host_));
    timerMove_.start();
}

void TShowPlayer::endTimers() {
    timerClick_.stop();
    timerMove_.stop();
    note_->hide();
    // A show broken off in a drag lets go of its buttons.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
        if (held_.testFlag(button))
            send(cursor_, QEvent::MouseButtonRelease, button);
    host_.Window().setWindowTitle(host_.BaseCaption());
}

// With ask, playing_ is off while the question is open: the user can use the dialog, and the
// timers tick without effect. An accepted answer just sets it again, and the show resumes at the
// same command or cursor step, as neither the position nor the timers were touched.
void TShowPlayer::StopPlay(bool interrupted, bool ask) {
    setPlaying(false);
    if (ask) {
        TBreakExampleForm question(host_.Texts(), &host_.Window());
        if (host_.Seam().runModal(question) == QDialog::Accepted) {
            setPlaying(true);
            return;
        }
    }
    endTimers();
    dialog_->PlayFinished(interrupted);
    emit playFinished(interrupted);
    if (!interrupted && startedFromMainWindow_) {
        const MessageRequest request{MessageKind::Information, QString::fromLatin1(kProductName),
                                     Common(host_, CommonText::ExampleFinished),
                                     MessageButtons::Ok};
        host_.Seam().message(&host_.Window(), request);
    }
}

void TShowPlayer::BreakToMaster() {
    setPlaying(false);
    endTimers();
    dialog_->PlayFinished(true);
    // playIndex_ already points past the command that was begun, so one is taken off: broken off
    // during command 4 it stands at 5, and 4 is sent. Before the first command the result is -1.
    // playFinished is not emitted on this path.
    emit playBroken(playIndex_ - 1);
}

bool TShowPlayer::PlayExampleFile(const QString& name) {
    if (!host_.ImageWindows().isEmpty()) {
        if (!host_.Messages().AskYesNo(Common(host_, CommonText::ExampleClosesWindows)))
            return false;
        host_.CloseAll(false);
    }
    const QString path = ExampleFilePath(host_.ProgramFolder(), name);
    const QFileInfo file(path);
    if (!file.exists()) {
        host_.Messages().ShowWarning(
            FormatText(Common(host_, CommonText::ExampleNotFound),
                       {file.fileName(), QDir::toNativeSeparators(file.absolutePath())}));
        return false;
    }
    TShowList& show = host_.Show();
    if (!show.LoadFromFile(path)) {
        host_.Messages().ShowError(
            FormatText(Common(host_, CommonText::ExampleCannotBeLoaded), {path}));
        return false;
    }
    // The language question offers the program's own language first.
    const QStringList& languages = show.Languages();
    // The match ignores case and only sets the line that PlayShow's language form will preselect.
    // With German and English in the show, a program language of "english" gives 1; without a
    // match the show's current language stays.
    for (int i = 0; i < languages.size(); ++i)
        if (languages[i].compare(host_.LanguageName(), Qt::CaseInsensitive) == 0)
            show.SetCurrentLanguage(i);
    return PlayShow(TShowStarter::MainWindow);
}

// Returns true to keep an event from its receiver. The player's own mouse events pass here too and
// are told apart by their device; when nothing plays, everything passes.
bool TShowPlayer::guardInput(QObject*, QEvent* event) {
    if (!playing_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        if (hook_.IsPlayerInput(event))
            return false;
        QApplication::beep();
        return true;
    case QEvent::MouseMove:
        // The cursor the player moves makes moves of its own; the player's moves stand for
        // them, so that a drag sees its button held all the way.
        return !hook_.IsPlayerInput(event);
    case QEvent::ShortcutOverride:
        // No shortcut of the program runs during a show: the key comes as a key press.
        event->accept();
        return true;
    case QEvent::KeyPress:
        handleKey(static_cast<const QKeyEvent&>(*event));
        return true;
    case QEvent::KeyRelease:
        return true;
    default:
        break;
    }
    return false;
}

void TShowPlayer::handleKey(const QKeyEvent& key) {
    const auto speed = [this](int delta) {
        if (const std::optional<int> changed = ChangedSpeed(host_.ShowSpeed(), delta))
            host_.SetShowSpeed(*changed);
        else
            QApplication::beep();
    };
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    switch (key.key()) {
    case Qt::Key_Escape:
        // The question comes once the key has been handled.
        setPlaying(false);
        QTimer::singleShot(0, this, [this] { StopPlay(true, true); });
        break;
    case Qt::Key_Pause:
    // Windows reports Ctrl+Break as Cancel, not as Pause, so both keys are accepted, and only with
    // Ctrl.
    case Qt::Key_Cancel:
        if (control) {
            setPlaying(false);
            QTimer::singleShot(0, this, &TShowPlayer::BreakToMaster);
        } else {
            QApplication::beep();
        }
        break;
    case Qt::Key_PageUp:
        speed(+1);
        break;
    case Qt::Key_PageDown:
        speed(-1);
        break;
    default:
        QApplication::beep();
        break;
    }
}

} // namespace varnell
