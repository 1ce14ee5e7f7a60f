/*
 * Turns presses, moves and releases given in client coordinates into rubber bands, a polygon, a
 * crop frame, zoom steps and status text. A left press inside the picture sets dragging_ and keeps
 * the current tool in dragTool_; moves pass a confined point to that tool's drawing object, and
 * the release ends the drawing and hands on the result. The drawing calls return what has to be
 * redrawn, which goes straight to c_.Repaint. Zoom and scroll position are read afresh from the
 * context, so a point must be converted before a step that zooms or scrolls.
 */
#include "mouse_tools.h"

#include "color_pick_tool.h"
#include "hatch_tools.h"
#include "region_tools.h"
#include "tool_cursors.h"

#include <algorithm>
#include <cstdlib>

namespace varnell {

namespace {

bool ctrlHeld(Qt::KeyboardModifiers modifiers) {
    return modifiers.testFlag(Qt::ControlModifier);
}

// Tools whose rubber band follows the drag only when it did not start on a region and Ctrl is
// not held.
bool guardedBandTool(TToolMode tool) {
    // The bands of kToolZoomIn and kToolFromImage are not listed, so Ctrl has no effect on them.
    return IsReferenceTool(tool) || tool == kToolRectAreaInt || tool == kToolRectAreaExt;
}

} // namespace

QPoint TMouseTools::Confine(QPoint point) const {
    const TIntSize display = c_.Zoom().DisplaySize();
    const TIntPoint scroll = c_.ScrollPos();
    const TIntSize client = c_.ClientSize();
    // The last visible pixel: a picture displayed 300 wide, scrolled by 250 in a client 200 wide,
    // gives min(50, 200) - 1 = 49.
    const int right = std::min(display.Width - scroll.X, client.Width) - 1;
    const int bottom = std::min(display.Height - scroll.Y, client.Height) - 1;
    // std::clamp needs its lower bound not to exceed the upper one; min(0, right) keeps that true
    // when right is negative.
    return {std::clamp(point.x(), std::min(0, right), right),
            std::clamp(point.y(), std::min(0, bottom), bottom)};
}

QPoint TMouseTools::Snap(QPoint point) const {
    const TIntPoint p = c_.Zoom().SnapToGrid({point.x(), point.y()}, c_.ScrollPos());
    return {p.X, p.Y};
}

TIntPoint TMouseTools::PicturePoint(QPoint client) const {
    return c_.Zoom().ClientToPicture({client.x(), client.y()}, c_.ScrollPos());
}

void TMouseTools::ShowReadout(QPoint point) {
    // Outside the picture there is no pixel to read, so the previous status text stays.
    if (!c_.Zoom().InsidePicture({point.x(), point.y()}, c_.ScrollPos()))
        return;
    const TIntPoint p = PicturePoint(point);
    c_.StatusText(PixelReadout(c_.Image(), p.X, p.Y));
}

void TMouseTools::UpdateHover(QPoint point) {
    // RegionAt gives a negative index when no region is hit.
    hover_ = RegionAt(c_.Regions(), c_.Zoom(), c_.ScrollPos(), point) >= 0;
    c_.SetViewCursor(hover_ ? QCursor(Qt::ArrowCursor) : ToolCursor(c_.ToolMode()));
}

void TMouseTools::UpdateCursor() {
    hover_ = false;
    c_.SetViewCursor(ToolCursor(c_.ToolMode()));
}

TIntRect TMouseTools::CropFrameInPicture() const {
    const TIntRect r = c_.Zoom().ClientRectToPicture(crop_.Frame(), c_.ScrollPos());
    const int32_t w = c_.Image().Width();
    const int32_t h = c_.Image().Height();
    // Right and Bottom may equal the width and height, since a size is Right - Left. In a picture
    // 100 wide, -5..120 becomes 0..100, and a frame wholly outside collapses to zero width.
    return {std::clamp(r.Left, 0, w), std::clamp(r.Top, 0, h), std::clamp(r.Right, 0, w),
            std::clamp(r.Bottom, 0, h)};
}

void TMouseTools::MouseDown(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button != Qt::LeftButton || dragging_)
        return;
    if (!c_.Zoom().InsidePicture({point.x(), point.y()}, c_.ScrollPos()))
        return;
    const TToolMode tool = c_.ToolMode();
    dragging_ = true;
    dragTool_ = tool;
    startedOnRegion_ = false;
    const QPoint p = Snap(point);

