#pragma once
// The folders of the subkey "DirSection": where pictures, processing files and collections were
// last opened, and the current collection file.

#include <QString>

namespace varnell {

inline constexpr char kDirSection[] = "DirSection";

struct Folders {
    QString ImageDirectory;
    QString ProcessingDirectory;
    QString PaletteFileName;
    QString PaletteDirectory;
};

Folders readFolders();
void writeFolders(const Folders& folders);

// When the collection folder is empty it becomes <program folder>/Collection, created when
// missing. Returns the folder.
QString ensureCollectionFolder(Folders& folders, const QString& writableProgramFolder);

} // namespace varnell
