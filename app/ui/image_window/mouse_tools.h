#pragma once
// TMouseTools: what a press, a move and a release of the mouse do in an image window under
// the current tool. It owns the window's rectangle, polygon and crop tools and works through
// the window's ToolContext.

#include "crop_unit.h"
#include "draw_tool.h"
#include "tool_context.h"

#include <QPainter>

namespace varnell {

class TMouseTools {
public:
    explicit TMouseTools(ToolContext& context) : c_(context) {}

    void MouseDown(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void MouseMove(QPoint point, Qt::KeyboardModifiers modifiers);
    void MouseUp(QPoint point, Qt::KeyboardModifiers modifiers);
    // The cursor leaves the window: no hovering any more.
    void MouseLeave();

    // Paints the rubber band and the crop frame over the picture.
    void Paint(QPainter& painter) const;
    // Erases and empties the crop frame (window deactivated, tool changed).
    void ClearCropFrame();
    // The cursor the window shows for the current tool when nothing is hovered.
    void UpdateCursor();

    bool Dragging() const { return dragging_; }
    bool Hovering() const { return hover_; }
    // The last finished crop frame in picture coordinates, clipped to the picture.
    TIntRect CropRect() const { return cropRect_; }
    // Erases the frame and forgets the last one.
    void ClearCropRect();
    const TCropRectTool& CropTool() const { return crop_; }
    const TPolygonTool& PolygonTool() const { return polygon_; }

private:
    // Clamps a client point to the visible part of the picture (the drag cannot leave it).
    QPoint Confine(QPoint point) const;
    QPoint Snap(QPoint point) const;
    TIntPoint PicturePoint(QPoint client) const;
    void ShowReadout(QPoint point);
    void UpdateHover(QPoint point);
    TIntRect CropFrameInPicture() const;

    ToolContext& c_;
    TRectTool rect_;
    TPolygonTool polygon_;
    TCropRectTool crop_;
    TIntRect cropRect_;
    TToolMode dragTool_ = kToolNone;
    bool dragging_ = false;
    bool hover_ = false;
    bool startedOnRegion_ = false;
};

} // namespace varnell
