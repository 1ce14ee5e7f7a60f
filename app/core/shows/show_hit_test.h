#pragma once
// Where a mouse action of a recording points: the target it is recorded on and the position
// relative to that target, found by trying the active dialog, the active image window, the tool
// dialogs, the main window's controls and its menu bar in a fixed order. The live main window
// (or a test) answers what lies where through THitScene; every rectangle is in screen pixels.

#include "platform/core/geometry.h"
#include "show_names.h"

#include <cstdint>
#include <optional>

namespace varnell {

class TShowList;

// The window messages the recorder's rules are written in, kept at their numbers.
enum class TRecordMessage : uint16_t {
    NcMouseMove = 0xA0,
    NcLButtonDown = 0xA1,
    NcLButtonUp = 0xA2,
    NcLButtonDblClk = 0xA3,
    NcRButtonDown = 0xA4,
    NcRButtonUp = 0xA5,
    NcRButtonDblClk = 0xA6,
    MouseMove = 0x200,
    LButtonDown = 0x201,
    LButtonUp = 0x202,
    LButtonDblClk = 0x203,
    RButtonDown = 0x204,
    RButtonUp = 0x205,
    RButtonDblClk = 0x206,
    AppLeftClick = 0x49E,  // a control reports a left click
    AppRightClick = 0x49F, // a control reports a right click
    AppMove = 0x4A0,       // a control reports a movement
    PopupCommand = 0x4A1,  // a pop-up menu command reports itself
};

// Where on a window's frame a non-client press lies.
enum class THitCode : uint8_t {
    Other = 0,
    Caption = 2,
    Minimise = 8,
    Maximise = 9,
    Close = 20,
};

// One mouse action as the recorder sees it.
struct TRecordInput {
    TRecordMessage message = TRecordMessage::MouseMove;
    TIntPoint cursor;                   // screen position
    THitCode hitCode = THitCode::Other; // non-client messages
    bool onMainWindow = false;          // addressed to the main window's own frame
    bool onImageWindow = false;         // addressed to the image window itself
    bool leftButtonDown = false;        // the left button is held while moving
};

// What lies where on the screen at the moment of the action.
class THitScene {
public:
    virtual ~THitScene() = default;
    // The frame of the active window when it is a dialog other than the main window.
    virtual std::optional<TIntRect> ActiveDialogFrame() const = 0;
    // The image window the action concerns: its creation number (-1 for none), its top-left
    // corner inside the main window's client area and its width; and the image pixel under a
    // screen point.
    virtual int ImageWindowId() const = 0;
    virtual TIntPoint ImageWindowPos() const = 0;
    virtual int ImageWindowWidth() const = 0;
    virtual TIntPoint ImagePoint(TIntPoint screen) const = 0;
    // The client rectangle of a control or of a visible tool dialog, or the rectangle of a menu
    // bar item; none when the target is not on the screen.
    virtual std::optional<TIntRect> TargetRect(int target) const = 0;
    // The main window's outer rectangle and the top edge of its bottom tool bar.
    virtual TIntRect MainFrame() const = 0;
    virtual int BottomToolbarTop() const = 0;
    // The screen position of mouse command `index` of the show, as playback finds it.
    virtual std::optional<TIntPoint> CommandScreenPos(int index) const = 0;
};

struct THitResult {
    uint8_t target = snNone;
    TIntPoint point; // relative to the target
    uint8_t scaleX = 1;
    uint8_t scaleY = 1;
};

// The target and relative point of the action at input.cursor. initialTarget other than snNone
// fixes the target; snRelative points relative to the last mouse command of show that is not
// itself relative.
THitResult HitTest(const THitScene& scene, const TRecordInput& input, uint8_t initialTarget,
                   const TShowList& show);

} // namespace varnell
