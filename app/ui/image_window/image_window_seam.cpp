/*
 * Finds the image window behind a sub-window by dynamic cast; null gives null.
 */
#include "image_window_seam.h"

#include <QMdiSubWindow>

namespace varnell {

ImageWindow* imageWindowOf(QMdiSubWindow* window) {
    return dynamic_cast<ImageWindow*>(window);
}

} // namespace varnell
