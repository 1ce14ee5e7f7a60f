/*
 * Maps reference regions to the window, labels, paints and hit-tests them, and changes the region
 * list for the mouse tools. RegionClientRect turns a picture rectangle into client coordinates
 * through zoom and scroll; painting, hit testing and repaint bounds all start from it, so they
 * agree on where a region lies. The changing functions work through ToolContext: they alter the
 * list and ask for a repaint of the bounds of the affected regions. Insertion and deletion also
 * end with ListsChanged, while activation only repaints.
 */
#include "region_tools.h"

#include <QFontMetrics>

namespace varnell {

namespace {

// Distance in screen pixels from a region's outline to the white line of the active region's
// second outline; the black line lies one pixel further out. Label placement and repaint bounds
// use it too.
constexpr int kActiveOffset = 2;

// With the outline's top at 50 and a text height of 15, the box starts at 50 - 15 - 2 - 1 = 32 and
// covers rows 32 to 46. The active region's outermost line is at row 47, so the label stays clear
// of it.
QRect LabelBox(const QRect& outline, const QString& label, const QFontMetrics& metrics) {
    const QSize size(metrics.horizontalAdvance(label) + 4, metrics.height());
    // Beside the top-left corner, above the outline.
    QRect box(QPoint(outline.left(), outline.top() - size.height() - kActiveOffset - 1), size);
    if (box.top() < 0) // no room above: below the outline
        box.moveTop(outline.bottom() + kActiveOffset + 2);
    return box;
}

} // namespace

TRefKind RegionKindOfTool(TToolMode tool) {
    switch (tool) {
    case kToolRefWhite:
        return TRefKind::White;
    case kToolRefBlack:
        return TRefKind::Black;
    case kToolRefGray:
        return TRefKind::Gray;
    case kToolRefColor:
        return TRefKind::Color;
    case kToolRefLight:
        return TRefKind::Light;
    case kToolRefDark:
        return TRefKind::Dark;
    default:
        // The negative tool has no case of its own, so a mode that is no reference tool also ends
        // up here.
        return TRefKind::Negative;
    }
}

QString RegionLabel(const TRefRegionList& regions, int index) {
    const TRefRegion* region = regions.Items(index);
    if (region == nullptr)
        return {};
    switch (region->Kind) {
    case TRefKind::Black:
        return QStringLiteral("B");
    case TRefKind::White:
        return QStringLiteral("W");
    case TRefKind::Gray:
        return QStringLiteral("G");
    case TRefKind::Light:
        return QStringLiteral("L");
    case TRefKind::Dark:
        return QStringLiteral("D");
    case TRefKind::Negative:
        return QStringLiteral("N");
    case TRefKind::Color:
        break;
    }
    // Colour regions are counted up to and including this one. In a list of colour, black, colour,
    // index 2 gets "2". Removing or inserting a colour region therefore renumbers those after it.
    int number = 0;
    for (int i = 0; i <= index; ++i)
        if (const TRefRegion* r = regions.Items(i); r && r->Kind == TRefKind::Color)
            ++number;
    return QString::number(number);
}

QRect RegionClientRect(const TRefRegion& region, const TZoomModel& zoom, TIntPoint scroll) {
    QRect r = ToQRect(zoom.PictureRectToClient(region.Rect, scroll));
    // A region smaller than a screen pixel still shows.
    r.setWidth(std::max(r.width(), 1));
    r.setHeight(std::max(r.height(), 1));
    return r;
}

QRect RegionPaintBounds(const TRefRegion& region, const TZoomModel& zoom, TIntPoint scroll) {
    const QRect outline = RegionClientRect(region, zoom, scroll);
    const QFontMetrics metrics{QFont()};
    // No list index is passed, so the real label is unknown; three digits stand in for its width.
    const QRect label = LabelBox(outline, QStringLiteral("888"), metrics);
    // This is 4 pixels. The outermost active line is 3 pixels out, and drawRect puts right and
    // bottom lines one pixel beyond the rectangle.
    const int m = kActiveOffset + 2;
    return outline.adjusted(-m, -m, m, m).united(label.adjusted(-2, -2, 2, 2));
}

// Where regions overlap, the lowest index wins. The label and the second outline do not count as a
// hit.
int RegionAt(const TRefRegionList& regions, const TZoomModel& zoom, TIntPoint scroll,
             QPoint client) {
    for (int i = 0; i < regions.Count(); ++i)
        if (const TRefRegion* r = regions.Items(i);
            r && RegionClientRect(*r, zoom, scroll).contains(client))
            return i;
    return -1;
}

void PaintRegions(QPainter& painter, const TRefRegionList& regions, const TZoomModel& zoom,
                  TIntPoint scroll) {
    painter.save();
    // The painter may arrive with another composition mode; save and restore give it back
    // unchanged.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QFontMetrics metrics(painter.font());
    for (int i = 0; i < regions.Count(); ++i) {
        const TRefRegion* region = regions.Items(i);
        if (region == nullptr)
            continue;
        const QRect outline = RegionClientRect(*region, zoom, scroll);
        painter.setBrush(Qt::NoBrush);
        // A black and a white line together show on light and on dark pictures.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(outline.adjusted(-1, -1, 1, 1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(outline);
        if (region->Active) {
            painter.setPen(QPen(Qt::black, 1));
            painter.drawRect(outline.adjusted(-kActiveOffset - 1, -kActiveOffset - 1,
                                              kActiveOffset + 1, kActiveOffset + 1));
            painter.setPen(QPen(Qt::white, 1));
            painter.drawRect(
                outline.adjusted(-kActiveOffset, -kActiveOffset, kActiveOffset, kActiveOffset));
        }
        // The label comes after the outlines, on a filled white box, so no line runs through its
        // text.
        const QString label = RegionLabel(regions, i);
        const QRect box = LabelBox(outline, label, metrics);
        painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, label);
    }
    painter.restore();
}

