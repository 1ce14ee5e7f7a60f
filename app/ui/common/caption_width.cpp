#include "caption_width.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace varnell {

namespace {

// The title bar holds the window icon on the left and up to three buttons on the right, each
// about as wide as the bar is high, and a margin on each side of the caption.
constexpr int kTitleBarSquares = 4;

class CaptionWidthKeeper final : public QObject {
public:
    explicit CaptionWidthKeeper(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            switch (event->type()) {
            case QEvent::WindowTitleChange:
            case QEvent::FontChange:
            case QEvent::Polish:
            case QEvent::Show:
                apply();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        int layoutWidth = 0;
        if (QLayout* layout = window_.layout())
            layoutWidth = layout->totalMinimumSize().width();
        const int width =
            std::max({layoutWidth, captionWidth(window_, window_.windowTitle()), minimum_});
        if (window_.minimumWidth() != width)
            window_.setMinimumWidth(width);
        if (window_.width() < width)
            window_.resize(width, window_.height());
    }

    QWidget& window_;
    const int minimum_ = window_.minimumWidth(); // what the window asked for itself
};

} // namespace

int captionWidth(const QWidget& window, const QString& caption) {
    const QStyle* style = window.style() != nullptr ? window.style() : QApplication::style();
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    const QFontMetrics metrics(titleFont);
    return metrics.horizontalAdvance(caption) +
           kTitleBarSquares * style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

void keepCaptionVisible(QWidget& window) {
    new CaptionWidthKeeper(window); // owned by the window
}

} // namespace varnell
