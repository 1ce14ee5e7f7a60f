/*
 * Opens first and checks the descriptor rather than the path, so the file examined is the one
 * returned, then clears O_NONBLOCK.
 */
#include "regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnell {

int OpenRegularFileForReading(const char* path) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        // close may overwrite errno, so the first error is put back after it.
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace varnell
