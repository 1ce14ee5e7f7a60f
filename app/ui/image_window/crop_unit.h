#pragma once
// TCropRectTool: the crop frame of an image window. The frame is kept in window client
// coordinates; its edges can be dragged one by one, by the corners or as a whole, and a click
// inside it crops the picture. Hit codes: 0 outside (or no frame), 1 inside, 2..5 the left,
// top, right and bottom edge bands, 6..9 the corners left-top, top-right, right-bottom and
// bottom-left. Each edge band reaches 3 pixels to either side of the edge.

#include "platform/core/geometry.h"

#include <QCursor>
#include <QPainter>
#include <QPoint>
#include <QRegion>

namespace varnell {

enum TCropHit : int {
    kCropOutside = 0,
    kCropInside = 1,
    kCropLeft = 2,
    kCropTop = 3,
    kCropRight = 4,
    kCropBottom = 5,
    kCropLeftTop = 6,
    kCropTopRight = 7,
    kCropRightBottom = 8,
    kCropBottomLeft = 9,
};

class TCropRectTool {
public:
    static constexpr int kBand = 3;

    bool HasFrame() const { return !frame_.IsEmpty(); }
    // The frame, normalised, in client coordinates.
    TIntRect Frame() const;
    void SetFrame(const TIntRect& frame) { frame_ = frame; }
    int HitTest(QPoint point) const;
    // The cursor shape of a hit code; kCropOutside and kCropInside are the window's own
    // cursors ("CROP", "DOCROP") and give Qt::BitmapCursor here.
    static Qt::CursorShape CursorShape(int hit);

    // Starts a drag at the point: a new frame (right and bottom one past the point) outside
    // the frame, otherwise the part that was hit. Returns the area to repaint.
    QRegion BeginDrag(QPoint point);
    QRegion Drag(QPoint point);
    QRegion EndDrag();
    // Erases and empties the frame.
    QRegion Clear();

    bool Dragging() const { return dragging_; }
    int DragHit() const { return hit_; }
    void Paint(QPainter& painter) const;

private:
    QRegion Area() const;

    TIntRect frame_;
    int hit_ = kCropOutside;
    bool dragging_ = false;
    QPoint last_;
    int penWidth_ = 1;
};

} // namespace varnell
