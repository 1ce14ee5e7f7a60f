#pragma once
// The folders of the subkey "DirSection" and the main window's placement.

#include "app/shell/config_settings.h"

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

// Show states of the placement record.
inline constexpr int32_t kShowNormal = 1;
inline constexpr int32_t kShowMinimized = 2;
inline constexpr int32_t kShowMaximized = 3;

// The window's placement: its normal rectangle (left, top, right, bottom of the window without
// its frame) and whether it is maximised or minimised.
TWindowPlacement capturePlacement(const QWidget& window);
// Places the window at its stored normal rectangle; false (window unchanged) when the record
// is not a placement or the rectangle lies on no screen. Maximising is left to the caller.
bool restorePlacement(QWidget& window, const TWindowPlacement& placement);

} // namespace varnell
