#pragma once
// Input made at the X server through its test extension (XTEST): the program receives it as a
// user's, through the window system, as the example recorder must see it. The pointer moves in
// small steps, as a hand moves it; every request is on the server when a call returns, and the
// caller then lets Qt take the events (QTest::qWait). The X headers stay in x_input.cpp, so that
// their macros do not meet Qt's names.

#include <QPoint>

struct _XDisplay;

namespace varnell {

class XInput {
public:
    enum class Button { Left = 1, Right = 3 };
    enum class Key { Control, Escape, M };

    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // false when the display named by DISPLAY cannot be opened or has no XTEST.
    bool Valid() const;

    // Moves the pointer to the point in steps of a few pixels, letting Qt take each one.
    void MoveTo(QPoint to);
    void Press(Button button);
    void Release(Button button);
    // A move there, a press and a release.
    void Click(QPoint at, Button button = Button::Left);
    // A press at from, a move to to with the button held, and the release there.
    void Drag(QPoint from, QPoint to);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Ctrl and the key.
    void CtrlKey(Key key);

private:
    void sync();

    _XDisplay* display_ = nullptr;
    bool extension_ = false;
};

} // namespace varnell
