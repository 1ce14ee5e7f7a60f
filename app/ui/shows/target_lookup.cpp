/*
 * Turns a target number into the live widget or action: TargetPlace tells the kind of object,
 * TargetObjectName its Qt object name, and the search goes by that name. Each function serves its
 * own places and gives null for the others, so a caller need only test the pointer.
 */
#include "target_lookup.h"

#include "app/core/shows/show_targets.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace varnell {

QWidget* FindTargetWidget(const QMainWindow& main, int target) {
    const TTargetPlace place = TargetPlace(target);
    if (place != TTargetPlace::Control && place != TTargetPlace::ToolDialog)
        return nullptr;
    const QString name = TargetObjectName(target);
    // findChild looks through all descendants, so a tool dialog owned by the main window is found
    // here and just the others reach the loop below.
    if (auto* widget = main.findChild<QWidget*>(name))
        return widget;
    if (place == TTargetPlace::ToolDialog) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == name)
                return window;
    }
    return nullptr;
}

QAction* FindTargetAction(const QMainWindow& main, int target) {
    const TTargetPlace place = TargetPlace(target);
    if (place == TTargetPlace::MenuBarItem) {
        const QString name = TargetObjectName(target);
        // A menu bar item is named by its drop-down, or by itself when it has none (Options).
        for (QAction* action : main.menuBar()->actions()) {
            const QMenu* menu = action->menu();
            if ((menu != nullptr ? menu->objectName() : action->objectName()) == name)
                return action;
        }
        return nullptr;
    }
    if (place == TTargetPlace::MenuItem)
        return main.findChild<QAction*>(TargetObjectName(target));
    return nullptr;
}

} // namespace varnell
