#pragma once
// The reference-region tools: the labels and outlines of the regions on the window, the hit
// test that activates a region under the cursor, and the region a finished drag creates.

#include "tool_context.h"

#include <QPainter>
#include <QRegion>
#include <QString>

namespace varnell {

// The region kind a reference tool creates (tools 3..8 and 16).
TRefKind RegionKindOfTool(TToolMode tool);

// "B", "W", "G", the running number of the colour regions in list order, "L", "D", "N".
QString RegionLabel(const TRefRegionList& regions, int index);

// The outline of a region in client coordinates.
QRect RegionClientRect(const TRefRegion& region, const TZoomModel& zoom, TIntPoint scroll);
// Everything a region paints (both outlines and the label box), for repainting.
QRect RegionPaintBounds(const TRefRegion& region, const TZoomModel& zoom, TIntPoint scroll);
// The first region whose outline holds the client point, or -1.
int RegionAt(const TRefRegionList& regions, const TZoomModel& zoom, TIntPoint scroll,
             QPoint client);

// Paints every region with its label; the active one gets a second, offset outline.
void PaintRegions(QPainter& painter, const TRefRegionList& regions, const TZoomModel& zoom,
                  TIntPoint scroll);

// Makes the region at index the active one and repaints what changed.
void ActivateRegion(ToolContext& context, int index);
// Creates the region of a finished reference drag (client rectangle) with the insertion rules
// of the list, makes it active and repaints what changed.
void FinishReferenceRect(ToolContext& context, TToolMode tool, const TIntRect& client);
// Removes the active region; the one before it becomes active.
void DeleteActiveRegion(ToolContext& context);
// Picture rectangle of a client rectangle; an empty one becomes 1 x 1 pixels.
TIntRect PictureRectOfBand(const ToolContext& context, const TIntRect& client);

} // namespace varnell
