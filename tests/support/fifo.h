#pragma once
// Named pipes in place of files, for the tests of every file the program opens by a stored or
// given name: opening a pipe for reading waits for a writer, so a test that reaches such an
// open would hang. HangGuard ends the test program with a message instead. Qt-free, for the
// engine's tests too.

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace varnell::test {

// Makes a named pipe at path; false when the file system refuses one.
inline bool makeFifo(const std::filesystem::path& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// While it lives, a call that blocks for more than a few seconds ends the test program with
// status 1 and says so.
class HangGuard {
public:
    static constexpr unsigned kSeconds = 5;

    HangGuard() {
        std::signal(SIGALRM, &HangGuard::expired);
        ::alarm(kSeconds);
    }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    static void expired(int) {
        static constexpr char message[] = "\nA file was waited for: the open of a named pipe "
                                          "blocked for longer than the guard allows.\n";
        (void)!::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(1);
    }
};

} // namespace varnell::test
