#include "display_hooks.h"

#include "app/ui/common/main_controls.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

namespace varnell {

void ShowAllOperations(const MainControls& c, bool all) {
    c.mmnOperation->menuAction()->setVisible(all);
    c.pnlFilter->setVisible(all);
}

} // namespace varnell