    if (IsReferenceTool(tool)) {
        const int index = RegionAt(c_.Regions(), c_.Zoom(), c_.ScrollPos(), point);
        if (index >= 0) {
            // dragging_ stays set after this return, so the release still ends the press; the flag
            // keeps moves from drawing a band meanwhile.
            startedOnRegion_ = true;
            hover_ = true;
            ActivateRegion(c_, index);
            return;
        }
    }
    switch (tool) {
    case kToolZoomIn:
    case kToolRectAreaInt:
    case kToolRectAreaExt:
        if (!(guardedBandTool(tool) && ctrlHeld(modifiers)))
            c_.Repaint(rect_.StartDrawing(p, 2));
        break;
    case kToolZoomOut: {
        // Taken before ZoomOut, because the conversion depends on the zoom and scroll position
        // that the next calls change.
        const TIntPoint at = PicturePoint(p);
        c_.ZoomOut();
        c_.CenterOn(at);
        break;
    }
    case kToolFromImage:
        c_.Repaint(rect_.StartDrawing(p, 1));
        break;
    case kToolCrop:
        if (crop_.HitTest(point) == kCropInside) {
            c_.SetViewCursor(QCursor(Qt::ArrowCursor));
            // The frame is converted before Clear empties it. dragging_ is reset before c_.Crop
            // runs, so the release that follows this press returns at once.
            const TIntRect frame = CropFrameInPicture();
            dragging_ = false;
            c_.Repaint(crop_.Clear());
            c_.Crop(frame);
            c_.SetViewCursor(ToolCursor(c_.ToolMode()));
        } else {
            c_.Repaint(crop_.BeginDrag(p));
        }
        break;
    case kToolPolyAreaInt:
    case kToolPolyAreaExt:
        c_.Repaint(polygon_.StartDrawing(p, 1));
        break;
    default:
        if (IsReferenceTool(tool) && !ctrlHeld(modifiers))
            c_.Repaint(rect_.StartDrawing(p, 1));
        break;
    }
}

void TMouseTools::MouseMove(QPoint point, Qt::KeyboardModifiers modifiers) {
    // During a drag the tool of the press counts, even if the window's tool mode has changed
    // since.
    const TToolMode tool = dragging_ ? dragTool_ : c_.ToolMode();
    if (tool == kToolCrop) {
        if (crop_.Dragging()) {
            const TIntRect f = CropFrameInPicture();
            c_.StatusText(QStringLiteral("(%1,%2) -> (%3,%4) = (%5 x %6)")
                              .arg(f.Left)
                              .arg(f.Top)
                              .arg(f.Right)
                              .arg(f.Bottom)
                              .arg(std::abs(f.Right - f.Left))
                              .arg(std::abs(f.Bottom - f.Top)));
        } else if (c_.Zoom().InsidePicture({point.x(), point.y()}, c_.ScrollPos())) {
            const TIntPoint p = PicturePoint(point);
            c_.StatusText(QStringLiteral("(%1,%2)").arg(p.X).arg(p.Y));
        }
    } else {
        ShowReadout(point);
    }
    if (!dragging_ && IsReferenceTool(tool))
        UpdateHover(point);
    if (!dragging_ && tool == kToolCrop && crop_.HasFrame()) {
        const int hit = crop_.HitTest(point);
        const Qt::CursorShape shape = TCropRectTool::CursorShape(hit);
        // Qt::BitmapCursor marks a hit without a standard shape: inside the frame the DoCrop
        // cursor shows, elsewhere the crop tool's own.
        if (shape != Qt::BitmapCursor)
            c_.SetViewCursor(QCursor(shape));
        else
            c_.SetViewCursor(hit == kCropInside ? NamedCursor(TCursorName::DoCrop)
                                                : ToolCursor(kToolCrop));
    }
    if (!dragging_)
        return;

    QPoint p = Confine(point);
    // Snapping comes after confining and only from zoom 2 up; at lower zooms the confined point is
    // used as it is.
    if (c_.Zoom().Zoom() >= 2)
        p = Snap(p);
    switch (tool) {
    case kToolZoomIn:
    case kToolFromImage:
        c_.Repaint(rect_.DrawTo(p));
        break;
    case kToolCrop:
        c_.Repaint(crop_.Drag(p));
        break;
    case kToolPolyAreaInt:
    case kToolPolyAreaExt:
        c_.Repaint(polygon_.DrawTo(p));
        break;
    default:
        // Ctrl pressed in mid-drag only freezes the band; it follows the mouse again once Ctrl is
        // let go.
        if (guardedBandTool(tool) && !startedOnRegion_ && !ctrlHeld(modifiers))
            c_.Repaint(rect_.DrawTo(p));
        break;
    }
}

