#pragma once
// The cursors of the mouse tools and of the crop frame, drawn for this program and known by
// the names the image windows use ("CROSSW", "ZOOMIN", "DOCROP", ...).

#include <QCursor>
#include <QString>
#include <QStringList>

namespace varnell {

// The cursor of a tool code (0..16); tool 0 and unknown codes give the arrow.
QString toolCursorName(int toolMode);
// Every cursor name the program draws.
QStringList programCursorNames();
// The cursor of that name; the arrow for a name that is not one of ours.
QCursor programCursor(const QString& name);

} // namespace varnell
