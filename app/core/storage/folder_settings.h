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

// <writableProgramFolder>/Collection: the program's own collection folder.
QString ownCollectionFolder(const QString& writableProgramFolder);

// When the collection folder is empty it becomes ownCollectionFolder, created when missing.
// Returns the folder.
QString ensureCollectionFolder(Folders& folders, const QString& writableProgramFolder);

} // namespace varnell
