/*
 * Decides which folder the session's collections live in, fills it from the shipped ones, and
 * redirects saves away from the shipped folder. PlaceCollectionFolder settles the folder first,
 * then seeds it, and only then picks the file to show, since that file may be one just copied.
 * CollectionSaveTarget applies the same comparison of own and shipped folder to a single path.
 */
#include "collection_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace varnell {

namespace {

// The collection that a first start shows, so that the strip is not empty.
constexpr char kFirstCollectionName[] = "Colour checker.col";

// Canonical paths resolve symbolic links, so two spellings of one folder match. A folder that does
// not exist has an empty canonical path and matches nothing, not even itself.
bool sameFolder(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

int SeedCollectionFolder(const QString& folder, const QString& shipped) {
    if (folder.isEmpty() || shipped.isEmpty())
        return 0;
    if (!QFileInfo(shipped).isDir() || sameFolder(folder, shipped))
        return 0;
    if (!QDir().mkpath(folder))
        return 0;
    int copied = 0;
    const QDir from(shipped);
    const QDir to(folder);
    for (const QString& name : from.entryList({QStringLiteral("*.col")}, QDir::Files)) {
        // A file the user has already changed keeps its contents, which makes seeding repeatable
        // at each start.
        if (QFileInfo::exists(to.filePath(name)))
            continue;
        if (QFile::copy(from.filePath(name), to.filePath(name)))
            ++copied;
    }
    return copied;
}

bool PlaceCollectionFolder(Folders& folders, const QString& writeFolder, const QString& shipped) {
    const QString own = ownCollectionFolder(writeFolder);
    const bool storedShipped = !folders.PaletteDirectory.isEmpty() &&
                               sameFolder(folders.PaletteDirectory, shipped) &&
                               !sameFolder(own, shipped);
    if (!folders.PaletteDirectory.isEmpty() && !storedShipped)
        return false;
    folders.PaletteDirectory.clear();
    ensureCollectionFolder(folders, writeFolder);
    SeedCollectionFolder(folders.PaletteDirectory, shipped);
    const QFileInfo file(folders.PaletteFileName);
    // Only the folder part changes: a stored "x.col" of the shipped folder becomes "x.col" in the
    // new one.
    if (storedShipped && !folders.PaletteFileName.isEmpty() &&
        sameFolder(file.absolutePath(), shipped))
        folders.PaletteFileName = QDir(folders.PaletteDirectory).filePath(file.fileName());
    if (folders.PaletteFileName.isEmpty()) {
        const QString checker =
            QDir(folders.PaletteDirectory).filePath(QLatin1String(kFirstCollectionName));
        if (QFileInfo::exists(checker))
            folders.PaletteFileName = checker;
    }
    return true;
}

QString CollectionSaveTarget(const QString& path, const QString& writeFolder,
                             const QString& shipped) {
    const QString own = ownCollectionFolder(writeFolder);
    const QFileInfo file(path);
    if (!sameFolder(file.absolutePath(), shipped) || sameFolder(own, shipped))
        return path;
    // The own folder may not exist yet, so it is created before its path is handed out.
    QDir().mkpath(own);
    return QDir(own).filePath(file.fileName());
}

} // namespace varnell
