#include "placeholder_image_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>
#include <QScrollArea>

namespace varnell {

ImageWindow* imageWindowOf(QMdiSubWindow* window) {
    return dynamic_cast<ImageWindow*>(window);
}

PlaceholderImageWindow::PlaceholderImageWindow(std::unique_ptr<Picture> picture,
                                               const QString& name, ImageWindowCallbacks callbacks)
    : picture_(std::move(picture)), callbacks_(std::move(callbacks)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMDIChild"));
    scroll_ = new QScrollArea(this);
    view_ = new QLabel(scroll_);
    view_->setPixmap(QPixmap::fromImage(picture_->image()));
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

void PlaceholderImageWindow::closeEvent(QCloseEvent* event) {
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
    window->resize(std::min(window->picture().Width() + 40, std::max(limit.width(), 320)),
                   std::min(window->picture().Height() + 60, std::max(limit.height(), 240)));
    window->move(topLeft);
    window->show();
    return window;
}

} // namespace varnell
