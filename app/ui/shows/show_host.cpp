/*
 * Finds an image window by walking the host's list and comparing creation numbers.
 */
#include "show_host.h"

#include "app/ui/image_window/image_window_seam.h"

namespace varnell {

ImageWindow* ImageWindowById(const ShowHost& host, int windowId) {
    for (ImageWindow* window : host.ImageWindows())
        if (window->creationNumber() == windowId)
            return window;
    return nullptr;
}

} // namespace varnell
