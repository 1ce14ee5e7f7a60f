#include "collection_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace varnell {

int SeedCollectionFolder(const QString& folder, const QString& shipped) {
    if (folder.isEmpty() || shipped.isEmpty())
        return 0;
    const QFileInfo target(folder);
    const QFileInfo source(shipped);
    if (!source.isDir() || target.canonicalFilePath() == source.canonicalFilePath())
        return 0;
    if (!QDir().mkpath(folder))
        return 0;
    int copied = 0;
    const QDir from(shipped);
    const QDir to(folder);
    for (const QString& name : from.entryList({QStringLiteral("*.col")}, QDir::Files)) {
        if (QFileInfo::exists(to.filePath(name)))
            continue;
        if (QFile::copy(from.filePath(name), to.filePath(name)))
            ++copied;
    }
    return copied;
}

} // namespace varnell
