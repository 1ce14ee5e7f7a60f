/*
 * Works out where a show's cursor goes, how it gets there and which buttons move, keeping no state
 * between calls. TargetScreenPos has the private Position scale a command's offsets and add them
 * to the place that TargetPlace names, then clamps the result to the screen. That point can serve
 * as the target of NextCursorStep, repeated until the cursor reaches it, while ButtonTransitions
 * spells out the event to play there. A relative command is resolved through an earlier one, so
 * its position depends on the order of the list.
 */
#include "show_playback.h"

#include "show_list.h"
#include "show_targets.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace varnell {

namespace {

TIntPoint Centre(const TIntRect& r) {
    return {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
}

TIntPoint Clamped(TIntPoint p, TIntPoint screen) {
    // Right and bottom are exclusive, so the last pixel is size - 1. The inner max stops the upper
    // bound from falling below 0 for an empty screen, which std::clamp does not allow.
    return {std::clamp(p.X, 0, std::max(screen.X - 1, 0)),
            std::clamp(p.Y, 0, std::max(screen.Y - 1, 0))};
}

bool IsEvent(const TShowCmdMouse* command, std::initializer_list<TShowMouseEvent> events) {
    if (command == nullptr)
        return false;
    return std::any_of(events.begin(), events.end(), [command](TShowMouseEvent e) {
        return command->Event == static_cast<uint8_t>(e);
    });
}

// The unclamped position of a command, its offsets already scaled.
std::optional<TIntPoint> Position(const TShowList& show, int index,
                                  const TTargetGeometry& geometry) {
    const TShowCmdMouse* command = MouseCommandAt(show, index);
    if (command == nullptr)
        return std::nullopt;
    int32_t x = command->X;
    int32_t y = command->Y;
    if (command->ScaleX != 0)
        x = ScaledCoordinate(x, geometry.ReferenceWidth(), show.Header.RefWidth);
    if (command->ScaleY != 0)
        y = ScaledCoordinate(y, geometry.ReferenceHeight(), show.Header.RefHeight);
    const int target = command->Target;
    switch (TargetPlace(target)) {
    case TTargetPlace::MainFrame: {
        const TIntRect f = geometry.MainFrame();
        return TIntPoint{f.Left + x, target == snTopLeft ? f.Top + y : f.Bottom + y};
    }
    case TTargetPlace::ActiveDialog: {
        const std::optional<TIntRect> dialog = geometry.ActiveDialogFrame();
        if (!dialog)
            return std::nullopt;
        return TIntPoint{dialog->Left + x, dialog->Top + y};
    }
    case TTargetPlace::Image:
        return geometry.ImageToScreen(command->WindowId, {x, y});
    case TTargetPlace::Relative: {
        const int previous = RelativeBase(show, index);
        if (previous < 0)
            return std::nullopt;
        // The recursion ends because RelativeBase returns a smaller index each time; a relative
        // command at index 0 gets a negative base and so no position.
        const std::optional<TIntPoint> base = Position(show, previous, geometry);
        if (!base)
            return std::nullopt;
        // The base is clamped before the offset is added, so the offset counts from a point the
        // cursor can reach: on a screen 800 wide a base x of 850 becomes 799, and an offset of -10
        // gives 789.
        const TIntPoint clamped = Clamped(*base, geometry.ScreenSize());
        return TIntPoint{clamped.X + x, clamped.Y + y};
    }
    case TTargetPlace::ImageFrame: {
        // The window's own position inside the client area, as the recorder takes it.
        const std::optional<TIntRect> w = geometry.ImageWindowRect(command->WindowId);
        if (!w)
            return std::nullopt;
        const int32_t width = w->Right - w->Left;
        if (target == snChildTopLeft) {
            // An x beyond the window's present width falls back to the middle: at width 200, 250
            // becomes 100, while 200 itself stays.
            if (x > width)
                x = width / 2;
            return TIntPoint{w->Left + x, w->Top + y};
        }
        return TIntPoint{w->Left + width + x, w->Top + y};
    }
    case TTargetPlace::Control:
    case TTargetPlace::ToolDialog:
        return geometry.ClientToScreen(target, {x, y});
    case TTargetPlace::MenuBarItem: {
        const std::optional<TIntRect> item = geometry.MenuBarItemRect(target);
        return item ? std::optional(Centre(*item)) : std::nullopt;
    }
    case TTargetPlace::MenuItem: {
        const std::optional<TIntRect> item = geometry.MenuItemRect(target);
        return item ? std::optional(Centre(*item)) : std::nullopt;
    }
    case TTargetPlace::None:
        break;
    }
    return std::nullopt;
}

} // namespace

int MoveInterval(int speed) {
    if (speed <= 1)
        return 3;
    return speed == 2 ? 2 : 1;
}

// The floor of 2 keeps NextCursorStep moving: a step of 1 along a diagonal is about 0.7 in each
// coordinate, which truncates to 0 and would leave the cursor stuck.
int MoveStep(int speed) {
    return speed > 1 ? speed : 2;
}

TIntPoint NextCursorStep(TIntPoint cursor, TIntPoint target, int speed) {
    const double dx = cursor.X - target.X;
    const double dy = cursor.Y - target.Y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return cursor;
    // The cap at 1 makes the last step cover exactly what remains. From (0, 0) to (30, 40) at
    // speed 10 the length is 50 and k is 0.2, so the cursor moves to (6, 8).
    const double k = std::min(1.0, MoveStep(speed) / length);
    return {cursor.X - static_cast<int32_t>(std::trunc(dx * k)),
            cursor.Y - static_cast<int32_t>(std::trunc(dy * k))};
}

std::vector<TButtonStep> ButtonTransitions(int event) {
    constexpr int kPerButton = 4; // down, up, click, double click
    if (event < 0 || event >= 2 * kPerButton)
        return {};
    // The codes form two groups of four: 6 is the right button with remainder 2, a click.
    const TShowButton button = event < kPerButton ? TShowButton::Left : TShowButton::Right;
    using T = TButtonTransition;
    const auto step = [button](T transition) { return TButtonStep{button, transition}; };
    switch (event % kPerButton) {
    case 0:
        return {step(T::Down)};
    case 1:
        return {step(T::Up)};
    case 2:
        return {step(T::Down), step(T::Up)};
    default:
        return {step(T::Down), step(T::Up), step(T::SecondDown), step(T::Up)};
    }
}

std::optional<int> ChangedSpeed(int speed, int delta) {
    const int changed = speed + delta;
    if (changed < kMinShowSpeed || changed > kMaxShowSpeed)
        return std::nullopt;
    return changed;
}

int32_t ScaledCoordinate(int32_t value, int32_t current, int32_t reference) {
    if (reference <= 0)
        return value;
    // Multiplying as double keeps a large product from overflowing int32_t. With current 50 and
    // reference 100, 5 gives 2.5 and rounds to 2, while 7 gives 3.5 and rounds to 4.
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(value) * current / reference));
}

