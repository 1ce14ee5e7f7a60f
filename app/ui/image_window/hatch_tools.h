#pragma once
// The hatch-area tools: rectangular and free-hand polygon areas of kind 0 (tools 12, 14) and
// kind 1 (tools 13, 15), and their painting with a hatch brush fixed to the window.

#include "tool_context.h"

#include <QPainter>
#include <QPolygon>

namespace varnell {

constexpr int AreaKindOfTool(TToolMode tool) {
    return tool == kToolRectAreaExt || tool == kToolPolyAreaExt ? 1 : 0;
}

// Adds the rectangular area of a finished drag (client rectangle) unless it is empty.
bool FinishAreaRect(ToolContext& context, TToolMode tool, const TIntRect& client);
// Adds the polygon area of a finished free-hand drag (client points) when it has more than
// two points.
bool FinishAreaPolygon(ToolContext& context, TToolMode tool, const QPolygon& client);
// Empties the areas and repaints.
void DeleteAllAreas(ToolContext& context);

// Fills every area with its hatch pattern; the pattern is fixed to the window, so it stays
// where it is while the picture scrolls.
void PaintHatchAreas(QPainter& painter, const THatchAreaList& areas, const TZoomModel& zoom,
                     TIntPoint scroll);

} // namespace varnell
