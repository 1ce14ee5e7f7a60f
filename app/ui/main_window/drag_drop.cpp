/*
 * Extracts local file paths from dropped URLs, skipping remote ones; null data gives an empty
 * list.
 */
#include "drag_drop.h"

#include <QMimeData>
#include <QUrl>

namespace varnell {

QStringList droppedFiles(const QMimeData* mime) {
    QStringList files;
    if (mime == nullptr || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

} // namespace varnell
