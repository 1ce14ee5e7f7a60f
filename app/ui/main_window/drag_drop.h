#pragma once
// Files dropped on the main window: the local files of a text/uri-list, in the order given.

#include <QStringList>

class QMimeData;

namespace varnell {

QStringList droppedFiles(const QMimeData* mime);

} // namespace varnell
