#pragma once
// Drawing pictures on Qt paint devices. The resamplers of scaled_draw.h fill a buffer of the
// visible size, which is shown through a QImage over the buffer's rows at one to one.

#include "app/core/picture/dib_image.h"
#include "app/core/picture/scaled_draw.h"

#include <QImage>

class QPainter;
class QPaintDevice;
class QRect;

namespace varnell {

// A device that copies buffers onto a painter's device one to one.
class TPainterDevice : public TXDevice {
public:
    explicit TPainterDevice(QPainter& painter) : painter_(painter) {}
    void CopyBits(int32_t x, int32_t y, const TXDIB& bits) override;

private:
    QPainter& painter_;
};

// The buffer's pixels as a QImage: top-down 24- and 32-bit buffers are shown without a copy
// (the image then lives no longer than the buffer); other buffers are copied.
QImage ImageOfBits(const TXDIB& bits);

// Stretches the source rectangle of the picture (picture coordinates, y from the top) into
// the destination rectangle, nearest neighbour.
void DrawTo(QPainter& painter, const TDIBImage& image, const QRect& dest, const QRect& source);
void DrawTo(QPaintDevice& device, const TDIBImage& image, const QRect& dest, const QRect& source);
// The whole picture at its own size with its top-left corner at (x, y).
void DrawAt(QPainter& painter, const TDIBImage& image, int x, int y);
void DrawAt(QPaintDevice& device, const TDIBImage& image, int x, int y);

} // namespace varnell
