/*
 * Shows the window's picture in a scrolled viewport and passes mouse events on to the window's
 * tools. The scroll bars count screen pixels of the zoomed picture, so their ranges must be
 * renewed by UpdateScrollBars after a change of zoom or size and before a new position is set.
 * Painting subtracts the scroll position, draws the picture in pieces through PaintPicture and
 * lays the marks over it.
 */
#include "image_view.h"

#include "app/ui/common/dib_draw.h"
#include "hatch_tools.h"
#include "mdi_child.h"
#include "region_tools.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace varnell {

TImageView::TImageView(TfrmMDIChild& window) : QAbstractScrollArea(&window), window_(window) {
    setObjectName(QStringLiteral("ImageView"));
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events would arrive only while a button is held.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent); // the background is never erased
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

TIntPoint TImageView::ScrollPos() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// A scroll bar cuts a value to its range, so a position set before UpdateScrollBars may be limited
// by the old zoom.
void TImageView::SetScrollPos(TIntPoint scroll) {
    horizontalScrollBar()->setValue(scroll.X);
    verticalScrollBar()->setValue(scroll.Y);
}

void TImageView::UpdateScrollBars() {
    const TZoomModel& zoom = window_.Zoom();
    const TIntSize display = zoom.DisplaySize();
    // A picture that fits the view without scroll bars gets none, even when bars are showing
    // at the moment (they would take the very room that makes it fit).
    const QSize full = maximumViewportSize();
    // Example: a 1000 x 500 display in a view of 1000 x 500 whose bars leave a viewport of 985 x
    // 485. Measured by the viewport, both ranges would be 15 and the bars would hold each other
    // up; measured by the full size both are 0 and the bars go.
    const bool fits = display.Width <= full.width() && display.Height <= full.height();
    const QSize client = fits ? full : viewport()->size();
    const int step = zoom.ScrollStep();
    horizontalScrollBar()->setRange(0, std::max(display.Width - client.width(), 0));
    horizontalScrollBar()->setPageStep(std::max(client.width(), 1));
    horizontalScrollBar()->setSingleStep(step);
    verticalScrollBar()->setRange(0, std::max(display.Height - client.height(), 0));
    verticalScrollBar()->setPageStep(std::max(client.height(), 1));
    verticalScrollBar()->setSingleStep(step);
}

// Bars that appear or vanish resize the viewport too, which leads here again, so the ranges settle
// on the room really left.
void TImageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TImageView::scrollContentsBy(int, int) {
    // The hatch pattern stays with the window, so a scroll repaints rather than moves pixels.
    viewport()->update();
}

// Events of the viewport reach a scroll area here, so this is where the pointer leaving the
// picture area is noticed.
bool TImageView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave)
        window_.Tools().MouseLeave();
    return QAbstractScrollArea::viewportEvent(event);
}

