// The player's arithmetic without a screen: where each kind of target lies, the scaling of
// recorded positions by the reference lengths, the clamping to the screen, the cursor steps,
// the speed limits and the rectangle brought into view before a click or drag on a picture.

#include "app/core/shows/show_list.h"
#include "app/core/shows/show_playback.h"
#include "app/core/texts/language_texts.h"

#include <gtest/gtest.h>

#include <map>

using namespace varnell;
using E = TShowMouseEvent;

namespace {

// Texts are not what these tests check, so an empty language object is enough. It stands at
// namespace scope and so outlives each list built on it.
const TLanguage kNoTexts;

// A screen of 1000 x 800 with the main window at (100, 50), 600 x 400, reference lengths
// 500 and 60, one image window 3, a control and a menu of known places.
class FakeGeometry final : public TTargetGeometry {
public:
    TIntPoint ScreenSize() const override { return {1000, 800}; }
    int32_t ReferenceWidth() const override { return refWidth; }
    int32_t ReferenceHeight() const override { return refHeight; }
    // Left, top, right and bottom: positions counted from the bottom edge start at y 450, so a
    // recorded -20 must land on 430.
    TIntRect MainFrame() const override { return {100, 50, 700, 450}; }
    // Empty unless a test sets it, which is how the NoDialog case gets a dialog target without a
    // position.
    std::optional<TIntRect> ActiveDialogFrame() const override { return dialog; }
    std::optional<TIntPoint> ImageToScreen(int32_t windowId, TIntPoint image) const override {
        // Window 3 is the one that exists; 4 stands for a closed window and -1 for a command that
        // names none. The empty answer has to reach the caller of TargetScreenPos.
        if (windowId != kWindow)
            return std::nullopt;
        // Image point (7, 9) gives 300 + 14 and 200 + 18, the (314, 218) of the Image case. A zoom
        // other than 1 shows up a position that was passed on without conversion.
        return TIntPoint{300 + 2 * image.X, 200 + 2 * image.Y}; // zoom 2:1
    }
    std::optional<TIntRect> ImageWindowRect(int32_t windowId) const override {
        if (windowId != kWindow)
            return std::nullopt;
        // The window is 200 wide. A recorded x of 50 gives 20 + 50 = 70, but 250 lies past the
        // width and the expected x is 120, the middle of the window. From the right corner, -12
        // gives 220 - 12 = 208.
        return TIntRect{20, 30, 220, 180}; // inside the client area
    }
    std::optional<TIntPoint> ClientToScreen(int target, TIntPoint client) const override {
        // Two targets have a place, one control and one tool dialog; snRefBlack is left out so
        // that a missing control can be tested.
        if (target != snRefWhite && target != snGammaDialog)
            return std::nullopt;
        return TIntPoint{400 + client.X, 420 + client.Y};
    }
    std::optional<TIntRect> MenuBarItemRect(int target) const override {
        if (target != snMenuOperation)
            return std::nullopt;
        // The width of 51 is odd on purpose for the centre: 150 + 51 / 2 is 175 in whole pixels,
        // and y is 55 + 10 = 65.
        return TIntRect{150, 55, 201, 75};
    }
    std::optional<TIntRect> MenuItemRect(int target) const override {
        if (target != snMenuOperationLayerFilling)
            return std::nullopt;
        // Here the height of 23 is odd, so the centre is 140 + 11 = 151.
        return TIntRect{150, 140, 300, 163};
    }

    static constexpr int32_t kWindow = 3;
    // Differs from the 400 of RecordedShow, so scaling changes x; the heights agree at 60, so y
    // must stay as recorded.
    int32_t refWidth = 500;
    int32_t refHeight = 60;
    std::optional<TIntRect> dialog;
};

// Builds one mouse command. Scaling is off unless asked for, so that an expected position follows
// from the coordinates and the geometry alone; when it is on, it applies to both axes.
TShowCmdMouse Mouse(E event, int target, int32_t x, int32_t y, int32_t windowId = -1,
                    bool scaled = false) {
    TShowCmdMouse command;
    command.Event = static_cast<uint8_t>(event);
    command.Target = static_cast<uint8_t>(target);
    command.X = x;
    command.Y = y;
    command.WindowId = windowId;
    command.ScaleX = command.ScaleY = scaled ? 1 : 0;
    return command;
}

// A show recorded with the reference lengths 400 and 60.
struct RecordedShow {
    RecordedShow() {
        show.Header.RefWidth = 400;
        show.Header.RefHeight = 60;
    }
    TShowList show{kNoTexts};
};

} // namespace

