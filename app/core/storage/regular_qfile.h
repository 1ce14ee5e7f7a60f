#pragma once
// Files named by a setting or by the user, read through Qt: only a regular file is opened, and
// without waiting, so that a named pipe under the name cannot block the program.

class QFile;
class QString;

namespace varnell {

// Opens file (not open yet) for reading on the regular file at path; false, with file closed,
// when the file cannot be opened or is not a regular file.
bool OpenRegularFile(QFile& file, const QString& path);

} // namespace varnell
