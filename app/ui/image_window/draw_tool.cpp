/*
 * Draws rubber-band shapes over the picture while the mouse is dragged. TDrawTool keeps the start
 * and current points and the drawing state, and the derived tools supply the shape and its area.
 * StartDrawing, DrawTo and FinishDrawing return regions to repaint, and Paint draws the shape only
 * between start and finish.
 */
#include "draw_tool.h"

#include <algorithm>

namespace varnell {

void SetInvertingPen(QPainter& painter, int width) {
    // XOR with white inverts each channel, 0x30 becoming 0xCF, so the line shows on both dark and
    // light pixels. Drawing twice over a pixel restores it.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setWidth(width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

QRegion TDrawTool::StartDrawing(QPoint point, int penWidth) {
    // Every width other than 2 is taken as 1.
    penWidth_ = penWidth == 2 ? 2 : 1;
    start_ = current_ = point;
    drawing_ = true;
    return ShapeArea();
}

QRegion TDrawTool::DrawTo(QPoint point) {
    if (!drawing_)
        return {};
    // The shape's area before and after the move is joined, so the repaint also removes the old
    // outline.
    const QRegion before = ShapeArea();
    current_ = point;
    return before.united(ShapeArea());
}

QRegion TDrawTool::FinishDrawing() {
    if (!drawing_)
        return {};
    const QRegion area = ShapeArea();
    // From here on Paint draws nothing, so repainting the returned area erases the shape.
    drawing_ = false;
    return area;
}

// Orders the two points for a drag in any direction: from (30,5) to (10,8) gives 10, 5, 30, 8.
// Right and bottom are the points themselves, with nothing added.
TIntRect TDrawTool::BandRect() const {
    return {std::min(start_.x(), current_.x()), std::min(start_.y(), current_.y()),
            std::max(start_.x(), current_.x()), std::max(start_.y(), current_.y())};
}

void TDrawTool::Paint(QPainter& painter) const {
    if (!drawing_)
        return;
    painter.save();
    SetInvertingPen(painter, penWidth_);
    PaintShape(painter);
    painter.restore();
}

// Covers the edges but not the interior, so dragging a large frame does not repaint the whole
// picture inside it.
QRegion EdgeBands(const QRect& r, int penWidth) {
    // The four edges with the pen's width and a pixel of margin for antialiasing-free joins.
    const int m = penWidth + 1;
    QRegion region;
    // Each band is 2m + 1 pixels thick, centred on its edge: pen width 1 gives m = 2 and a band of
    // 5.
    region += QRect(r.left() - m, r.top() - m, r.width() + 2 * m, 2 * m + 1);
    region += QRect(r.left() - m, r.bottom() - m, r.width() + 2 * m, 2 * m + 1);
    region += QRect(r.left() - m, r.top() - m, 2 * m + 1, r.height() + 2 * m);
    region += QRect(r.right() - m, r.top() - m, 2 * m + 1, r.height() + 2 * m);
    return region;
}

QRegion TDrawTool::Outline(const QRect& rect) const {
    return EdgeBands(rect.normalized(), penWidth_);
}

void TRectTool::PaintShape(QPainter& painter) const {
    const QRect r = QRect(start_, current_).normalized();
    // QRect counts both corner pixels, and drawRect puts its right line at left + width. Points at
    // 10 and 20 give width 11 and a line at 21; the adjustment brings it back to 20.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

QRegion TRectTool::ShapeArea() const {
    return Outline(QRect(start_, current_));
}

QRegion TConstRectTool::FinishDrawing() {
    const QRegion area = TDrawTool::FinishDrawing();
    // The drag's offset is made part of the rectangle. Setting start_ to current_ afterwards makes
    // the offset zero, so a second call does not move it again.
    fixed_ = fixed_.translated(current_ - start_);
    start_ = current_;
    return area;
}

void TConstRectTool::PaintShape(QPainter& painter) const {
    painter.drawRect(MovedRect());
}

QRegion TConstRectTool::ShapeArea() const {
    return Outline(MovedRect());
}

QRegion TPolygonTool::StartDrawing(QPoint point, int penWidth) {
    // The points are reset before the base call, because that call returns ShapeArea(), which is
    // computed from them.
    points_.clear();
    points_ << point;
    return TDrawTool::StartDrawing(point, penWidth);
}

QRegion TPolygonTool::DrawTo(QPoint point) {
    if (!drawing_)
        return {};
    const QPoint last = points_.isEmpty() ? point : points_.last();
    points_ << point;
    current_ = point;
    const int m = penWidth_ + 1;
    // Only the newest segment needs repainting, as the earlier ones do not change; the margin
    // covers the pen width.
    return QRegion(QRect(last, point).normalized().adjusted(-m, -m, m, m));
}

void TPolygonTool::PaintShape(QPainter& painter) const {
    // XOR-drawn joints would erase themselves; the polyline is drawn in one stroke.
    painter.drawPolyline(points_);
}

QRegion TPolygonTool::ShapeArea() const {
    const int m = penWidth_ + 1;
    // Bounds all points so far, so that finishing erases the whole line and not just its last
    // segment.
    return QRegion(points_.boundingRect().adjusted(-m, -m, m, m));
}

} // namespace varnell
