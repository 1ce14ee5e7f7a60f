/*
 * Feeds mouse messages to the recorder over a made-up window layout and compares the resulting
 * show, written as text lines, with the expected commands. FakeScene says what lies where, small
 * helpers build the messages, and each session joins its messages, the expected lines and an
 * optional change of the layout. Recorder and scene share one show: the recorder appends to it,
 * and the scene looks up earlier commands in it to place relative ones. The order of the messages
 * matters, since a release or movement is read in the light of the press before it.
 */
#include "app/core/shows/show_list.h"
#include "app/core/shows/show_recorder.h"
#include "app/core/texts/language_texts.h"
#include "tests/support/qt_print.h"
#include "tests/support/show_lines.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace varnell;

namespace {

const TLanguage kNoTexts;

using M = TRecordMessage;

// A main window at (100, 50) - (1100, 850) with its bottom tool bar from y 700, two controls,
// the File item of its menu bar, the gamma dialog over the gamma field and one image window at
// (22, 22) of the client area, 400 wide, whose image pixel is the screen point less (200, 200).
class FakeScene final : public THitScene {
public:
    std::optional<TIntRect> dialog;
    // The dialog's rectangle covers the gamma field, so (815, 415) lies in both. Hiding the dialog
    // is the way to reach the field.
    bool gammaDialogShown = true;
    // With 0 the expected lines show no window part; other ids appear in them, as in "window -1"
    // and "window 3".
    int imageWindow = 0;
    // Screen rectangles. A position on a control is recorded from its top-left corner, so (310,
    // 90) on snZoomIn becomes (10, 10).
    std::map<int, TIntRect> rects{
        {snZoomIn, {300, 80, 324, 104}},     {snRefWhite, {120, 710, 144, 734}},
        {snGammaEdit, {810, 410, 860, 430}}, {snGammaDialog, {800, 400, 900, 500}},
        {snMenuFile, {105, 55, 140, 75}},
    };
    // Must be set before any recording, because CommandScreenPos reads through it without a check.
    const TShowList* show = nullptr;

    std::optional<TIntRect> ActiveDialogFrame() const override { return dialog; }
    int ImageWindowId() const override { return imageWindow; }
    // The sessions on the window's frame count from this point: a cursor at (250, 215) is recorded
    // as (228, 193).
    TIntPoint ImageWindowPos() const override { return {22, 22}; }
    // Puts the right edge at 22 + 400 = 422, so a press at x 600 on a caption button is recorded
    // as 178.
    int ImageWindowWidth() const override { return 400; }
    TIntPoint ImagePoint(TIntPoint s) const override { return {s.X - 200, s.Y - 200}; }
    std::optional<TIntRect> TargetRect(int target) const override {
        if (target == snGammaDialog && !gammaDialogShown)
            return std::nullopt;
        // A target without an entry has no place in this scene, and the recorder goes on to the
        // next candidate or to the main window itself.
        const auto found = rects.find(target);
        return found != rects.end() ? std::optional(found->second) : std::nullopt;
    }
    TIntRect MainFrame() const override { return {100, 50, 1100, 850}; }
    // Points below this line that hit no control count from the bottom edge: y 800 is recorded as
    // 800 - 850 = -50. The controls are tried before that, so a press at (121, 733) still belongs
    // to snRefWhite.
    int BottomToolbarTop() const override { return 700; }
    // Control points only, which is all the relative commands below refer to.
    std::optional<TIntPoint> CommandScreenPos(int index) const override {
        // The cast gives null for a delay or another command that is no mouse command, and the
        // position is then empty.
        const auto* mouse = dynamic_cast<const TShowCmdMouse*>(show->Items(index));
        const auto r = mouse ? TargetRect(mouse->Target) : std::nullopt;
        if (!r)
            return std::nullopt;
        // Turns a recorded command back into a screen point: 13 at (10, 10) is (310, 90) again, so
        // a pop-up command at (330, 120) is recorded as (20, 30).
        return TIntPoint{r->Left + mouse->X, r->Top + mouse->Y};
    }
};

TRecordInput In(M message, int x, int y) {
    TRecordInput input;
    input.message = message;
    input.cursor = {x, y};
    return input;
}
TRecordInput OnImage(M message, int x, int y, THitCode hit = THitCode::Other) {
    TRecordInput input = In(message, x, y);
    input.onImageWindow = true;
    input.hitCode = hit;
    return input;
}
TRecordInput OnMain(M message, int x, int y) {
    TRecordInput input = In(message, x, y);
    input.onMainWindow = true;
    return input;
}
// Marks the button as still held during a movement. That is how the recorder tells a drag in
// progress from a release it did not see.
TRecordInput Held(TRecordInput input) {
    input.leftButtonDown = true;
    return input;
}

struct Session {
    const char* name;
    std::vector<TRecordInput> inputs;
    std::vector<std::string> commands;
    // The empty default lets most sessions leave this out; calling a std::function that holds
    // nothing would throw.
    std::function<void(FakeScene&)> arrange = [](FakeScene&) {};
};

} // namespace

