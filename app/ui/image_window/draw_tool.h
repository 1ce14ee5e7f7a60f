#pragma once
// Rubber bands: the rectangle, the moved fixed rectangle and the free-hand polyline that a
// drag shows. They are drawn in inverting mode, so a band is visible on any picture; each step
// reports the part of the window it touched, so that only that part is repainted.

#include "platform/core/geometry.h"

#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>

namespace varnell {

// The window pixels that the four edges of a rectangle drawn with a pen of the given width
// cover, with a pixel of margin for the joins.
QRegion EdgeBands(const QRect& rect, int penWidth);

class TDrawTool {
public:
    virtual ~TDrawTool() = default;

    // Starts drawing at the point with a pen of 1 or 2 pixels.
    virtual QRegion StartDrawing(QPoint point, int penWidth);
    // Moves the band to the new point; returns the old and the new band's area.
    virtual QRegion DrawTo(QPoint point);
    // Ends drawing; returns the band's area (to be repainted without it).
    virtual QRegion FinishDrawing();

    bool Drawing() const { return drawing_; }
    QPoint StartPoint() const { return start_; }
    QPoint CurrentPoint() const { return current_; }
    int PenWidth() const { return penWidth_; }
    // The normalised rectangle from the start to the current point (right and bottom at the
    // points themselves: a click gives an empty rectangle).
    TIntRect BandRect() const;
    // Paints the band onto the window while drawing.
    void Paint(QPainter& painter) const;

protected:
    virtual void PaintShape(QPainter& painter) const = 0;
    // The window pixels the band covers.
    virtual QRegion ShapeArea() const = 0;
    QRegion Outline(const QRect& rect) const;

    QPoint start_;
    QPoint current_;
    int penWidth_ = 1;
    bool drawing_ = false;
};

class TRectTool : public TDrawTool {
protected:
    void PaintShape(QPainter& painter) const override;
    QRegion ShapeArea() const override;
};

// A fixed rectangle moved by the drag (the print layout uses it).
class TConstRectTool : public TDrawTool {
public:
    void SetFixedRect(const QRect& rect) { fixed_ = rect; }
    QRect FixedRect() const { return fixed_; }
    // The fixed rectangle moved by the drag so far.
    QRect MovedRect() const { return fixed_.translated(current_ - start_); }
    // Ends the drag and moves the fixed rectangle by the total offset.
    QRegion FinishDrawing() override;

protected:
    void PaintShape(QPainter& painter) const override;
    QRegion ShapeArea() const override;

private:
    QRect fixed_;
};

class TPolygonTool : public TDrawTool {
public:
    QRegion StartDrawing(QPoint point, int penWidth) override;
    // Appends the point and draws the line to it.
    QRegion DrawTo(QPoint point) override;
    // The points of the last drawing (kept after it ends).
    const QPolygon& Points() const { return points_; }

protected:
    void PaintShape(QPainter& painter) const override;
    QRegion ShapeArea() const override;

private:
    QPolygon points_;
};

// Inverting pen: drawing twice restores the picture.
void SetInvertingPen(QPainter& painter, int width);

} // namespace varnell
