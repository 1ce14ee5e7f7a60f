#pragma once
// The program's folder: where the language files, examples, help and shipped collections are
// read from, and where the files the program writes go when it may write there.
//
// A program run from its build tree (or from the folder VARNELL_HOME names) writes its files
// (the "Collection" folder, "Varnell.prn") into that folder when it is writable. An installed
// program never writes into its own folder, whoever runs it, root included: its folder belongs
// to the package that installed it, so its files go to the user's data folder.

#include <QString>

namespace varnell {

// The name of the file that the install rules put into an installed program folder. A folder
// that holds it is never written, however it was found.
inline constexpr char kInstalledMarkerName[] = "installed";

enum class ProgramFolderKind {
    Named,            // VARNELL_HOME
    BesideExecutable, // the executable's folder, holding Language/ (a build tree)
    Installed,        // ../share/varnell beside the executable
};

struct ProgramFolder {
    QString path;
    ProgramFolderKind kind = ProgramFolderKind::Installed;
};

// `varnellHome` when not empty; else `executableFolder` when it holds Language/; else
// ../share/varnell beside it.
ProgramFolder locateProgramFolder(const QString& varnellHome, const QString& executableFolder);

// Whether the program must leave `folder` as it is: an installed folder, or one that carries the
// install marker.
bool isInstalledProgramFolder(const ProgramFolder& folder);

// Where the program writes: the program folder of a build tree when it is writable, otherwise
// `userDataFolder`.
QString programWriteFolder(const ProgramFolder& folder, const QString& userDataFolder);

// The program folder of this process (VARNELL_HOME and the executable's folder).
QString programFolder();

// programWriteFolder of this process, with the user's data folder (created on demand).
QString writableProgramFolder();

} // namespace varnell
