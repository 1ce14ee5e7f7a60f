#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace varnell {

QString programFolder() {
    const QString home = qEnvironmentVariable("VARNELL_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeDir + QStringLiteral("/Language")).isDir())
        return exeDir;
    return QDir(exeDir + QStringLiteral("/../share/varnell")).absolutePath();
}

QString writableProgramFolder() {
    const QString folder = programFolder();
    const QFileInfo info(folder);
    if (info.isDir() && info.isWritable())
        return folder;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

} // namespace varnell
