#pragma once
// The display scale of an image window and every rule that depends on it, free of widgets:
// zoom steps and limits, display sizes, client <-> picture conversions, zooming to a
// rectangle, centring, fitting the picture to the available area and the window to the
// picture. The window feeds it the client sizes and scroll positions it has.

#include "platform/core/geometry.h"

#include <QString>

#include <cstdint>

namespace varnell {

struct TIntSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TIntSize&) const = default;
};

class TZoomModel {
public:
    static constexpr int32_t kMaxZoom = 16;
    static constexpr int32_t kMinZoom = -16;

    // 0 and -1 become 1; values beyond the limits become the limits.
    static int32_t ClampZoom(int32_t zoom);
    // One step in: Zoom + 1 (1:2 -> 1:1 -> 2:1). One step out: 1 -> 1:2, otherwise Zoom - 1.
    static int32_t ZoomedIn(int32_t zoom);
    static int32_t ZoomedOut(int32_t zoom);
    // "name (n:1)" or "name (1:n)".
    static QString Caption(const QString& name, int32_t zoom);

    void SetPictureSize(TIntSize size) { picture_ = size; }
    TIntSize PictureSize() const { return picture_; }
    // Clamps and stores the zoom; the display size follows.
    void SetZoom(int32_t zoom) { zoom_ = ClampZoom(zoom); }
    int32_t Zoom() const { return zoom_; }
    // The picture at the current zoom: picture x n at n:1, picture div n at 1:n.
    TIntSize DisplaySize() const;
    // Scroll bar step: 3 screen pixels at 1:n and 1:1, 3 x n at n:1.
    int32_t ScrollStep() const { return zoom_ > 0 ? 3 * zoom_ : 3; }
    // Rubber band size below which a zoom-in drag counts as a click.
    int32_t ClickThreshold() const { return zoom_ > 1 ? 2 * zoom_ : 2; }

    // Client point with the scroll positions -> picture point (top-down) and back.
    TIntPoint ClientToPicture(TIntPoint client, TIntPoint scroll) const;
    TIntPoint PictureToClient(TIntPoint picture, TIntPoint scroll) const;
    TIntRect ClientRectToPicture(const TIntRect& client, TIntPoint scroll) const;
    TIntRect PictureRectToClient(const TIntRect& picture, TIntPoint scroll) const;
    // The client point moved onto the picture grid (client -> picture -> client).
    TIntPoint SnapToGrid(TIntPoint client, TIntPoint scroll) const;
    // The client point lies on the displayed picture.
    bool InsidePicture(TIntPoint client, TIntPoint scroll) const;

    // The zoom that shows the picture rectangle as large as the client allows (at least one
    // step more than a factor of 1).
    int32_t ZoomForRect(const TIntRect& picture, TIntSize client) const;
    // Scroll positions that put the picture point in the middle of the client, clamped to the
    // scroll range.
    TIntPoint CenterScroll(TIntPoint picture, TIntSize client) const;
    // Largest scroll positions for the client size.
    TIntPoint MaxScroll(TIntSize client) const;
    TIntPoint ClampScroll(TIntPoint scroll, TIntSize client) const;
    // Scroll positions closest to the given ones at which the picture rectangle is in view
    // (its top-left corner wins when it is larger than the client).
    TIntPoint ScrollToShow(const TIntRect& picture, TIntPoint scroll, TIntSize client) const;
    // The picture rectangle at the current zoom fits the client.
    bool RectFits(const TIntRect& picture, TIntSize client) const;

    // The first of 1:1, 1:2 .. 1:16 at which the picture (rounded up) plus the window frame
    // fits the available size; 1:16 in any case.
    static int32_t FitZoom(TIntSize picture, TIntSize available, TIntSize frame);
    // The client size of a window fitted to the picture: the display size where it fits
    // with the frame, otherwise what the available size leaves (scroll bars appear).
    TIntSize FittedClient(TIntSize available, TIntSize frame) const;

private:
    TIntSize picture_;
    int32_t zoom_ = 1;
};

} // namespace varnell
