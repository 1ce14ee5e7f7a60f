/*
 * Bridges the picture core to QPainter. DrawTo wraps the painter in a TPainterDevice and hands it
 * to DrawScaled, whose output buffers arrive at CopyBits and are painted through ImageOfBits. The
 * DrawAt overloads and those taking a paint device all end in the same DrawTo.
 */
#include "dib_draw.h"

#include <QPainter>
#include <QRect>

#include <cstring>

namespace varnell {

QImage ImageOfBits(const TXDIB& bits) {
    const QImage::Format format =
        bits.BitCount() == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888;
    // Other depths give a null image; the format picked above is then unused.
    if (bits.BitCount() != 24 && bits.BitCount() != 32)
        return {};
    if (bits.RowStep() > 0)
        return QImage(bits.TopRow(), bits.Width(), bits.AbsHeight(), qsizetype(bits.RowStep()),
                      format);
    QImage copy(bits.Width(), bits.AbsHeight(), format);
    // Only pixel bytes are copied, because the row padding of the two buffers may differ: 3 pixels
    // at 24 bits are 9 bytes, while a QImage row takes 12.
    const size_t bytes = size_t(bits.Width()) * size_t(bits.BytesPerPixel());
    for (int y = 0; y < bits.AbsHeight(); ++y)
        std::memcpy(copy.scanLine(y), bits.Row(y), bytes);
    return copy;
}

void TPainterDevice::CopyBits(int32_t x, int32_t y, const TXDIB& bits) {
    painter_.drawImage(QPoint(x, y), ImageOfBits(bits));
}

void DrawTo(QPainter& painter, const TDIBImage& image, const QRect& dest, const QRect& source) {
    if (image.IsEmpty())
        return;
    TPainterDevice device(painter);
    // Stretch calls count source rows from the bottom of the bitmap.
    const int sourceY = image.Height() - (source.y() + source.height());
    DrawScaled(device, dest.x(), dest.y(), dest.width(), dest.height(), source.x(), sourceY,
               source.width(), source.height(), image);
}

void DrawTo(QPaintDevice& target, const TDIBImage& image, const QRect& dest, const QRect& source) {
    // Opens its own painter, so no other painter may be active on the target.
    QPainter painter(&target);
    DrawTo(painter, image, dest, source);
}

void DrawAt(QPainter& painter, const TDIBImage& image, int x, int y) {
    const QRect whole(0, 0, image.Width(), image.Height());
    DrawTo(painter, image, whole.translated(x, y), whole);
}

void DrawAt(QPaintDevice& target, const TDIBImage& image, int x, int y) {
    QPainter painter(&target);
    DrawAt(painter, image, x, y);
}

} // namespace varnell
