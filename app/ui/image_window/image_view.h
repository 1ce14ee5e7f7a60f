#pragma once
// The client area of an image window: a scrolled view that paints the picture through
// DrawScaled in pieces, then the reference regions, the hatch areas and the tools' frames, and
// hands the mouse to the window's tools.

#include "platform/core/geometry.h"

#include <QAbstractScrollArea>

namespace varnell {

class TfrmMDIChild;

// Largest piece of the picture, in screen pixels each way, drawn in one resampling call.
constexpr int kPaintPieceSize = 2048;

class TImageView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TImageView(TfrmMDIChild& window);

    TIntPoint ScrollPos() const;
    void SetScrollPos(TIntPoint scroll);
    // Scroll ranges and steps for the window's zoom and the current viewport size.
    void UpdateScrollBars();

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The second press of two quick clicks: a press like any other, so every click counts.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // With Ctrl the wheel zooms one step a notch (up in, down out); without it, it scrolls.
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    TfrmMDIChild& window_;
    int wheelTurn_ = 0; // Ctrl+wheel turn not yet made into a zoom step
};

// Paints the visible part of a picture at a zoom into the client rectangle: pieces of at most
// kPaintPieceSize screen pixels, each resampled by DrawScaled.
class TDIBImage;
class TZoomModel;
void PaintPicture(QPainter& painter, const TDIBImage& image, const TZoomModel& zoom,
                  TIntPoint scroll, const QRect& client);

} // namespace varnell
