#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

bool restorePlacement(QWidget& window, const TWindowPlacement& placement) {
    if (placement.Length != TWindowPlacement::kSize)
        return false;
    const QRect normal(QPoint(placement.NormalLeft, placement.NormalTop),
                       QPoint(placement.NormalRight - 1, placement.NormalBottom - 1));
    if (normal.width() < 100 || normal.height() < 100)
        return false;
    // A window placed on a screen that is no longer there would be out of reach.
    bool visible = false;
    for (const QScreen* screen : QGuiApplication::screens())
        visible = visible || screen->availableGeometry().intersects(normal);
    if (!visible)
        return false;
    window.setGeometry(normal);
    return true;
}

} // namespace varnell
