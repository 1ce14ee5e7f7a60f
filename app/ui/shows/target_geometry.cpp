/*
 * Answers where the main window's parts are at the moment of the call, by asking the live Qt
 * objects. LiveTargetGeometry keeps just references to the host and its window and caches nothing,
 * so the answers follow windows that move, open or close. GetTargetScreenPos builds one for a
 * single call and hands it to TargetScreenPos, which asks it for the places it needs. Objects that
 * cannot be found give an empty optional, while a missing reference control gives 0.
 */
#include "target_geometry.h"

#include "app/core/marks/rect_conversions.h"
#include "app/core/shows/show_list.h"
#include "app/core/shows/show_targets.h"
#include "app/ui/image_window/image_window_seam.h"
#include "show_host.h"
#include "target_lookup.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace varnell {

namespace {

// The menu bar item whose drop-down is named so.
QAction* MenuBarItem(const QMainWindow& main, QLatin1StringView menuName) {
    for (QAction* item : main.menuBar()->actions())
        if (item->menu() != nullptr && item->menu()->objectName() == menuName)
            return item;
    return nullptr;
}

} // namespace

// The modal widget comes first, and the active window is asked only when there is none. A modal
// widget that is not a QDialog therefore gives null, even if a dialog is open elsewhere.
QWidget* ActiveDialogWindow(const QMainWindow& main) {
    QWidget* active = QApplication::activeModalWidget();
    if (active == nullptr)
        active = QApplication::activeWindow();
    if (active == nullptr || active == &main || qobject_cast<QDialog*>(active) == nullptr)
        return nullptr;
    return active;
}

LiveTargetGeometry::LiveTargetGeometry(ShowHost& host) : host_(host), main_(host.Window()) {}

TIntPoint LiveTargetGeometry::ScreenSize() const {
    const QScreen* screen = main_.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    // Without any screen the default QSize makes the result -1 by -1, not 0 by 0.
    const QSize size = screen != nullptr ? screen->geometry().size() : QSize();
    return {size.width(), size.height()};
}

int32_t LiveTargetGeometry::ReferenceWidth() const {
    const QWidget* bevel = main_.findChild<QWidget*>(QLatin1StringView(kBevelExampleBaseName));
    // The length is the control's left edge within the main window, not its own width: at x 10 in
    // a panel at x 200 it is 210.
    return bevel != nullptr ? bevel->mapTo(&main_, QPoint(0, 0)).x() : 0;
}

int32_t LiveTargetGeometry::ReferenceHeight() const {
    const QWidget* panel = main_.findChild<QWidget*>(QLatin1StringView(kBottomPanelName));
    return panel != nullptr ? panel->height() : 0;
}

TIntRect LiveTargetGeometry::MainFrame() const {
    return ToIntRect(main_.frameGeometry());
}

std::optional<TIntRect> LiveTargetGeometry::ActiveDialogFrame() const {
    const QWidget* dialog = ActiveDialogWindow(main_);
    if (dialog == nullptr)
        return std::nullopt;
    return ToIntRect(dialog->frameGeometry());
}

std::optional<TIntPoint> LiveTargetGeometry::ImageToScreen(int32_t windowId,
                                                           TIntPoint image) const {
    const ImageWindow* window = ImageWindowById(host_, windowId);
    if (window == nullptr)
        return std::nullopt;
    const QPoint p = window->imageToScreen(image);
    return TIntPoint{p.x(), p.y()};
}

std::optional<TIntRect> LiveTargetGeometry::ImageWindowRect(int32_t windowId) const {
    ImageWindow* window = ImageWindowById(host_, windowId);
    if (window == nullptr)
        return std::nullopt;
    // geometry() counts from the subwindow's parent widget, whereas MainFrame counts from the
    // screen's origin.
    return ToIntRect(window->subWindow()->geometry());
}

std::optional<TIntPoint> LiveTargetGeometry::ClientToScreen(int target, TIntPoint client) const {
    const QWidget* widget = FindTargetWidget(main_, target);
    // isVisible is also false when a parent is hidden, so a control in a hidden panel has no
    // position.
    if (widget == nullptr || !widget->isVisible())
        return std::nullopt;
    const QPoint p = widget->mapToGlobal(QPoint(client.X, client.Y));
    return TIntPoint{p.x(), p.y()};
}

std::optional<TIntRect> LiveTargetGeometry::MenuBarItemRect(int target) const {
    QAction* item = FindTargetAction(main_, target);
    if (item == nullptr || !item->isVisible())
        return std::nullopt;
    const QMenuBar* bar = main_.menuBar();
    const QRect r = bar->actionGeometry(item);
    // An item that the bar has given no room has an empty rectangle.
    if (r.isEmpty())
        return std::nullopt;
    return ToIntRect(r.translated(bar->mapToGlobal(QPoint(0, 0))));
}

std::optional<TIntRect> LiveTargetGeometry::MenuItemRect(int target) const {
    QAction* item = FindTargetAction(main_, target);
    QAction* barItem = MenuBarItem(main_, TargetMenuBarName(target));
    if (item == nullptr || barItem == nullptr || !item->isVisible() || !barItem->isVisible())
        return std::nullopt;
    QMenu* menu = barItem->menu();
    // The rectangle is in the drop-down's own coordinates, and is empty for an action that is not
    // directly in this menu.
    const QRect b = menu->actionGeometry(item);
    if (b.isEmpty())
        return std::nullopt;
    if (menu->isVisible())
        return ToIntRect(b.translated(menu->mapToGlobal(QPoint(0, 0))));
    // A closed drop-down opens below its menu bar item.
    const QMenuBar* bar = main_.menuBar();
    // With the bar item at (100, 130) and 20 high, an entry at (2, 24) of the closed menu lands at
    // (102, 174). The height is added to the top because QRect::bottom() is one pixel less.
    const QRect a = bar->actionGeometry(barItem).translated(bar->mapToGlobal(QPoint(0, 0)));
    return ToIntRect(b.translated(a.left(), a.top() + a.height()));
}

std::optional<QPoint> GetTargetScreenPos(ShowHost& host, int index) {
    const LiveTargetGeometry geometry(host);
    const std::optional<TIntPoint> p = TargetScreenPos(host.Show(), index, geometry);
    if (!p)
        return std::nullopt;
    return QPoint(p->X, p->Y);
}

} // namespace varnell