// Each axis is widened by itself: Left 40, Right 40, Top 10, Bottom 25 becomes a region 1 pixel
// wide and 15 high.
TIntRect PictureRectOfBand(const ToolContext& context, const TIntRect& client) {
    TIntRect r = context.Zoom().ClientRectToPicture(client, context.ScrollPos());
    if (r.Right <= r.Left)
        r.Right = r.Left + 1;
    if (r.Bottom <= r.Top)
        r.Bottom = r.Top + 1;
    return r;
}

void ActivateRegion(ToolContext& context, int index) {
    TRefRegionList& regions = context.Regions();
    TRefRegion* region = regions.Items(index);
    if (region == nullptr)
        return;
    // SetActive hands back the region that was active before, or null; its second outline has to
    // be erased.
    TRefRegion* before = regions.SetActive(region);
    if (before != nullptr)
        context.Repaint(RegionPaintBounds(*before, context.Zoom(), context.ScrollPos()));
    context.Repaint(RegionPaintBounds(*region, context.Zoom(), context.ScrollPos()));
}

void FinishReferenceRect(ToolContext& context, TToolMode tool, const TIntRect& client) {
    const TIntRect rect = PictureRectOfBand(context, client);
    const TRefKind kind = RegionKindOfTool(tool);
    TRefRegionList& regions = context.Regions();
    // The old active region is repainted before Insert, because Insert can remove regions and this
    // pointer is not used after it.
    const TRefRegion* before = regions.ActiveRegion();
    if (before != nullptr)
        context.Repaint(RegionPaintBounds(*before, context.Zoom(), context.ScrollPos()));
    const std::vector<TRefRegion> removed =
        regions.Insert(rect, kind, kind == TRefKind::Color ? context.CurrentColor() : 0);
    // The removed regions are no longer in the list, so these returned copies supply the bounds to
    // erase.
    for (const TRefRegion& r : removed)
        context.Repaint(RegionPaintBounds(r, context.Zoom(), context.ScrollPos()));
    // Colour numbers of the following regions may have changed; their labels are small.
    for (int i = 0; i < regions.Count(); ++i)
        if (const TRefRegion* r = regions.Items(i))
            context.Repaint(RegionPaintBounds(*r, context.Zoom(), context.ScrollPos()));
    context.ListsChanged();
}

void DeleteActiveRegion(ToolContext& context) {
    TRefRegionList& regions = context.Regions();
    // The index has to be read before the deletion changes the list.
    const int index = regions.IndexOf(regions.ActiveRegion());
    TRefRegion removed;
    if (!regions.DeleteActiveRegion(&removed))
        return;
    context.Repaint(RegionPaintBounds(removed, context.Zoom(), context.ScrollPos()));
    // Starts one earlier, since the region before the deleted one becomes active and gains an
    // outline; later ones may get new colour numbers. Deleting index 3 repaints from 2, deleting
    // index 0 from 0.
    for (int i = std::max(index - 1, 0); i < regions.Count(); ++i)
        if (const TRefRegion* r = regions.Items(i))
            context.Repaint(RegionPaintBounds(*r, context.Zoom(), context.ScrollPos()));
    context.ListsChanged();
}

} // namespace varnell
