/*
 * Turns a finished drag, given in window pixels, into hatch areas stored in picture coordinates,
 * and paints the stored areas back through the current zoom and scroll. The two finishing
 * functions return true only when the area list took the shape, and then repaint before announcing
 * the changed lists. Painting maps the points afresh on each call, so the list needs no update
 * when the zoom or the scroll position changes.
 */
#include "hatch_tools.h"

#include <vector>

namespace varnell {

bool FinishAreaRect(ToolContext& context, TToolMode tool, const TIntRect& client) {
    const TIntRect r = context.Zoom().ClientRectToPicture(client, context.ScrollPos());
    // The test is on the mapped rectangle, so what counts is its extent in the picture, not in the
    // window.
    if (r.IsEmpty())
        return false;
    if (!context.Areas().AddRect(r, AreaKindOfTool(tool)))
        return false;
    context.RepaintAll();
    context.ListsChanged();
    return true;
}

bool FinishAreaPolygon(ToolContext& context, TToolMode tool, const QPolygon& client) {
    std::vector<TIntPoint> points;
    points.reserve(size_t(client.size()));
    for (const QPoint& p : client)
        points.push_back(context.Zoom().ClientToPicture({p.x(), p.y()}, context.ScrollPos()));
    if (!context.Areas().AddPolygon(points, AreaKindOfTool(tool))) {
        context.RepaintAll(); // the band goes
        return false;
    }
    context.RepaintAll();
    context.ListsChanged();
    return true;
}

void DeleteAllAreas(ToolContext& context) {
    context.Areas().Clear();
    context.RepaintAll();
    context.ListsChanged();
}

void PaintHatchAreas(QPainter& painter, const THatchAreaList& areas, const TZoomModel& zoom,
                     TIntPoint scroll) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrushOrigin(0, 0);
    for (int i = 0; i < areas.Count(); ++i) {
        const THatchArea* area = areas.Items(i);
        if (area == nullptr)
            continue;
        QPolygon polygon;
        for (const TIntPoint& p : area->Points) {
            const TIntPoint c = zoom.PictureToClient(p, scroll);
            polygon << QPoint(c.X, c.Y);
        }
        const Qt::BrushStyle style = area->AreaKind == 1 ? Qt::BDiagPattern : Qt::DiagCrossPattern;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Qt::black, style));
        painter.drawPolygon(polygon, Qt::WindingFill);
        painter.setBrush(QBrush(Qt::white, style));
        // The white hatch lies one pixel to the right of the black one, so the pattern shows on
        // dark and on light pictures.
        painter.setBrushOrigin(1, 0);
        painter.drawPolygon(polygon, Qt::WindingFill);
        painter.setBrushOrigin(0, 0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawPolygon(polygon);
    }
    painter.restore();
}

} // namespace varnell