// A press alone leaves a movement and a button down. A release at the same point makes a single
// click of it, while a release elsewhere adds a second movement and the button up. A right click
// at one point is the case that ends without a pause.
TEST(ShowRecorder, MouseActionsBecomeCommandsRelativeToWhatWasHit) {
    // In the session with the lost release, the movement to (650, 320) arrives with the button no
    // longer held, so the release is recorded there as (550, 270). The movement after it adds
    // nothing, because the press is already completed.
    const std::vector<Session> sessions = {
        {"a press and release at one point on a tool button is a click and a pause",
         {In(M::LButtonDown, 310, 90), In(M::LButtonUp, 310, 90)},
         {"MOUSEMOVE 13 (10,10)", "LBUTTONCLICK 13 (10,10)", "delay 1000"}},
        {"a drag on the picture: down, then move and up, in image pixels",
         {OnImage(M::LButtonDown, 250, 260), Held(OnImage(M::MouseMove, 280, 300)),
          OnImage(M::LButtonUp, 300, 330)},
         {"MOUSEMOVE 4 (50,60) unscaled", "LBUTTONDOWN 4 (50,60) unscaled",
          "MOUSEMOVE 4 (100,130) unscaled", "LBUTTONUP 4 (100,130) unscaled", "delay 1000"}},
        {"a right click in the client area has no pause",
         {In(M::RButtonDown, 600, 300), In(M::RButtonUp, 600, 300)},
         {"MOUSEMOVE 1 (500,250)", "RBUTTONCLICK 1 (500,250)"}},
        {"a right press and release elsewhere is a down, a move, an up and a pause",
         {In(M::RButtonDown, 600, 300), In(M::RButtonUp, 610, 300)},
         {"MOUSEMOVE 1 (500,250)", "RBUTTONDOWN 1 (500,250)", "MOUSEMOVE 1 (510,250)",
          "RBUTTONUP 1 (510,250)", "delay 1000"}},
        {"a release outside the program is completed by the next movement",
         {In(M::LButtonDown, 600, 300), Held(In(M::MouseMove, 620, 310)),
          In(M::MouseMove, 650, 320), In(M::MouseMove, 660, 330)},
         {"MOUSEMOVE 1 (500,250)", "LBUTTONDOWN 1 (500,250)", "MOUSEMOVE 1 (550,270)",
          "LBUTTONUP 1 (550,270)", "delay 1000"}},
        {"a movement records nothing after a completed click or in an empty show",
         {In(M::MouseMove, 310, 90), In(M::LButtonDown, 310, 90), In(M::LButtonUp, 310, 90),
          In(M::MouseMove, 315, 95)},
         {"MOUSEMOVE 13 (10,10)", "LBUTTONCLICK 13 (10,10)", "delay 1000"}},
        {"the lower part of the main window counts from its bottom edge",
         {In(M::LButtonDown, 500, 800), In(M::LButtonUp, 500, 800)},
         {"MOUSEMOVE 2 (400,-50)", "LBUTTONCLICK 2 (400,-50)", "delay 1000"}},
        {"a bottom tool bar button",
         {In(M::LButtonDown, 121, 733), In(M::LButtonUp, 121, 733)},
         {"MOUSEMOVE 30 (1,23)", "LBUTTONCLICK 30 (1,23)", "delay 1000"}},
        {"the gamma dialog lies over the gamma field and is tried first",
         {In(M::LButtonDown, 815, 415), In(M::LButtonUp, 815, 415)},
         {"MOUSEMOVE 48 (15,15)", "LBUTTONCLICK 48 (15,15)", "delay 1000"}},
        {"with the gamma dialog hidden the field is hit",
         {In(M::LButtonDown, 815, 415), In(M::LButtonUp, 815, 415)},
         {"MOUSEMOVE 42 (5,5)", "LBUTTONCLICK 42 (5,5)", "delay 1000"},
         [](FakeScene& s) { s.gammaDialogShown = false; }},
        {"an active dialog takes every action, relative to its frame",
         {In(M::LButtonDown, 420, 330), In(M::LButtonUp, 420, 330)},
         {"MOUSEMOVE 3 (20,30)", "LBUTTONCLICK 3 (20,30)", "delay 1000"},
         [](FakeScene& s) {
             // The cursor at (420, 330) is recorded from this corner, as (20, 30).
             s.dialog = TIntRect{400, 300, 600, 500};
         }},
        {"a menu bar item is a press at its centre on the main window's frame",
         {OnMain(M::NcLButtonDown, 110, 60)},
         {"MOUSEMOVE 51 (122,65)", "LBUTTONDOWN 51 (122,65)", "delay 1000"}},
        {"dragging an image window by its caption: a movement there, then the drop",
         {OnImage(M::NcLButtonDown, 250, 215, THitCode::Caption), OnImage(M::NcMouseMove, 400, 300),
          In(M::NcMouseMove, 410, 310)},
         {"MOUSEMOVE 6 (228,193)", "MOVEWINDOW 1 (300,250)"}},
        {"the minimise, maximise and close buttons count from the window's top-right corner",
         {OnImage(M::NcLButtonDown, 600, 215, THitCode::Minimise),
          OnImage(M::NcLButtonDown, 610, 215, THitCode::Maximise),
          OnImage(M::NcLButtonDown, 620, 215, THitCode::Close)},
         {"MOUSEMOVE 7 (178,193)", "LBUTTONCLICK 7 (178,193)", "delay 1000",
          "MOUSEMOVE 7 (188,193)", "LBUTTONCLICK 7 (188,193)", "delay 1000",
          "MOUSEMOVE 7 (198,193)", "LBUTTONCLICK 7 (198,193)", "delay 1000"}},
        {"other non-client presses of an image window record nothing",
         {OnImage(M::NcLButtonDown, 250, 215, THitCode::Other)},
         {}},
        {"non-client right presses and double clicks on an image window",
         {OnImage(M::NcRButtonDown, 250, 215), OnImage(M::LButtonDblClk, 260, 270)},
         {"MOUSEMOVE 6 (228,193)", "RBUTTONDOWN 6 (228,193)", "MOUSEMOVE 4 (60,70) unscaled",
          "LBUTTONDBLCLK 4 (60,70) unscaled"}},
        {"an action on no image window names none",
         {In(M::LButtonDown, 310, 90)},
         {"MOUSEMOVE 13 (10,10) window -1", "LBUTTONDOWN 13 (10,10) window -1"},
         [](FakeScene& s) { s.imageWindow = -1; }},
        {"the application's own messages count from the main window's top-left corner",
         {In(M::AppLeftClick, 310, 90), In(M::AppRightClick, 300, 300), In(M::AppMove, 320, 95)},
         {"MOUSEMOVE 1 (210,40)", "LBUTTONCLICK 1 (210,40)", "delay 1000", "MOUSEMOVE 1 (200,250)",
          "RBUTTONCLICK 1 (200,250)", "delay 1000", "MOUSEMOVE 1 (220,45)"}},
        {"a pop-up command counts from the last mouse command that is not relative",
         {In(M::LButtonDown, 310, 90), In(M::LButtonUp, 310, 90), In(M::PopupCommand, 330, 120),
          In(M::PopupCommand, 340, 100)},
         {"MOUSEMOVE 13 (10,10)", "LBUTTONCLICK 13 (10,10)", "delay 1000", "MOUSEMOVE 5 (20,30)",
          "delay 1000", "LBUTTONCLICK 5 (20,30)", "delay 1000", "MOUSEMOVE 5 (30,10)", "delay 1000",
          "LBUTTONCLICK 5 (30,10)", "delay 1000"}},
    };
    for (const Session& session : sessions) {
        // A new show, scene and recorder for each session, so that no pending press or changed
        // layout carries over to the next one.
        TShowList show{kNoTexts};
        FakeScene scene;
        scene.show = &show;
        // Has to run before the first message, since the recorder asks the scene while it handles
        // each one.
        session.arrange(scene);
        TShowRecorder recorder{show};
        for (const TRecordInput& input : session.inputs)
            recorder.Record(input, scene);
        EXPECT_EQ(ShowCommandLines(show), session.commands) << session.name;
    }
}

