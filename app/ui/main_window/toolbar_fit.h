#pragma once
// A tool bar whose captioned buttons drop their captions (keeping their icons and hints) while
// the bar is too narrow to show every command, so that none hides behind the bar's "»".

#include <QList>

class QToolBar;
class QToolButton;

namespace varnell {

void DropCaptionsWhenNarrow(QToolBar& bar, QList<QToolButton*> captioned);

} // namespace varnell
