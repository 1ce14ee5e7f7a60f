/*
 * Shows a picture unscaled in a scrolled sub-window and supplies the factory that makes such
 * windows. The window owns the picture, and the view inside only refers to it. A close request
 * goes through the closeQuery callback first, and an accepted one deletes the window.
 */
#include "placeholder_image_window.h"

#include "app/image/dib_draw.h"
#include "app/shell/cursors.h"
#include "app/shell/icons.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPainter>
#include <QScrollArea>

namespace varnell {

namespace {

// The picture at one to one.
class PictureView final : public QWidget {
public:
    PictureView(const Picture& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
        // The fixed size makes the scroll area scroll instead of squeezing the view. It is read
        // once, so a later change of the picture's size would not be followed.
        setFixedSize(picture.Width(), picture.Height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        DrawAt(painter, picture_, 0, 0);
    }

private:
    const Picture& picture_;
};

} // namespace

ImageWindow* imageWindowOf(QMdiSubWindow* window) {
    // The two types are unrelated, so the cast looks at the real object. It gives null for a null
    // pointer and for other kinds of sub-window.
    return dynamic_cast<ImageWindow*>(window);
}

PlaceholderImageWindow::PlaceholderImageWindow(std::unique_ptr<Picture> picture,
                                               const QString& name, ImageWindowCallbacks callbacks)
    : picture_(std::move(picture)), callbacks_(std::move(callbacks)) {
    // Closing then destroys the window instead of hiding it, which sets off the destroyed signal
    // the main window listens to.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMDIChild"));
    setWindowIcon(programIcon(IconId::ShowPictures));
    scroll_ = new QScrollArea(this);
    view_ = new PictureView(*picture_, scroll_);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignCenter);
    setWidget(scroll_);
    setFileName(name);
}

void PlaceholderImageWindow::setFileName(const QString& name) {
    fileName_ = name;
    setWindowTitle(name);
}

void PlaceholderImageWindow::fitWindowToImage() {
    resize(picture_->Width() + 40, picture_->Height() + 60);
}

void PlaceholderImageWindow::setToolCursor(int toolMode) {
    scroll_->viewport()->setCursor(programCursor(toolCursorName(toolMode)));
}

void PlaceholderImageWindow::closeEvent(QCloseEvent* event) {
    // Without a callback the window closes unasked. Ignoring the event is what keeps it open.
    if (callbacks_.closeQuery && !callbacks_.closeQuery(*this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

ImageWindow* PlaceholderImageWindowFactory::create(QMdiArea& area, const uint8_t&,
                                                   std::unique_ptr<Picture> picture,
                                                   const QString& name, QPoint topLeft,
                                                   ImageWindowCallbacks callbacks) {
    auto* window = new PlaceholderImageWindow(std::move(picture), name, std::move(callbacks));
    area.addSubWindow(window);
    // A sensible first size: the picture, but no more than most of the area.
    const QSize limit = area.viewport()->size() * 0.8;
    // In an area of 1000 x 700 the limit is 800 x 560, so a picture of 2000 x 300 gets a window of
    // 800 x 360. The limit never falls below 320 x 240, even in a tiny area.
    window->resize(std::min(window->picture().Width() + 40, std::max(limit.width(), 320)),
                   std::min(window->picture().Height() + 60, std::max(limit.height(), 240)));
    window->move(topLeft);
    window->show();
    return window;
}

} // namespace varnell
