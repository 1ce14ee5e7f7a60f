#pragma once
// The program's folder: where the language files, examples, help and shipped collections are
// read from, and where the files the program writes go when it may write there.

#include <QString>

namespace varnell {

// VARNELL_HOME when set; else the executable's folder when it holds Language/; else
// ../share/varnell beside the executable (an installed program).
QString programFolder();

// The program folder when it is writable, else the user's data folder (created on demand).
QString writableProgramFolder();

} // namespace varnell