void TMouseTools::MouseUp(QPoint point, Qt::KeyboardModifiers modifiers) {
    if (!dragging_)
        return;
    dragging_ = false;
    const TToolMode tool = dragTool_;
    // The band's state and rectangle are read before FinishDrawing ends it, and it is erased
    // before the result can zoom or add anything.
    const bool bandWasDrawn = rect_.Drawing();
    TIntRect band = rect_.BandRect();
    if (bandWasDrawn)
        c_.Repaint(rect_.FinishDrawing());

    switch (tool) {
    case kToolZoomIn: {
        if (!bandWasDrawn)
            break;
        const int t = c_.Zoom().ClickThreshold();
        // One side longer than the threshold is enough for a rectangle: with t = 4, a band of 5 x
        // 1 zooms to it, while 4 x 4 counts as a click and zooms in one step around the point.
        if (band.Right - band.Left > t || band.Bottom - band.Top > t) {
            c_.ZoomToRect(c_.Zoom().ClientRectToPicture(band, c_.ScrollPos()));
        } else {
            const TIntPoint at = PicturePoint(Confine(point));
            c_.ZoomIn();
            c_.CenterOn(at);
        }
        break;
    }
    case kToolFromImage:
        if (bandWasDrawn)
            FinishColorPick(c_, band);
        break;
    case kToolCrop:
        // Not reached by a press inside the frame, which has already cropped and cleared
        // dragging_.
        if (crop_.Dragging()) {
            c_.Repaint(crop_.EndDrag());
            cropRect_ = CropFrameInPicture();
        }
        break;
    case kToolRectAreaInt:
    case kToolRectAreaExt:
        // Ctrl held at the release discards the band, which was erased above.
        if (bandWasDrawn && !ctrlHeld(modifiers))
            FinishAreaRect(c_, tool, band);
        break;
    case kToolPolyAreaInt:
    case kToolPolyAreaExt:
        if (polygon_.Drawing()) {
            c_.Repaint(polygon_.FinishDrawing());
            // The points are read after FinishDrawing, so the polygon tool has to keep them past
            // the end of the drawing.
            FinishAreaPolygon(c_, tool, polygon_.Points());
        }
        break;
    default:
        if (IsReferenceTool(tool) && bandWasDrawn && !startedOnRegion_ && !ctrlHeld(modifiers))
            FinishReferenceRect(c_, tool, band);
        break;
    }
    startedOnRegion_ = false;
}

// dragging_ is left alone, so a drag goes on when the cursor leaves the window.
void TMouseTools::MouseLeave() {
    hover_ = false;
}

void TMouseTools::Paint(QPainter& painter) const {
    rect_.Paint(painter);
    polygon_.Paint(painter);
    crop_.Paint(painter);
}

void TMouseTools::ClearCropRect() {
    ClearCropFrame();
    cropRect_ = {};
}

// cropRect_ is kept, so CropRect() still returns the last finished frame after this call.
void TMouseTools::ClearCropFrame() {
    c_.Repaint(crop_.Clear());
}

} // namespace varnell