const TShowCmdMouse* MouseCommandAt(const TShowList& show, int index) {
    if (index < 0 || index >= show.Count())
        return nullptr;
    return dynamic_cast<const TShowCmdMouse*>(show.Items(index));
}

int RelativeBase(const TShowList& show, int index) {
    int previous = index - 1;
    // Delays and other entries that are not mouse commands are skipped like relative ones. Entry 0
    // is returned unchecked, so a caller must allow for it not being a mouse command.
    while (previous > 0) {
        const TShowCmdMouse* p = MouseCommandAt(show, previous);
        if (p != nullptr && p->Target != snRelative)
            break;
        --previous;
    }
    return previous;
}

std::optional<TIntPoint> TargetScreenPos(const TShowList& show, int index,
                                         const TTargetGeometry& geometry) {
    const std::optional<TIntPoint> p = Position(show, index, geometry);
    if (!p)
        return std::nullopt;
    return Clamped(*p, geometry.ScreenSize());
}

std::optional<TVisibleRect> RectToShowBefore(const TShowList& show, int index) {
    using E = TShowMouseEvent;
    const TShowCmdMouse* move = MouseCommandAt(show, index);
    if (move == nullptr || move->Target != snChildImage || !IsEvent(move, {E::MouseMove}))
        return std::nullopt;
    const TShowCmdMouse* next = MouseCommandAt(show, index + 1);
    if (IsEvent(next, {E::LButtonClick, E::RButtonClick}))
        return TVisibleRect{move->WindowId, {next->X, next->Y, next->X + 1, next->Y + 1}};
    if (!IsEvent(next, {E::LButtonDown, E::RButtonDown}))
        return std::nullopt;
    // A drag is stored as move, press, move, release, the order in which TShowRecorder writes it,
    // so the release stands at index + 3.
    const TShowCmdMouse* up = MouseCommandAt(show, index + 3);
    if (!IsEvent(up, {E::LButtonUp, E::RButtonUp}))
        return std::nullopt;
    // The corners are sorted because a drag may run in any direction, and 1 is added because right
    // and bottom are exclusive: (50, 20) to (10, 60) gives 10, 20, 51, 61.
    return TVisibleRect{move->WindowId,
                        {std::min(next->X, up->X), std::min(next->Y, up->Y),
                         std::max(next->X, up->X) + 1, std::max(next->Y, up->Y) + 1}};
}

double ShowTimeScale(QByteArrayView environmentValue) {
    bool ok = false;
    const double scale = QString::fromLatin1(environmentValue).toDouble(&ok);
    // NaN fails both comparisons, so it also falls back to 1, as 1.5 does.
    return ok && scale >= 0 && scale <= 1 ? scale : 1.0;
}

int ScaledWait(int milliseconds, double scale) {
    return static_cast<int>(std::lround(milliseconds * scale));
}

QString ExampleName(int number) {
    return QStringLiteral("Example%1").arg(number);
}

QString ExampleFilePath(const QString& programFolder, const QString& name) {
    return QDir(programFolder).filePath(QStringLiteral("Images/") + name + QStringLiteral(".shw"));
}

} // namespace varnell
