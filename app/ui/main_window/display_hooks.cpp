/*
 * Switches the controls for all operations on or off and builds the docked histogram panel. The
 * panel reaches the main window and the bottom panel through callbacks, and hears of operation
 * runs through signals.
 */
#include "display_hooks.h"

#include "app/ui/common/main_controls.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/operations/histogram_dock.h"
#include "mdi_parent.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

namespace varnell {

void ShowAllOperations(const MainControls& c, bool all) {
    c.mmnOperation->menuAction()->setVisible(all);
    c.pnlFilter->setVisible(all);
}

THistogramDock* InstallHistogram(TfrmMDIVRParent& main, TBottomPanel& panel,
                                 TDisplaySettings& display) {
    // These callbacks hold references, so main and panel must outlive the dock's use of them.
    HistogramDockHost host;
    host.activeWindow = [&panel] { return panel.activeOperationWindow(); };
    host.busy = [&main] { return main.Busy(); };
    host.lastOperation = [&panel] { return panel.runner().LastOperation(); };
    host.toolMode = [&main] { return main.ToolMode(); };
    auto* dock = new THistogramDock(main.texts(), std::move(host), &main);
    main.addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->setVisible(display.ShowHistogram);
    QObject::connect(&panel, &TBottomPanel::startAboutToRun, dock,
                     &THistogramDock::StartAboutToRun);
    QObject::connect(&panel, &TBottomPanel::startFinished, dock, &THistogramDock::StartFinished);

    // The menu item and the panel's own close button agree; the setting follows both.
    QAction* item = main.controls().mnWindowHistogram;
    item->setChecked(display.ShowHistogram);
    QObject::connect(item, &QAction::toggled, dock, &QWidget::setVisible);
    QObject::connect(dock->toggleViewAction(), &QAction::toggled, item,
                     [item, &display](bool shown) {
                         // The item's toggle shows or hides the dock, and the dock's toggle comes
                         // back here. setChecked with an unchanged value emits nothing, which ends
                         // the circle. The settings are held by reference and must outlive the
                         // connection.
                         display.ShowHistogram = shown;
                         item->setChecked(shown);
                     });
    return dock;
}

} // namespace varnell
