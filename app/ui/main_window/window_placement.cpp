#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace varnell {

TWindowPlacement capturePlacement(const QWidget& window) {
    TWindowPlacement p;
    const QRect normal =
        window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    p.ShowCmd = window.isMaximized()   ? kShowMaximized
                : window.isMinimized() ? kShowMinimized
                                       : kShowNormal;
    p.NormalLeft = normal.left();
    p.NormalTop = normal.top();
    p.NormalRight = normal.left() + normal.width();
    p.NormalBottom = normal.top() + normal.height();
    return p;
}

namespace {

// A smaller stored window is no placement of the user's; a larger one no window Qt can make.
constexpr int64_t kSmallestSide = 100;
constexpr int64_t kLargestSide = QWIDGETSIZE_MAX;

// Whether the user can reach the window on the area: at least kSmallestSide of it in each
// direction lies on it. In 64 bits: a stored rectangle may hold any 32-bit values, whose sums
// and differences need not fit in an int.
bool withinReach(const QRect& area, int64_t left, int64_t top, int64_t width, int64_t height) {
    const int64_t shownWidth = std::min(left + width, int64_t{area.left()} + area.width()) -
                               std::max(left, int64_t{area.left()});
    const int64_t shownHeight = std::min(top + height, int64_t{area.top()} + area.height()) -
                                std::max(top, int64_t{area.top()});
    return shownWidth >= kSmallestSide && shownHeight >= kSmallestSide;
}

} // namespace

bool restorePlacement(QWidget& window, const TWindowPlacement& placement) {
    if (placement.Length != TWindowPlacement::kSize)
        return false;
    const int64_t left = placement.NormalLeft;
    const int64_t top = placement.NormalTop;
    const int64_t width = int64_t{placement.NormalRight} - left;
    const int64_t height = int64_t{placement.NormalBottom} - top;
    if (std::min(width, height) < kSmallestSide || std::max(width, height) > kLargestSide)
        return false;
    // A window placed on a screen that is no longer there would be out of reach.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (withinReach(screen->availableGeometry(), left, top, width, height)) {
            // Part of it is on the screen and its size is a widget's, so every value fits in
            // an int.
            window.setGeometry(int(left), int(top), int(width), int(height));
            return true;
        }
    }
    return false;
}

} // namespace varnell
