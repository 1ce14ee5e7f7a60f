#pragma once
// Conversions between the rectangle records of the lists (TIntRect), of the engine (TRect) and
// Qt's QRect. The records keep left and top inclusive and right and bottom exclusive; a
// QRect's right() and bottom() name the last pixel inside, one before the record's Right and
// Bottom, so its width and height are the records' Right - Left and Bottom - Top.

#include "platform/core/geometry.h"
#include "tintcore.h"

#include <QRect>

namespace varnell {

inline QRect ToQRect(const TIntRect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

inline TIntRect ToIntRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

inline TRect ToEngineRect(const TIntRect& r) {
    return TRect{r.Left, r.Top, r.Right, r.Bottom};
}

} // namespace varnell
