#pragma once
// Opening a file named by a setting or by the user for reading. A named pipe under that name
// would block the open until a writer comes, and a device would feed bytes without end, so
// the file is opened without waiting and kept only when it is a regular file.

namespace varnell {

// A descriptor open for reading on the regular file at path (blocking reads, closed on
// exec); the caller closes it. -1 with errno set when the file cannot be opened, EINVAL when
// it is not a regular file.
int OpenRegularFileForReading(const char* path);

} // namespace varnell
