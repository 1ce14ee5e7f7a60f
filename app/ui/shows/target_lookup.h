#pragma once
// The live objects behind show targets: the main window's controls and tool dialogs by their
// object names, and its menu bar items and menu items as actions.

#include <QAction>
#include <QMainWindow>
#include <QWidget>

namespace varnell {

// The control (targets of the Control place) or the tool dialog (ToolDialog place) of a target;
// null when the main window has no such object. Tool dialogs are looked for among the
// application's top-level windows too, since they may have no parent.
QWidget* FindTargetWidget(const QMainWindow& main, int target);

// The menu bar item's action (MenuBarItem place) or the menu item (MenuItem place) of a target;
// null when the main window has none.
QAction* FindTargetAction(const QMainWindow& main, int target);

} // namespace varnell
