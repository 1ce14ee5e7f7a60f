/*
 * Appends commands to a show as mouse messages arrive. Record first drops movements of no
 * interest, then hit-tests the point, turns the hit into a command with Template and stores it
 * through add once for each event needed. What happens next depends on two pieces of state: the
 * last command of the show, which tells whether a press is still open, and windowMovePending_,
 * which marks a caption drag awaiting its drop. The other public methods append or trim commands
 * without going through Record.
 */
#include "show_recorder.h"

#include "show_list.h"

namespace varnell {

namespace {

using enum TRecordMessage;

// The show event of a button message.
TShowMouseEvent EventOf(TRecordMessage message) {
    switch (message) {
    case LButtonDown:
    case NcLButtonDown:
        return TShowMouseEvent::LButtonDown;
    case LButtonUp:
    case NcLButtonUp:
        return TShowMouseEvent::LButtonUp;
    case LButtonDblClk:
    case NcLButtonDblClk:
        return TShowMouseEvent::LButtonDblClk;
    case RButtonDown:
    case NcRButtonDown:
        return TShowMouseEvent::RButtonDown;
    case RButtonUp:
    case NcRButtonUp:
        return TShowMouseEvent::RButtonUp;
    case RButtonDblClk:
    case NcRButtonDblClk:
        return TShowMouseEvent::RButtonDblClk;
    default:
        return TShowMouseEvent::MouseMove;
    }
}

uint8_t Code(TShowMouseEvent event) {
    return static_cast<uint8_t>(event);
}

TShowCmdMouse* LastMouse(const TShowList& show) {
    // Null when the show ends in something other than a mouse command, such as a delay. The
    // pointer is not const because Record changes the event of a stored press in place.
    return dynamic_cast<TShowCmdMouse*>(show.Last());
}

// The command the action makes before its event is set: the target and point of the hit.
TShowCmdMouse Template(const THitResult& hit, const THitScene& scene) {
    TShowCmdMouse command;
    command.Target = hit.target;
    command.X = hit.point.X;
    command.Y = hit.point.Y;
    command.WindowId = scene.ImageWindowId();
    command.ScaleX = hit.scaleX;
    command.ScaleY = hit.scaleY;
    return command;
}

} // namespace

// The command is taken by value, so callers can store the same template several times with
// different events.
void TShowRecorder::add(TShowCmdMouse command, TShowMouseEvent event) {
    command.Event = Code(event);
    show_.AddMouse(command);
}

void TShowRecorder::delay() {
    show_.AddDelay(RecordClickDelay);
}

void TShowRecorder::Record(const TRecordInput& input, const THitScene& scene) {
    const TRecordMessage message = input.message;
    // Most movements record nothing; they are let go before the hit test.
    if (message == MouseMove) {
        const TShowCmdMouse* last = LastMouse(show_);
        // Only a left press at the very end of the show, with the button now up, lets a movement
        // through. The delay added afterwards makes the next movements stop here again.
        if (!last || last->Event != Code(TShowMouseEvent::LButtonDown) || input.leftButtonDown)
            return;
    }
    if (message == NcMouseMove && !windowMovePending_)
        return;
    // The application's messages and the drop of a caption drag count from the main window.
    const bool fixedOnFrame = message == AppLeftClick || message == AppRightClick ||
                              message == AppMove || message == NcMouseMove;
    const TShowCmdMouse t =
        Template(HitTest(scene, input, fixedOnFrame ? snTopLeft : snNone, show_), scene);
    const TShowMouseEvent e = EventOf(message);
    switch (message) {
    case LButtonDown:
    case LButtonDblClk:
    case RButtonDown:
    case RButtonDblClk:
    case NcLButtonDblClk:
    case NcRButtonDown:
    case NcRButtonDblClk:
        add(t, TShowMouseEvent::MouseMove);
        add(t, e);
        break;
    case LButtonUp:
    case RButtonUp:
    case NcLButtonUp:
    case NcRButtonUp:
        // A release at the point of the last command turns that command into a click: move and
        // press at (10, 10) followed by a release there leave move, click. A delay at the end of
        // the show gives null and takes the other branch.
        if (TShowCmdMouse* last = LastMouse(show_); last && last->X == t.X && last->Y == t.Y) {
            const bool left = e == TShowMouseEvent::LButtonUp;
            last->Event =
                Code(left ? TShowMouseEvent::LButtonClick : TShowMouseEvent::RButtonClick);
            // A right click in the client area gets no pause, so the next recorded command follows
            // it directly.
            if (message != RButtonUp)
                delay();
        } else {
            // After an earlier move and press this completes the group move, press, move, release
            // that RectToShowBefore looks for.
            add(t, TShowMouseEvent::MouseMove);
            add(t, e);
            delay();
        }
        break;
    case MouseMove:
        // A press whose release went to another program is completed by the next movement.
        add(t, TShowMouseEvent::MouseMove);
        add(t, TShowMouseEvent::LButtonUp);
        delay();
        break;
    case NcLButtonDown:
        if (input.onMainWindow) {
            add(t, TShowMouseEvent::MouseMove);
            add(t, e);
            delay();
        } else if (input.hitCode == THitCode::Caption) {
            // Only the movement to the caption is stored; the flag lets the next NcMouseMove past
            // the check at the top, where it is recorded as the drop.
            add(t, TShowMouseEvent::MouseMove);
            windowMovePending_ = true;
        } else if (input.hitCode == THitCode::Minimise || input.hitCode == THitCode::Maximise ||
                   input.hitCode == THitCode::Close) {
            // The frame buttons are stored as a whole click at the press, without waiting for a
            // release.
            add(t, TShowMouseEvent::MouseMove);
            add(t, TShowMouseEvent::LButtonClick);
            delay();
        }
        break;
    case NcMouseMove:
        // The drop of a caption drag, relative to the main window's top-left corner.
        windowMovePending_ = false;
        add(t, TShowMouseEvent::MoveWindow);
        break;
    case AppLeftClick:
    case AppRightClick:
        add(t, TShowMouseEvent::MouseMove);
        add(t, message == AppLeftClick ? TShowMouseEvent::LButtonClick
                                       : TShowMouseEvent::RButtonClick);
        delay();
        break;
    case AppMove:
        add(t, TShowMouseEvent::MouseMove);
        break;
    case PopupCommand:
        // The template t is not used here, since the pop-up command needs its own hit test with
        // snRelative.
        RecordPopupCommand(input.cursor, scene);
        break;
    }
}

void TShowRecorder::RecordPopupCommand(TIntPoint cursor, const THitScene& scene) {
    TRecordInput input;
    input.message = PopupCommand;
    input.cursor = cursor;
    const TShowCmdMouse t = Template(HitTest(scene, input, snRelative, show_), scene);
    // Both commands carry the same relative offset, yet they play at one point, because
    // RelativeBase skips relative commands and delays. With a base at (300, 200) and an offset of
    // (20, 40), move and click both land on (320, 240).
    add(t, TShowMouseEvent::MouseMove);
    delay();
    add(t, TShowMouseEvent::LButtonClick);
    delay();
}

void TShowRecorder::RecordClickOn(uint8_t target) {
    TShowCmdMouse t;
    // X and Y are not set here: for menu targets playback takes the centre of the item and ignores
    // them.
    t.Target = target;
    t.WindowId = 0;
    add(t, TShowMouseEvent::MouseMove);
    delay();
    add(t, TShowMouseEvent::LButtonClick);
    delay();
}

void TShowRecorder::TrimForOpenFile() {
    // The search runs backwards to find the latest left press or click, accepting both since a
    // press becomes a click only on a matching release. Move, click, delay is cut back to move;
    // without a match the show stays as it is.
    for (int i = show_.Count() - 1; i >= 0; --i) {
        const auto* mouse = dynamic_cast<const TShowCmdMouse*>(show_.Items(i));
        if (mouse != nullptr && (mouse->Event == Code(TShowMouseEvent::LButtonDown) ||
                                 mouse->Event == Code(TShowMouseEvent::LButtonClick))) {
            show_.DeleteFrom(i);
            return;
        }
    }
}

void TShowRecorder::RecordOpenFile(const QString& path) {
    show_.AddOpenFile(path);
}

} // namespace varnell