struct PositionCase {
    const char* name;
    TShowCmdMouse command;
    // An empty value means that the target cannot be found now, which differs from a position at
    // the screen's origin.
    std::optional<TIntPoint> expected;
};

class TargetPosition : public ::testing::TestWithParam<PositionCase> {};

// Each command is placed at index 0 of a fresh show, so nothing before it can influence the
// result. Targets that depend on earlier commands have their own tests below.
TEST_P(TargetPosition, IsWhereTheTargetLiesNow) {
    RecordedShow recorded;
    recorded.show.AddMouse(GetParam().command);
    const FakeGeometry geometry;
    EXPECT_EQ(TargetScreenPos(recorded.show, 0, geometry), GetParam().expected);
}

// Clamping comes after the target's origin is added: 100 - 500 is -400 and becomes 0, while 100 +
// 2000 is 2100 and becomes 999, the last column of a screen 1000 wide. The scaled case gives 100 x
// 500 / 400 = 125, and the frame's left edge makes it 225.
INSTANTIATE_TEST_SUITE_P(
    Targets, TargetPosition,
    ::testing::Values(
        PositionCase{"TopLeft", Mouse(E::MouseMove, snTopLeft, 10, 20), TIntPoint{110, 70}},
        PositionCase{"BottomLeft", Mouse(E::MouseMove, snBottomLeft, 10, -20), TIntPoint{110, 430}},
        PositionCase{"NoDialog", Mouse(E::LButtonClick, snDialog, 5, 5), std::nullopt},
        PositionCase{"Image", Mouse(E::MouseMove, snChildImage, 7, 9, 3), TIntPoint{314, 218}},
        PositionCase{"ImageOfAWindowThatIsGone", Mouse(E::MouseMove, snChildImage, 7, 9, 4),
                     std::nullopt},
        PositionCase{"NoImageWindow", Mouse(E::MouseMove, snChildImage, 7, 9, -1), std::nullopt},
        // The window's own position inside the client area, added unchanged.
        PositionCase{"ChildTopLeft", Mouse(E::MouseMove, snChildTopLeft, 50, 8, 3),
                     TIntPoint{70, 38}},
        PositionCase{"ChildTopLeftPastTheWidth", Mouse(E::MouseMove, snChildTopLeft, 250, 8, 3),
                     TIntPoint{120, 38}},
        PositionCase{"ChildTopRight", Mouse(E::LButtonClick, snChildTopRight, -12, 8, 3),
                     TIntPoint{208, 38}},
        PositionCase{"Control", Mouse(E::LButtonClick, snRefWhite, 8, 9), TIntPoint{408, 429}},
        PositionCase{"ControlThatIsGone", Mouse(E::LButtonClick, snRefBlack, 8, 9), std::nullopt},
        PositionCase{"ToolDialog", Mouse(E::LButtonClick, snGammaDialog, 3, 4),
                     TIntPoint{403, 424}},
        PositionCase{"MenuBarItemCentre", Mouse(E::LButtonClick, snMenuOperation, 0, 0),
                     TIntPoint{175, 65}},
        PositionCase{"MenuItemCentre", Mouse(E::LButtonClick, snMenuOperationLayerFilling, 0, 0),
                     TIntPoint{225, 151}},
        PositionCase{"HiddenMenuItem", Mouse(E::LButtonClick, snMenuOperationColorFilter, 0, 0),
                     std::nullopt},
        PositionCase{"None", Mouse(E::LButtonClick, snNone, 1, 1), std::nullopt},
        PositionCase{"Panorama", Mouse(E::LButtonClick, snPanorama, 1, 1), std::nullopt},
        // X by 500 / 400, Y by 60 / 60.
        PositionCase{"Scaled", Mouse(E::MouseMove, snTopLeft, 100, 20, -1, true),
                     TIntPoint{225, 70}},
        PositionCase{"ClampedLeftAndTop", Mouse(E::MouseMove, snTopLeft, -500, -200),
                     TIntPoint{0, 0}},
        PositionCase{"ClampedRightAndBottom", Mouse(E::MouseMove, snTopLeft, 2000, 900),
                     TIntPoint{999, 799}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rounding halves upwards would also turn 3.5 into 4 but would make 3 of 2.5, so both kinds of
// neighbour are needed. With a zero reference length the value has to come back without a
// division.
TEST(TargetPosition, ScalingRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        int32_t value, current, reference, expected;
    } cases[] = {
        {5, 1, 2, 2},       // 2.5
        {7, 1, 2, 4},       // 3.5
        {-5, 1, 2, -2},     // -2.5
        {10, 3, 4, 8},      // 7.5
        {100, 500, 0, 100}, // no reference: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaledCoordinate(c.value, c.current, c.reference), c.expected)
            << c.value << " x " << c.current << " / " << c.reference;
}

TEST(TargetPosition, RelativeCountsFromThePreviousCommandThatIsNotRelative) {
    RecordedShow recorded;
    TShowList& show = recorded.show;
    show.AddMouse(Mouse(E::MouseMove, snTopLeft, 10, 20));   // (110, 70)
    show.AddDelay(1000);                                     // skipped by the search
    show.AddMouse(Mouse(E::LButtonClick, snRelative, 5, 6)); // (115, 76)
    show.AddMouse(Mouse(E::LButtonClick, snRelative, 1, 1)); // from command 0 again
    FakeGeometry geometry;
    EXPECT_EQ(TargetScreenPos(show, 2, geometry), (TIntPoint{115, 76}));
    // Command 2 is relative itself and is passed over. Had the offsets been added up, the result
    // would be (116, 77).
    EXPECT_EQ(TargetScreenPos(show, 3, geometry), (TIntPoint{111, 71}));
    // A dialog appeared: the active dialog's frame counts.
    geometry.dialog = TIntRect{500, 300, 700, 400};
    show.AddMouse(Mouse(E::LButtonClick, snDialog, 20, 30));
    show.AddMouse(Mouse(E::LButtonClick, snRelative, -4, -4));
    // The base is now command 4, at (500 + 20, 300 + 30) = (520, 330), and the offset of -4 on
    // both axes is taken from there.
    EXPECT_EQ(TargetScreenPos(show, 5, geometry), (TIntPoint{516, 326}));

    TShowList first{kNoTexts};
    first.AddMouse(Mouse(E::LButtonClick, snRelative, 5, 6));
    EXPECT_EQ(TargetScreenPos(first, 0, geometry), std::nullopt) << "nothing before it";
    first.Clear();
    first.AddDelay(10);
    first.AddMouse(Mouse(E::LButtonClick, snRelative, 5, 6));
    EXPECT_EQ(TargetScreenPos(first, 1, geometry), std::nullopt) << "command 0 is no mouse";
}

// The index given is excluded from the search, so Count() asks for the base of a command that is
// yet to be appended. -1 means that no command lies before the index.
TEST(TargetPosition, RelativeBaseSearchesBackToCommandZero) {
    TShowList show{kNoTexts};
    EXPECT_EQ(RelativeBase(show, show.Count()), -1) << "an empty show";
    show.AddDelay(10);                                       // 0
    show.AddMouse(Mouse(E::MouseMove, snTopLeft, 10, 20));   // 1
    show.AddDelay(1000);                                     // 2
    show.AddMouse(Mouse(E::LButtonClick, snRelative, 5, 6)); // 3
    EXPECT_EQ(RelativeBase(show, 0), -1);
    EXPECT_EQ(RelativeBase(show, 1), 0) << "command 0, whatever it is";
    EXPECT_EQ(RelativeBase(show, 3), 1) << "the delay is skipped";
    EXPECT_EQ(RelativeBase(show, show.Count()), 1) << "the relative command is skipped";
    show.Delete(1);
    // Commands 0 to 2 are now two delays and a relative click. The answer is 0 although that is a
    // delay, so a caller must still check the kind of command; TargetScreenPos gives no position
    // in that case.
    EXPECT_EQ(RelativeBase(show, show.Count()), 0) << "the search stops at command 0";
}

// The step is the fraction k of the way that covers the speed in pixels. From (0, 0) to (30, 40)
// the distance is 50, so speed 10 gives k = 0.2 and the point (6, 8). Limiting k to 1 keeps the
// cursor from running past the target.
TEST(CursorStep, TravelsInAStraightLineAndLandsOnTheTarget) {
    struct Case {
        TIntPoint cursor, target;
        int speed;
        TIntPoint expected;
    } cases[] = {
        {{0, 0}, {100, 0}, 7, {7, 0}},
        {{0, 0}, {100, 0}, 1, {2, 0}}, // speed 1 moves 2 pixels
        {{0, 0}, {100, 0}, 20, {20, 0}},
        {{97, 0}, {100, 0}, 7, {100, 0}}, // 3 pixels away: one step, k limited to 1
        {{0, 0}, {30, 40}, 10, {6, 8}},
        {{0, 0}, {-30, -40}, 10, {-6, -8}}, // truncated towards zero
        {{0, 0}, {100, 21}, 2, {1, 0}},     // 1.96 and 0.41 truncate
        {{5, 5}, {5, 5}, 7, {5, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextCursorStep(c.cursor, c.target, c.speed), c.expected)
            << c.cursor.X << "," << c.cursor.Y << " speed " << c.speed;

    // Truncation bends the path a little, so arrival is checked over the whole way at the slowest,
    // the default and the fastest speed. A step of 2 pixels has at least 1.41 on one axis and
    // still moves after truncation; a step of 1 along a diagonal would be 0.7 on both and stand
    // still.
    for (int speed : {kMinShowSpeed, 2, kDefaultShowSpeed, kMaxShowSpeed}) {
        TIntPoint cursor{13, 700};
        const TIntPoint target{980, 3};
        int steps = 0;
        // The limit ends the loop if the cursor gets stuck; the comparison after it then fails
        // instead of the test hanging.
        while (!(cursor == target) && steps < 10000) {
            cursor = NextCursorStep(cursor, target, speed);
            ++steps;
        }
        EXPECT_EQ(cursor, target) << "speed " << speed;
    }
}

// The second press of a double click is a transition of its own, not a repeated Down, and each
// press is followed by its release. Movements touch no button and give an empty list.
TEST(ButtonTransitions, EachEventPlaysItsPressesAndReleases) {
    using B = TShowButton;
    using T = TButtonTransition;
    const std::vector<TButtonStep> doubleLeft = {
        {B::Left, T::Down}, {B::Left, T::Up}, {B::Left, T::SecondDown}, {B::Left, T::Up}};
    const std::map<E, std::vector<TButtonStep>> cases = {
        {E::LButtonDown, {{B::Left, T::Down}}},
        {E::LButtonUp, {{B::Left, T::Up}}},
        {E::LButtonClick, {{B::Left, T::Down}, {B::Left, T::Up}}},
        {E::LButtonDblClk, doubleLeft},
        {E::RButtonDown, {{B::Right, T::Down}}},
        {E::RButtonUp, {{B::Right, T::Up}}},
        {E::RButtonClick, {{B::Right, T::Down}, {B::Right, T::Up}}},
        {E::RButtonDblClk,
         {{B::Right, T::Down}, {B::Right, T::Up}, {B::Right, T::SecondDown}, {B::Right, T::Up}}},
        {E::MouseMove, {}},
        {E::MoveWindow, {}},
    };
    for (const auto& [event, steps] : cases)
        EXPECT_EQ(ButtonTransitions(static_cast<int>(event)), steps)
            << qPrintable(MouseEventName(int(event)));
    // Codes just outside either end of the events give no steps, so a caller needs no range check
    // of its own.
    EXPECT_TRUE(ButtonTransitions(ShowMouseEventCount).empty());
    EXPECT_TRUE(ButtonTransitions(-1).empty());
}

// The slowest speeds differ in the interval and not in the step: speeds 1 and 2 both move 2
// pixels, but at intervals of 3 and 2.
TEST(Speed, IntervalStepAndLimits) {
    EXPECT_EQ(MoveInterval(1), 3);
    EXPECT_EQ(MoveInterval(2), 2);
    EXPECT_EQ(MoveInterval(7), 1);
    EXPECT_EQ(MoveInterval(20), 1);
    EXPECT_EQ(MoveStep(1), 2);
    EXPECT_EQ(MoveStep(2), 2);
    EXPECT_EQ(MoveStep(20), 20);
    EXPECT_EQ(ChangedSpeed(7, +1), 8);
    EXPECT_EQ(ChangedSpeed(7, -1), 6);
    // At a limit the result is empty rather than the unchanged speed, so the caller can tell that
    // nothing changed.
    EXPECT_EQ(ChangedSpeed(kMaxShowSpeed, +1), std::nullopt);
    EXPECT_EQ(ChangedSpeed(kMinShowSpeed, -1), std::nullopt);
}

TEST(VisibleRect, TheClickOrDragThatFollowsAMoveOnAPicture) {
    TShowList show{kNoTexts};
    // 0..1: a click; 2..5: a drag from (40, 30) to (10, 50); 6..7: a click on a control.
    show.AddMouse(Mouse(E::MouseMove, snChildImage, 5, 6, 2));
    show.AddMouse(Mouse(E::LButtonClick, snChildImage, 5, 6, 2));
    show.AddMouse(Mouse(E::MouseMove, snChildImage, 40, 30, 2));
    show.AddMouse(Mouse(E::RButtonDown, snChildImage, 40, 30, 2));
    show.AddMouse(Mouse(E::MouseMove, snChildImage, 10, 50, 2));
    show.AddMouse(Mouse(E::RButtonUp, snChildImage, 10, 50, 2));
    show.AddMouse(Mouse(E::MouseMove, snRefWhite, 5, 6));
    show.AddMouse(Mouse(E::LButtonClick, snRefWhite, 5, 6));
    // The right and bottom edges are exclusive, so a click on pixel (5, 6) gives a rectangle of
    // one pixel. The leading 2 is the image window's id.
    EXPECT_EQ(RectToShowBefore(show, 0), (TVisibleRect{2, {5, 6, 6, 7}}));
    // The drag runs leftwards, so its ends must be put in order: x covers 10 to 40 and y 30 to 50,
    // with one added to the far edges.
    EXPECT_EQ(RectToShowBefore(show, 2), (TVisibleRect{2, {10, 30, 41, 51}}));
    EXPECT_EQ(RectToShowBefore(show, 4), std::nullopt) << "followed by a release";
    EXPECT_EQ(RectToShowBefore(show, 1), std::nullopt) << "not a move";
    EXPECT_EQ(RectToShowBefore(show, 6), std::nullopt) << "not on a picture";

    // A press whose release is not three commands after the move: nothing to show.
    TShowList open{kNoTexts};
    open.AddMouse(Mouse(E::MouseMove, snChildImage, 40, 30, 2));
    open.AddMouse(Mouse(E::LButtonDown, snChildImage, 40, 30, 2));
    open.AddDelay(5);
    // The release would have to be command 3 and the show has only three commands, so the lookup
    // must also stop at the end of the list.
    EXPECT_EQ(RectToShowBefore(open, 0), std::nullopt);
}

// Values outside 0 to 1 and text that is no number count as 1.0, so the setting can shorten the
// waits but not lengthen them.
TEST(Waits, TheTimeScaleComesFromTheEnvironmentValue) {
    const std::map<QByteArray, double> cases = {
        {"", 1.0}, {"0.02", 0.02}, {"0", 0.0}, {"1", 1.0}, {"2", 1.0}, {"-1", 1.0}, {"fast", 1.0}};
    for (const auto& [value, scale] : cases)
        EXPECT_DOUBLE_EQ(ShowTimeScale(value), scale) << value.constData();
    EXPECT_EQ(ScaledWait(5000, 1.0), 5000);
    EXPECT_EQ(ScaledWait(5000, 0.02), 100);
    EXPECT_EQ(ScaledWait(1000, 0.0), 0);
}

TEST(Examples, NamesAndFilesOfTheBuiltInExamples) {
    // The number is appended as it is, without leading zeros, and the file name is built from that
    // same name.
    EXPECT_EQ(ExampleName(7), QStringLiteral("Example7"));
    EXPECT_EQ(ExampleFilePath(QStringLiteral("/opt/varnell"), ExampleName(13)),
              QStringLiteral("/opt/varnell/Images/Example13.shw"));
}
