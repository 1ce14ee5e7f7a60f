#pragma once
// The folders of the subkey "DirSection" and the main window's placement.

#include <QByteArray>
#include <QString>

class QWidget;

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

// The window's placement (position, size, maximised or minimised) and its restoration.
QByteArray capturePlacement(const QWidget& window);
bool restorePlacement(QWidget& window, const QByteArray& placement);

} // namespace varnell
