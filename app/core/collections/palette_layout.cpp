/*
 * Computes the geometry of the palette strip and the index arithmetic for scrolling and selecting,
 * with no state of its own. LayoutPalette places the strip and its buttons; CellRect, InnerRect
 * and PlacePicture narrow that down to one entry's picture.
 */
#include "palette_layout.h"

#include <algorithm>
#include <cmath>

namespace varnell {

int ClampButtonSize(int size) {
    return size < 11 ? 10 : size;
}

TPaletteLayout LayoutPalette(const TPaletteGeometry& g) {
    const int bw = g.ButtonWidth;
    const int bh = g.ButtonHeight;
    const int half = bw / 2;
    TPaletteLayout l;
    // Move buttons on the left push everything else right by one button width. With a width of 40,
    // 5 buttons and no move buttons, the strip starts at 20, is 202 wide, and the total is 242.
    const int scrollLeftX = g.MoveVisible && g.MoveLeft ? bw : 0;
    l.ScrollLeft = QRect(scrollLeftX, 0, half, bh);
    l.Strip = QRect(l.ScrollLeft.x() + half, 0, bw * g.Buttons + 2, bh);
    l.ScrollRight = QRect(l.Strip.x() + l.Strip.width(), 0, half, bh);
    int right = l.ScrollRight.x() + half;
    if (g.MoveVisible) {
        const int moveX = g.MoveLeft ? 0 : right;
        l.MoveLeft = QRect(moveX, 0, half, bh);
        l.MoveRight = QRect(moveX + half, 0, half, bh);
        // On the left their width is already contained in scrollLeftX, so only the right side adds
        // to the total.
        if (!g.MoveLeft)
            right = l.MoveRight.x() + half;
    }
    l.Size = QSize(right, bh);
    return l;
}

QSize PictureBox(const TPaletteGeometry& g) {
    return QSize(g.ButtonWidth - 8, g.ButtonHeight - 10);
}

QRect CellRect(int slot, const TPaletteGeometry& g) {
    return QRect(slot * g.ButtonWidth + 1, 1, g.ButtonWidth, g.ButtonHeight - 2);
}

QRect InnerRect(const QRect& cell, bool selected) {
    QRect inner = cell.adjusted(4, 4, -4, -4);
    if (selected)
        inner.translate(1, 1);
    return inner;
}

TPicturePlacement PlacePicture(const QRect& inner, const QSize& box, const QSize& picture) {
    // The box can be negative for buttons narrower than 8, and std::clamp needs an upper bound not
    // below the lower one.
    const QSize drawn(std::clamp(picture.width(), 0, std::max(box.width(), 0)),
                      std::clamp(picture.height(), 0, std::max(box.height(), 0)));
    const QPoint offset((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2);
    return {inner.topLeft() + offset, drawn};
}

TVisibleRange VisibleEntries(int position, int buttons, int count) {
    // Both ends are inclusive; with no entries at position 0 the range is 0 to -1, which is empty.
    return {position, std::min(position + buttons - 1, count - 1)};
}

int HitEntry(int x, int position, int count, const TPaletteGeometry& g) {
    // Negative x is refused before dividing, because the division rounds towards zero and -5 would
    // hit the first cell.
    if (x < 0 || g.ButtonWidth <= 0)
        return -1;
    const int index = x / g.ButtonWidth + position;
    return index >= 0 && index < count ? index : -1;
}

int ClampSelected(int index, int count) {
    if (count <= 0)
        return -1;
    return std::clamp(index, 0, count - 1);
}

int ClampPosition(int index, int count, int buttons) {
    // The limit to 0 comes last: 4 entries on 6 buttons give -2, which becomes 0.
    return std::max(std::min(index, count - buttons), 0);
}

int PositionShowing(int selected, int position, int buttons) {
    if (selected < position)
        return selected;
    if (selected > position + buttons - 1)
        return selected - buttons + 1;
    return position;
}

int ScaleByResolution(int size, double dotsPerInch) {
    // At 96 dots per inch the size is unchanged; 25 at 120 gives 31.25, rounded to 31.
    return static_cast<int>(std::nearbyint(dotsPerInch * size / 96.0));
}

} // namespace varnell
