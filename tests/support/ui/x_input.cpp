#include "x_input.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>

namespace varnell {

namespace {

// A pointer step, and how long Qt is given for each step and each button transition: long
// enough that the program handles it, short enough that no two clicks make a double click.
constexpr int kStepPixels = 12;
constexpr int kStepWaitMs = 8;
constexpr int kButtonWaitMs = 120;

KeySym Sym(XInput::Key key) {
    switch (key) {
    case XInput::Key::Control:
        return XK_Control_L;
    case XInput::Key::Escape:
        return XK_Escape;
    case XInput::Key::M:
        break;
    }
    return XK_m;
}

} // namespace

XInput::XInput() : display_(XOpenDisplay(nullptr)) {
    int event = 0, error = 0, major = 0, minor = 0;
    extension_ =
        display_ != nullptr && XTestQueryExtension(display_, &event, &error, &major, &minor);
}

XInput::~XInput() {
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

bool XInput::Valid() const {
    return extension_;
}

void XInput::sync() {
    XSync(display_, False);
}

void XInput::MoveTo(QPoint to) {
    const QPoint from = QCursor::pos();
    const int steps = std::max(1, (std::abs(to.x() - from.x()) + std::abs(to.y() - from.y())) /
                                      kStepPixels);
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        XTestFakeMotionEvent(display_, -1, p.x(), p.y(), CurrentTime);
        sync();
        QTest::qWait(kStepWaitMs);
    }
}

void XInput::Press(Button button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    sync();
    QTest::qWait(kButtonWaitMs);
}

void XInput::Release(Button button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    sync();
    QTest::qWait(kButtonWaitMs);
}

void XInput::Click(QPoint at, Button button) {
    MoveTo(at);
    Press(button);
    Release(button);
    // Apart from the next click, so that the two are not taken for a double click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void XInput::Drag(QPoint from, QPoint to) {
    MoveTo(from);
    Press(Button::Left);
    MoveTo(to);
    Release(Button::Left);
}

void XInput::KeyDown(Key key) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, Sym(key)), True, CurrentTime);
    sync();
    QTest::qWait(kStepWaitMs);
}

void XInput::KeyUp(Key key) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, Sym(key)), False, CurrentTime);
    sync();
    QTest::qWait(kStepWaitMs);
}

void XInput::CtrlKey(Key key) {
    KeyDown(Key::Control);
    KeyDown(key);
    KeyUp(key);
    KeyUp(Key::Control);
    QTest::qWait(kButtonWaitMs);
}

} // namespace varnell
