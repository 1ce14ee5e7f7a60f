/*
 * Watches a tool bar's resize events and shows the given buttons with text only while the bar's
 * whole layout fits its width.
 */
#include "toolbar_fit.h"

#include <QEvent>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>

namespace varnell {

namespace {

class CaptionFit final : public QObject {
public:
    CaptionFit(QToolBar& bar, QList<QToolButton*> captioned)
        : QObject(&bar), bar_(bar), captioned_(std::move(captioned)) {
        bar.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &bar_ && event->type() == QEvent::Resize && !fitting_)
            fit();
        return false;
    }

private:
    void setCaptions(bool on) {
        for (QToolButton* button : captioned_)
            button->setToolButtonStyle(on ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        // Discards the cached size hint, which fit() reads right afterwards.
        bar_.layout()->invalidate();
    }

    // Captions go on first, because only then does the hint tell whether they fit: if it is 680
    // pixels, a bar of 600 gets icons only and one of 680 keeps the text. The flag ignores resizes
    // raised meanwhile.
    void fit() {
        fitting_ = true;
        setCaptions(true);
        if (bar_.layout()->sizeHint().width() > bar_.width())
            setCaptions(false);
        fitting_ = false;
    }

    QToolBar& bar_;
    QList<QToolButton*> captioned_;
    bool fitting_ = false;
};

} // namespace

void DropCaptionsWhenNarrow(QToolBar& bar, QList<QToolButton*> captioned) {
    new CaptionFit(bar, std::move(captioned)); // owned by the bar
}

} // namespace varnell
