/*
 * Reads and writes the four folder and file names of one settings section, and supplies a
 * collection folder when none is set. Names without a stored value are requested with an empty
 * default, and an empty PaletteDirectory is what makes ensureCollectionFolder fill one in.
 */
#include "folder_settings.h"

#include "registry_settings.h"

#include <QDir>

namespace varnell {

namespace {

QString section() {
    return QString::fromLatin1(kDirSection);
}

} // namespace

Folders readFolders() {
    Folders f;
    f.ImageDirectory = ReadSettingString(section(), QStringLiteral("ImageDirectory"), QString());
    f.ProcessingDirectory =
        ReadSettingString(section(), QStringLiteral("ProcessingDirectory"), QString());
    f.PaletteFileName = ReadSettingString(section(), QStringLiteral("PaletteFileName"), QString());
    f.PaletteDirectory =
        ReadSettingString(section(), QStringLiteral("PaletteDirectory"), QString());
    return f;
}

void writeFolders(const Folders& f) {
    WriteSettingString(section(), QStringLiteral("ImageDirectory"), f.ImageDirectory);
    WriteSettingString(section(), QStringLiteral("ProcessingDirectory"), f.ProcessingDirectory);
    WriteSettingString(section(), QStringLiteral("PaletteFileName"), f.PaletteFileName);
    WriteSettingString(section(), QStringLiteral("PaletteDirectory"), f.PaletteDirectory);
}

QString ownCollectionFolder(const QString& writableProgramFolder) {
    return QDir(writableProgramFolder).filePath(QStringLiteral("Collection"));
}

// A folder that is already set is returned as it is, without a check that it exists. A new one is
// put into folders but not stored; it lasts beyond this run once writeFolders is called.
QString ensureCollectionFolder(Folders& folders, const QString& writableProgramFolder) {
    if (folders.PaletteDirectory.isEmpty()) {
        folders.PaletteDirectory = ownCollectionFolder(writableProgramFolder);
        QDir().mkpath(folders.PaletteDirectory);
    }
    return folders.PaletteDirectory;
}

} // namespace varnell
