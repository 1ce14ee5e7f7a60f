/*
 * Handles the crop frame from hit test through drag to painting. BeginDrag fixes which part was
 * hit, Drag moves the edges belonging to that part, and EndDrag puts them in order again. During a
 * drag the edges in frame_ may cross, so readers go through Frame(). The drag methods return the
 * region that the window must repaint, covering the old and new outlines where both matter.
 */
#include "crop_unit.h"

#include "app/core/marks/rect_conversions.h"
#include "draw_tool.h"

#include <algorithm>
#include <cstdlib>

namespace varnell {

TIntRect TCropRectTool::Frame() const {
    return {std::min(frame_.Left, frame_.Right), std::min(frame_.Top, frame_.Bottom),
            std::max(frame_.Left, frame_.Right), std::max(frame_.Top, frame_.Bottom)};
}

int TCropRectTool::HitTest(QPoint p) const {
    const TIntRect f = Frame();
    if (f.IsEmpty())
        return kCropOutside;
    const int x = p.x();
    const int y = p.y();
    // The bands run 3 pixels past the ends of each edge, so a corner can also be caught from just
    // outside the frame.
    const bool inRows = y >= f.Top - kBand && y <= f.Bottom + kBand;
    const bool inColumns = x >= f.Left - kBand && x <= f.Right + kBand;
    // With the left edge at 10, x from 7 to 13 is on the band and 14 is already inside.
    const bool left = inRows && std::abs(x - f.Left) <= kBand;
    const bool top = inColumns && std::abs(y - f.Top) <= kBand;
    const bool right = inRows && std::abs(x - f.Right) <= kBand;
    const bool bottom = inColumns && std::abs(y - f.Bottom) <= kBand;
    // Corners are tested before edges, because at a corner both edge flags are set and the edge
    // tests would take it first.
    if (left && top)
        return kCropLeftTop;
    if (top && right)
        return kCropTopRight;
    if (right && bottom)
        return kCropRightBottom;
    if (bottom && left)
        return kCropBottomLeft;
    if (left)
        return kCropLeft;
    if (top)
        return kCropTop;
    if (right)
        return kCropRight;
    if (bottom)
        return kCropBottom;
    if (x > f.Left && x < f.Right && y > f.Top && y < f.Bottom)
        return kCropInside;
    return kCropOutside;
}

Qt::CursorShape TCropRectTool::CursorShape(int hit) {
    switch (hit) {
    case kCropLeft:
    case kCropRight:
        return Qt::SizeHorCursor;
    case kCropTop:
    case kCropBottom:
        return Qt::SizeVerCursor;
    case kCropLeftTop:
    case kCropRightBottom:
        return Qt::SizeFDiagCursor;
    case kCropTopRight:
    case kCropBottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::BitmapCursor;
    }
}

QRegion TCropRectTool::Area() const {
    const TIntRect f = Frame();
    // Only a frame collapsed in both directions has no area. One that is flat in a single
    // direction still gives bands, so its former outline is repainted.
    if (f.Left == f.Right && f.Top == f.Bottom)
        return {};
    return EdgeBands(ToQRect(f), penWidth_);
}

QRegion TCropRectTool::BeginDrag(QPoint point) {
    // Taken before frame_ changes, so that the old frame is erased when a new one starts
    // elsewhere.
    const QRegion before = Area();
    hit_ = HitTest(point);
    if (hit_ == kCropOutside) {
        frame_ = {point.x(), point.y(), point.x() + 1, point.y() + 1};
        hit_ = kCropRightBottom; // a new frame grows from its first corner
    } else {
        // The hit code was found on the ordered frame, so the stored edges must be in the same
        // order for Drag to move the right ones.
        frame_ = Frame();
    }
    dragging_ = true;
    last_ = point;
    return before.united(Area());
}

QRegion TCropRectTool::Drag(QPoint point) {
    if (!dragging_)
        return {};
    const QRegion before = Area();
    // Movement is relative to the last point, so an edge keeps its distance from the pointer: a
    // left edge at 10 caught at 12 and pulled to 20 ends at 18.
    const int dx = point.x() - last_.x();
    const int dy = point.y() - last_.y();
    last_ = point;
    const bool moveAll = hit_ == kCropInside;
    // A corner moves one horizontal and one vertical edge; a hit inside moves all four by the same
    // amount, which keeps the size.
    if (moveAll || hit_ == kCropLeft || hit_ == kCropLeftTop || hit_ == kCropBottomLeft)
        frame_.Left += dx;
    if (moveAll || hit_ == kCropRight || hit_ == kCropTopRight || hit_ == kCropRightBottom)
        frame_.Right += dx;
    if (moveAll || hit_ == kCropTop || hit_ == kCropLeftTop || hit_ == kCropTopRight)
        frame_.Top += dy;
    if (moveAll || hit_ == kCropBottom || hit_ == kCropRightBottom || hit_ == kCropBottomLeft)
        frame_.Bottom += dy;
    return before.united(Area());
}

QRegion TCropRectTool::EndDrag() {
    dragging_ = false;
    // An edge pulled past its opposite is swapped back here, so that the stored frame is ordered
    // once the drag is over.
    frame_ = Frame();
    return Area();
}

QRegion TCropRectTool::Clear() {
    // The old outline is what must be repainted, so it is taken before the frame is emptied.
    const QRegion before = Area();
    frame_ = {};
    dragging_ = false;
    hit_ = kCropOutside;
    return before;
}

void TCropRectTool::Paint(QPainter& painter) const {
    const TIntRect f = Frame();
    if (f.IsEmpty())
        return;
    // The saved state keeps the inverting mode and pen from affecting whatever is painted next.
    painter.save();
    SetInvertingPen(painter, penWidth_);
    painter.drawRect(ToQRect(f));
    painter.restore();
}

} // namespace varnell
