#pragma once
// The arithmetic of playing a show, apart from the widgets it acts on: where a mouse command
// points on the screen, the straight-line steps of the animated cursor, which picture
// rectangle to bring into view before a click or drag on a picture, and the limits of the
// playing speed. The player asks the live main window for the geometry through
// TTargetGeometry and does the rest here.

#include "platform/core/geometry.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace varnell {

class TShowList;
class TShowCmdMouse;

// The playing speed (ShowSpeed): pixels per cursor step, 1..20.
constexpr int kMinShowSpeed = 1;
constexpr int kMaxShowSpeed = 20;
constexpr int kDefaultShowSpeed = 7;

// The main window's state in a show header.
enum TShowWindowState : uint8_t {
    kShowWindowNormal = 0,
    kShowWindowMinimised = 1,
    kShowWindowMaximised = 2,
};

// The interval of the cursor timer in milliseconds: 3 at speed 1, 2 at speed 2, 1 otherwise.
int MoveInterval(int speed);
// The pixels of one cursor step: the speed, but at least 2.
int MoveStep(int speed);
// The cursor after one step towards the target: at most MoveStep(speed) pixels along the
// straight line, each coordinate truncated towards zero, landing on the target exactly.
TIntPoint NextCursorStep(TIntPoint cursor, TIntPoint target, int speed);
// The speed one step up or down (delta +1 or -1); none at the limits, where the player beeps.
std::optional<int> ChangedSpeed(int speed, int delta);

// One button transition of a played mouse event.
enum class TShowButton : uint8_t { Left, Right };
enum class TButtonTransition : uint8_t {
    Down,
    Up,
    SecondDown, // the press that makes two clicks a double click
};
struct TButtonStep {
    TShowButton Button;
    TButtonTransition Transition;
    bool operator==(const TButtonStep&) const = default;
};
// The transitions a mouse event plays at its point, in order: 0 left down; 1 left up; 2 left
// down, up; 3 left down, up, down, up; 4..7 the same with the right button. None for the
// moves (8, 9) and other values.
std::vector<TButtonStep> ButtonTransitions(int event);

// The screen as the player sees it while it works out a command's position. Rectangles are in
// screen pixels (right and bottom exclusive) unless said otherwise; an answer of none means
// that the object does not exist now.
class TTargetGeometry {
public:
    virtual ~TTargetGeometry() = default;
    // Width and height of the screen.
    virtual TIntPoint ScreenSize() const = 0;
    // The reference lengths now: the left of BevelExampleBase, the height of BottomPanel.
    virtual int32_t ReferenceWidth() const = 0;
    virtual int32_t ReferenceHeight() const = 0;
    // The main window's outer rectangle (its frame included).
    virtual TIntRect MainFrame() const = 0;
    // The outer rectangle of the active dialog window; none when no dialog is active.
    virtual std::optional<TIntRect> ActiveDialogFrame() const = 0;
    // A picture point of the image window with that creation number, on the screen.
    virtual std::optional<TIntPoint> ImageToScreen(int32_t windowId, TIntPoint image) const = 0;
    // The image window's rectangle as it reports it: inside the main window's client area.
    virtual std::optional<TIntRect> ImageWindowRect(int32_t windowId) const = 0;
    // A client point of the control or tool dialog of a target, on the screen.
    virtual std::optional<TIntPoint> ClientToScreen(int target, TIntPoint client) const = 0;
    // The rectangle of a menu bar item, or of an item of a drop-down menu, on the screen.
    virtual std::optional<TIntRect> MenuBarItemRect(int target) const = 0;
    virtual std::optional<TIntRect> MenuItemRect(int target) const = 0;
};

// A recorded coordinate at the current layout: value x current / reference, halves to the even
// neighbour; unchanged when the reference is not positive.
int32_t ScaledCoordinate(int32_t value, int32_t current, int32_t reference);

// The screen position of mouse command `index` of the show, clamped to the screen; none for a
// command that is not a mouse command, for the targets without a position, and when the
// object it points at does not exist.
std::optional<TIntPoint> TargetScreenPos(const TShowList& show, int index,
                                         const TTargetGeometry& geometry);

// What to bring into view before the cursor travels to a picture: for a move (event 8) on a
// picture (target 4) that a click follows, or a press whose release is three commands after the
// move,
// the picture rectangle of that click or drag in the window with the move's WindowId.
struct TVisibleRect {
    int32_t WindowId = -1;
    TIntRect Rect;
    bool operator==(const TVisibleRect&) const = default;
};
std::optional<TVisibleRect> RectToShowBefore(const TShowList& show, int index);

// The mouse command at index, or null for any other entry (or an index out of range).
const TShowCmdMouse* MouseCommandAt(const TShowList& show, int index);
// The command that a relative mouse command at index counts from: the last mouse command
// before index that is not relative itself, searching back and stopping at command 0 whatever
// it is; -1 when index is 0 or less. The recorder passes the show's count.
int RelativeBase(const TShowList& show, int index);

// The factor by which the player scales its waits (notes, delays, the pause between the shows
// of Play All), read from the environment value VARNELL_SHOW_TIME_SCALE: a number from 0 to 1,
// 1 when it is unset or anything else. Tests set it to play shows in moments.
double ShowTimeScale(QByteArrayView environmentValue);
// A wait of the show scaled by the factor, rounded to whole milliseconds.
int ScaledWait(int milliseconds, double scale);

// The built-in example of a number ("Example%d") and its file in the program folder's
// "Images" folder.
QString ExampleName(int number);
QString ExampleFilePath(const QString& programFolder, const QString& name);

} // namespace varnell
