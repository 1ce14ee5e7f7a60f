/*
 * Picks the folder the program reads its data from and, by a stricter test, the one it may write
 * to. The first three functions decide from their arguments and the disk, while the last ones feed
 * them the environment variable, the executable's folder and the user's data location. Nothing is
 * cached, so each call looks again.
 */
#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace varnell {

ProgramFolder locateProgramFolder(const QString& varnellHome, const QString& executableFolder) {
    if (!varnellHome.isEmpty())
        return {QDir(varnellHome).absolutePath(), ProgramFolderKind::Named};
    if (QFileInfo(executableFolder + QStringLiteral("/Language")).isDir())
        return {QDir(executableFolder).absolutePath(), ProgramFolderKind::BesideExecutable};
    return {QDir(executableFolder + QStringLiteral("/../share/varnell")).absolutePath(),
            ProgramFolderKind::Installed};
}

bool isInstalledProgramFolder(const ProgramFolder& folder) {
    // The marker counts for Named and BesideExecutable folders, whose kind alone would permit
    // writing.
    return folder.kind == ProgramFolderKind::Installed ||
           QFileInfo::exists(QDir(folder.path).filePath(QLatin1String(kInstalledMarkerName)));
}

QString programWriteFolder(const ProgramFolder& folder, const QString& userDataFolder) {
    const QFileInfo info(folder.path);
    // The installed test comes first because root may pass isWritable on a package's folder.
    if (!isInstalledProgramFolder(folder) && info.isDir() && info.isWritable())
        return folder.path;
    return userDataFolder;
}

namespace {

ProgramFolder thisProgramFolder() {
    return locateProgramFolder(qEnvironmentVariable("VARNELL_HOME"),
                               QCoreApplication::applicationDirPath());
}

} // namespace

QString programFolder() {
    return thisProgramFolder().path;
}

QString writableProgramFolder() {
    const QString folder = programWriteFolder(
        thisProgramFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QDir().mkpath(folder);
    return folder;
}

} // namespace varnell
