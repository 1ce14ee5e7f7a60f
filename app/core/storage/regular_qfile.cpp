/*
 * Hands a descriptor from OpenRegularFileForReading to a QFile, which then closes it.
 */
#include "regular_qfile.h"

#include "platform/core/regular_file.h"

#include <QFile>

#include <unistd.h>

namespace varnell {

bool OpenRegularFile(QFile& file, const QString& path) {
    const int fd = OpenRegularFileForReading(QFile::encodeName(path).constData());
    if (fd < 0)
        return false;
    // The QFile takes over the descriptor only when open succeeds.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace varnell