TEST(ShowRecorder, ReportedCommands) {
    TShowList show{kNoTexts};
    FakeScene scene;
    scene.show = &show;
    // Shows where the window id comes from: RecordClickOn is given no scene and records window 0,
    // while the pop-up command takes the 3 from here.
    scene.imageWindow = 3;
    TShowRecorder recorder{show};

    // An operation menu item run from code: a click on the item itself, unscaled window 0.
    recorder.RecordClickOn(snMenuOperationLayerFilling);
    // There is a pause after the movement as well as after the click, unlike in a click made with
    // the mouse, which has only the last one.
    EXPECT_EQ(ShowCommandLines(show),
              (std::vector<std::string>{"MOUSEMOVE 62 (0,0) unscaled", "delay 1000",
                                        "LBUTTONCLICK 62 (0,0) unscaled", "delay 1000"}));

    // A pop-up command right at the start of a show counts from the screen's origin.
    show.Clear();
    // The show is empty, so there is no command to count from and the cursor's screen position is
    // recorded unchanged.
    recorder.RecordPopupCommand({330, 120}, scene);
    EXPECT_EQ(ShowCommandLines(show),
              (std::vector<std::string>{"MOUSEMOVE 5 (330,120) window 3", "delay 1000",
                                        "LBUTTONCLICK 5 (330,120) window 3", "delay 1000"}));
}

