/*
 * Turns one signed zoom number into display geometry by integer arithmetic: n from 1 up enlarges n
 * times, -n from -2 down shrinks n times. The instance methods divide by zoom_ or -zoom_ and rely
 * on SetZoom having passed it through ClampZoom, which keeps 0 and -1 out. Scroll positions are in
 * display pixels, so a client point plus the scroll is a display point. Rectangle, centring and
 * scroll methods all build on the two point conversions or repeat their arithmetic.
 */
#include "zoom_model.h"

#include <QFileInfo>

#include <algorithm>

namespace varnell {

int32_t TZoomModel::ClampZoom(int32_t zoom) {
    if (zoom == 0 || zoom == -1)
        return 1;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

// The gap between -2 and 1 is closed by ClampZoom: -2 + 1 is -1, which becomes 1. At 16 the zoom
// stays at 16.
int32_t TZoomModel::ZoomedIn(int32_t zoom) {
    return ClampZoom(zoom + 1);
}

int32_t TZoomModel::ZoomedOut(int32_t zoom) {
    // Stepping down from 1 must jump over 0 and -1, because ClampZoom would turn 0 back into 1 and
    // zooming out would stick there.
    return ClampZoom(zoom == 1 ? -2 : zoom - 1);
}

QString TZoomModel::Caption(const QString& name, int32_t zoom) {
    const QString file = QFileInfo(name).fileName();
    if (zoom >= 1)
        return QStringLiteral("%1 (%2:1)").arg(file).arg(zoom);
    return QStringLiteral("%1 (1:%2)").arg(file).arg(-zoom);
}

// Shrinking drops the remainder: a picture 101 wide is 50 wide at 1:2, whereas FitZoom counts 51.
TIntSize TZoomModel::DisplaySize() const {
    if (zoom_ >= 1)
        return {picture_.Width * zoom_, picture_.Height * zoom_};
    return {picture_.Width / -zoom_, picture_.Height / -zoom_};
}

// The result is not limited to the picture. Division truncates toward zero, so at 4:1 the display
// positions -3 to -1 also give picture column 0; InsidePicture tells such points apart.
TIntPoint TZoomModel::ClientToPicture(TIntPoint client, TIntPoint scroll) const {
    const int32_t x = client.X + scroll.X;
    const int32_t y = client.Y + scroll.Y;
    if (zoom_ >= 1)
        return {x / zoom_, y / zoom_};
    return {x * -zoom_, y * -zoom_};
}

TIntPoint TZoomModel::PictureToClient(TIntPoint picture, TIntPoint scroll) const {
    if (zoom_ >= 1)
        return {picture.X * zoom_ - scroll.X, picture.Y * zoom_ - scroll.Y};
    return {picture.X / -zoom_ - scroll.X, picture.Y / -zoom_ - scroll.Y};
}

TIntRect TZoomModel::ClientRectToPicture(const TIntRect& client, TIntPoint scroll) const {
    const TIntPoint a = ClientToPicture({client.Left, client.Top}, scroll);
    const TIntPoint b = ClientToPicture({client.Right, client.Bottom}, scroll);
    return {a.X, a.Y, b.X, b.Y};
}

TIntRect TZoomModel::PictureRectToClient(const TIntRect& picture, TIntPoint scroll) const {
    const TIntPoint a = PictureToClient({picture.Left, picture.Top}, scroll);
    const TIntPoint b = PictureToClient({picture.Right, picture.Bottom}, scroll);
    return {a.X, a.Y, b.X, b.Y};
}

// At 4:1 with scroll 5, client 10 is display 15, picture pixel 3, and comes back as 12 - 5 = 7. At
// 1:n the point comes back unchanged.
TIntPoint TZoomModel::SnapToGrid(TIntPoint client, TIntPoint scroll) const {
    return PictureToClient(ClientToPicture(client, scroll), scroll);
}

bool TZoomModel::InsidePicture(TIntPoint client, TIntPoint scroll) const {
    const TIntSize display = DisplaySize();
    const int32_t x = client.X + scroll.X;
    const int32_t y = client.Y + scroll.Y;
    return x >= 0 && y >= 0 && x < display.Width && y < display.Height;
}

int32_t TZoomModel::ZoomForRect(const TIntRect& picture, TIntSize client) const {
    // n is the scale without its sign, and cw and ch are the client's extent in picture pixels at
    // the current zoom.
    const int32_t n = zoom_ >= 1 ? zoom_ : -zoom_;
    const int32_t cw = zoom_ >= 1 ? client.Width / n : client.Width * n;
    const int32_t ch = zoom_ >= 1 ? client.Height / n : client.Height * n;
    // A rectangle of no extent counts as one pixel, so that nothing divides by zero.
    const int32_t w = std::max(picture.Right - picture.Left, 1);
    const int32_t h = std::max(picture.Bottom - picture.Top, 1);
    // f is how many times the rectangle fits into the current view in the tighter direction. At
    // 2:1 a client 400 wide shows 200 pixels, so a rectangle 50 wide gives f = 4 and zoom 8, if
    // the height allows it.
    int32_t f = std::min(cw / w, ch / h);
    if (f <= 1)
        f = 2;
    if (zoom_ >= 1)
        return ClampZoom(f * n);
    // From 1:n, a factor below n still leaves a reduction: n = 8 and f = 4 give -2. A factor of n
    // or more enlarges: f = 16 gives 2. A quotient of -1 becomes 1 in ClampZoom.
    return ClampZoom(f < n ? -(n / f) : f / n);
}

TIntPoint TZoomModel::MaxScroll(TIntSize client) const {
    const TIntSize display = DisplaySize();
    return {std::max(display.Width - client.Width, 0), std::max(display.Height - client.Height, 0)};
}

TIntPoint TZoomModel::ClampScroll(TIntPoint scroll, TIntSize client) const {
    // MaxScroll has a floor of 0, which std::clamp needs: its upper bound must not lie below the
    // lower one.
    const TIntPoint max = MaxScroll(client);
    return {std::clamp(scroll.X, 0, max.X), std::clamp(scroll.Y, 0, max.Y)};
}

TIntPoint TZoomModel::CenterScroll(TIntPoint picture, TIntSize client) const {
    const int32_t x = zoom_ >= 1 ? picture.X * zoom_ : picture.X / -zoom_;
    const int32_t y = zoom_ >= 1 ? picture.Y * zoom_ : picture.Y / -zoom_;
    return ClampScroll({x - client.Width / 2, y - client.Height / 2}, client);
}

bool TZoomModel::RectFits(const TIntRect& picture, TIntSize client) const {
    const TIntRect r = PictureRectToClient(picture, {0, 0});
    return r.Right - r.Left <= client.Width && r.Bottom - r.Top <= client.Height;
}

TIntPoint TZoomModel::ScrollToShow(const TIntRect& picture, TIntPoint scroll,
                                   TIntSize client) const {
    const TIntRect r = PictureRectToClient(picture, {0, 0}); // display coordinates
    // Works in display pixels along one direction. The size test comes first so that an oversized
    // range shows its start. With pos 0 and size 100, a range of 120 to 150 scrolls to 50, just
    // enough to reveal its end.
    auto axis = [](int32_t pos, int32_t lo, int32_t hi, int32_t size) {
        if (hi - lo > size || lo < pos)
            return lo;
        if (hi > pos + size)
            return hi - size;
        return pos;
    };
    return ClampScroll({axis(scroll.X, r.Left, r.Right, client.Width),
                        axis(scroll.Y, r.Top, r.Bottom, client.Height)},
                       client);
}

int32_t TZoomModel::FitZoom(TIntSize picture, TIntSize available, TIntSize frame) {
    // The loop tries 1:1 to 1:15, and 1:16 is the fallback after it. Shrunken sizes are rounded up
    // here so that a partial last pixel still counts against the available space.
    for (int32_t n = 1; n < -kMinZoom; ++n) {
        const int32_t w = picture.Width / n + (picture.Width % n != 0 ? 1 : 0);
        const int32_t h = picture.Height / n + (picture.Height % n != 0 ? 1 : 0);
        if (w + frame.Width <= available.Width && h + frame.Height <= available.Height)
            return n == 1 ? 1 : -n;
    }
    return kMinZoom;
}

TIntSize TZoomModel::FittedClient(TIntSize available, TIntSize frame) const {
    const TIntSize display = DisplaySize();
    // Each direction is decided separately, so one may be cut while the other fits. With 800
    // shown, 600 available and a border of 10 the client gets 590; it does not drop below 1 when
    // the border takes everything.
    auto axis = [](int32_t shown, int32_t avail, int32_t border) {
        return shown + border <= avail ? shown : std::max(avail - border, 1);
    };
    return {axis(display.Width, available.Width, frame.Width),
            axis(display.Height, available.Height, frame.Height)};
}

} // namespace varnell
