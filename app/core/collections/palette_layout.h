#pragma once
// The arithmetic of the palette strip: where its buttons sit, which cell shows which entry,
// where a picture is drawn inside a cell, which entry a click hits, and how the selection and
// the first visible entry are kept within the collection. Pure functions, no widgets.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace varnell {

struct TPaletteGeometry {
    int Buttons = 5;      // colour buttons shown at once
    int ButtonWidth = 32; // one colour button, in pixels
    int ButtonHeight = 32;
    bool MoveVisible = true; // the two buttons that move the selected entry
    bool MoveLeft = false;   // those two at the left end instead of the right end
};

// A button size as the panel keeps it: values below 11 become 10.
int ClampButtonSize(int size);

struct TPaletteLayout {
    QRect ScrollLeft;
    QRect Strip;
    QRect ScrollRight;
    QRect MoveLeft;  // empty when the move buttons are hidden
    QRect MoveRight; // empty when the move buttons are hidden
    QSize Size;      // the whole panel
};

TPaletteLayout LayoutPalette(const TPaletteGeometry& geometry);

// The picture box of a cell: ButtonWidth - 8 by ButtonHeight - 10.
QSize PictureBox(const TPaletteGeometry& geometry);

// The cell of the entry shown in visible slot `slot` (entry index - Position), in strip
// coordinates: left = slot x ButtonWidth + 1, top 1, ButtonWidth by ButtonHeight - 2.
QRect CellRect(int slot, const TPaletteGeometry& geometry);
// The cell shrunk by 4 pixels on each side, shifted by (1, 1) when the cell is selected.
QRect InnerRect(const QRect& cell, bool selected);

struct TPicturePlacement {
    QPoint Target; // where the picture's top-left corner is drawn
    QSize Size;    // how much of the picture (from its top-left corner) is drawn
};
// A picture of `picture` size drawn at its own size, cut to the box and centred in the inner
// rectangle: offset (box - drawn size) div 2 on each axis.
TPicturePlacement PlacePicture(const QRect& inner, const QSize& box, const QSize& picture);

// Entries shown: Position .. min(Position + Buttons - 1, count - 1); last < first when none.
struct TVisibleRange {
    int First = 0;
    int Last = -1;
};
TVisibleRange VisibleEntries(int position, int buttons, int count);

// The entry a press at strip x hits: x div ButtonWidth + Position, or -1 when there is no
// such entry.
int HitEntry(int x, int position, int count, const TPaletteGeometry& geometry);

// The selection kept within the collection: 0..count - 1, or -1 when it is empty.
int ClampSelected(int index, int count);
// The first visible entry kept within 0..count - Buttons, and then at least 0.
int ClampPosition(int index, int count, int buttons);
// After moving the selection to `selected`: the first visible entry that keeps it in view
// (the position itself when it is already visible).
int PositionShowing(int selected, int position, int buttons);

// Scaling of a button size by the screen resolution: round(dpi x size / 96).
int ScaleByResolution(int size, double dotsPerInch);

} // namespace varnell