void PaintPicture(QPainter& painter, const TDIBImage& image, const TZoomModel& zoom,
                  TIntPoint scroll, const QRect& client) {
    const TIntSize display = zoom.DisplaySize();
    // The exposed part in display coordinates, inside the displayed picture.
    const QRect shown = client.translated(scroll.X, scroll.Y)
                            .intersected(QRect(0, 0, display.Width, display.Height));
    if (shown.isEmpty() || image.IsEmpty())
        return;
    // A zoom of 1 or more is screen pixels per picture pixel; a negative one is picture pixels per
    // screen pixel, so -4 puts 4 x 4 picture pixels into one.
    const int z = zoom.Zoom();
    if (z >= 1) {
        // Whole picture pixels, pieces of at most kPaintPieceSize screen pixels.
        const int piece = std::max(kPaintPieceSize / z, 1);
        const int px0 = shown.left() / z;
        const int py0 = shown.top() / z;
        // right() is inclusive, so one is added, then z - 1 to round up. At zoom 4, screen columns
        // 5 to 10 need picture pixels 1 and 2: px0 = 5 / 4 = 1 and px1 = 14 / 4 = 3, exclusive.
        const int px1 = std::min((shown.right() + 1 + z - 1) / z, image.Width());
        const int py1 = std::min((shown.bottom() + 1 + z - 1) / z, image.Height());
        for (int py = py0; py < py1; py += piece)
            for (int px = px0; px < px1; px += piece) {
                const int w = std::min(piece, px1 - px);
                const int h = std::min(piece, py1 - py);
                DrawTo(painter, image, QRect(px * z - scroll.X, py * z - scroll.Y, w * z, h * z),
                       QRect(px, py, w, h));
            }
        return;
    }
    const int n = -z;
    for (int dy = shown.top(); dy <= shown.bottom(); dy += kPaintPieceSize)
        for (int dx = shown.left(); dx <= shown.right(); dx += kPaintPieceSize) {
            const int w = std::min(kPaintPieceSize, shown.right() + 1 - dx);
            const int h = std::min(kPaintPieceSize, shown.bottom() + 1 - dy);
            // The last screen pixel may stand for fewer than n picture pixels. With n 4 and a
            // width of 10, a one-pixel piece at dx 2 takes columns 8 and 9, so sw is 2 and not 4.
            const int sw = std::min(w * n, image.Width() - dx * n);
            const int sh = std::min(h * n, image.Height() - dy * n);
            DrawTo(painter, image, QRect(dx - scroll.X, dy - scroll.Y, w, h),
                   QRect(dx * n, dy * n, sw, sh));
        }
}

void TImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const TIntPoint scroll = ScrollPos();
    // ShownZoom and ShownImage belong together: the earlier picture may differ in size from the
    // current one.
    const TZoomModel zoom = window_.ShownZoom();
    const TIntSize display = zoom.DisplaySize();
    const QRect picture(-scroll.X, -scroll.Y, display.Width, display.Height);
    // PaintPicture draws whole picture pixels, which can reach past the exposed rectangle; the
    // clip cuts them off.
    painter.setClipRegion(event->region());
    // The form colour is black: whatever lies beside the picture.
    for (const QRect& r : event->region().subtracted(QRegion(picture)))
        painter.fillRect(r, Qt::black);
    for (const QRect& r : event->region())
        PaintPicture(painter, window_.ShownImage(), zoom, scroll, r);
    // Later layers cover earlier ones: regions over the picture, areas over those and the tools'
    // drawing on top.
    PaintRegions(painter, window_.Regions(), zoom, scroll);
    PaintHatchAreas(painter, window_.Areas(), zoom, scroll);
    window_.Tools().Paint(painter);
}

void TImageView::mousePressEvent(QMouseEvent* event) {
    window_.Tools().MouseDown(event->position().toPoint(), event->button(), event->modifiers());
}

void TImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TImageView::mouseMoveEvent(QMouseEvent* event) {
    window_.Tools().MouseMove(event->position().toPoint(), event->modifiers());
}

// Releases of other buttons are dropped, while presses of all buttons go to the tools.
void TImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        window_.Tools().MouseUp(event->position().toPoint(), event->modifiers());
}

void TImageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Fine-grained wheels (touchpads) send parts of a notch: they add up to whole steps.
    wheelTurn_ += event->angleDelta().y();
    // A step is 120 units: three turns of 50 make 150, which zooms in once and leaves 30 for the
    // next event. Turning back first uses up that rest.
    for (; wheelTurn_ >= QWheelEvent::DefaultDeltasPerStep;
         wheelTurn_ -= QWheelEvent::DefaultDeltasPerStep)
        window_.ZoomIn();
    for (; wheelTurn_ <= -QWheelEvent::DefaultDeltasPerStep;
         wheelTurn_ += QWheelEvent::DefaultDeltasPerStep)
        window_.ZoomOut();
    event->accept();
}

void TImageView::contextMenuEvent(QContextMenuEvent* event) {
    window_.ShowPopupMenu(event->globalPos());
}

} // namespace varnell
