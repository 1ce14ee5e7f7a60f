#include "note_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QToolTip>
#include <QWindow>

namespace varnell {

namespace {

constexpr int kMargin = 3;
// How long the note may take to appear on the screen before it is painted anyway.
constexpr int kExposeWaitMs = 500;
constexpr int kExposePollMs = 2;

} // namespace

TNoteWindow::TNoteWindow(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("NoteWindow"));
    setPalette(QToolTip::palette());
    setAutoFillBackground(true);
    setFont(QToolTip::font());
    setWordWrap(true);
    setMargin(kMargin);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

QRect TNoteWindow::RectFor(const QString& text, QPoint topLeft) const {
    const int border = 2 * (kMargin + frameWidth());
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, kMaxWidth - border, 100000),
                                                    Qt::TextWordWrap | Qt::AlignLeft, text);
    return {topLeft, QSize(std::min(bounds.width() + border, kMaxWidth), bounds.height() + border)};
}

void TNoteWindow::ShowNote(const QString& text, QPoint cursor) {
    setText(text);
    setGeometry(RectFor(text, cursor + QPoint(kCursorOffset, 0)));
    show();
    raise();
    // The player blocks while the note is up: let the window reach the screen first, taking no
    // input meanwhile.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() != nullptr && !windowHandle()->isExposed() &&
           waited.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(kExposePollMs);
    }
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace varnell