// Trimming takes away only a left press or click at the very end, together with its pause. The
// movement before it stays, so the cursor still travels to the button, and the earlier click in
// the first case is kept. A show that ends with a right click is left as it is.
TEST(ShowRecorder, FileOpenKeepsTheMovementToItsButtonOnly) {
    const struct {
        const char* name;
        std::vector<TRecordInput> before;
        const char* opened; // null: the dialog is cancelled
        std::vector<std::string> commands;
    } cases[] = {
        {"a click on the Open button is replaced by the file",
         {In(M::LButtonDown, 600, 300), In(M::LButtonUp, 600, 300), In(M::LButtonDown, 9, 9),
          In(M::LButtonUp, 9, 9)},
         "/pictures/one.bmp",
         {"MOUSEMOVE 1 (500,250)", "LBUTTONCLICK 1 (500,250)", "delay 1000",
          "MOUSEMOVE 1 (-91,-41)", "open /pictures/one.bmp"}},
        {"the menu's press on File goes with its pause; a cancelled dialog adds nothing",
         {In(M::RButtonDown, 600, 300), In(M::RButtonUp, 600, 300),
          OnMain(M::NcLButtonDown, 110, 60)},
         nullptr,
         {"MOUSEMOVE 1 (500,250)", "RBUTTONCLICK 1 (500,250)", "MOUSEMOVE 51 (122,65)"}},
        {"without a click before it nothing goes",
         {In(M::RButtonDown, 600, 300), In(M::RButtonUp, 600, 300)},
         "/pictures/two.bmp",
         {"MOUSEMOVE 1 (500,250)", "RBUTTONCLICK 1 (500,250)", "open /pictures/two.bmp"}},
    };
    for (const auto& c : cases) {
        TShowList show{kNoTexts};
        FakeScene scene;
        scene.show = &show;
        TShowRecorder recorder{show};
        for (const TRecordInput& input : c.before)
            recorder.Record(input, scene);
        // Comes before the file is recorded, because it works on the end of the show; after an
        // open command the click would no longer be last.
        recorder.TrimForOpenFile();
        if (c.opened != nullptr)
            recorder.RecordOpenFile(QString::fromLatin1(c.opened));
        EXPECT_EQ(ShowCommandLines(show), c.commands) << c.name;
    }
}
