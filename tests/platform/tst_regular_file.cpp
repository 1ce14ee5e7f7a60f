/*
 * Checks that OpenRegularFileForReading returns a readable descriptor for an ordinary file and -1
 * with errno set for anything else.
 */
#include "platform/core/regular_file.h"
#include "tests/support/fifo.h"
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace varnell;
using namespace varnell::test;
namespace fs = std::filesystem;

namespace {

// The folder of this test program's files, made empty for each test.
class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    const fs::path folder_ =
        fs::temp_directory_path() / ("varnell-regular-file-" + std::to_string(::getpid()));
};

TEST_F(RegularFileTest, ReadsARegularFileWithBlockingReads) {
    putFile(folder_ / "a.txt", "text");
    const int fd = OpenRegularFileForReading((folder_ / "a.txt").c_str());
    ASSERT_GE(fd, 0);
    // The descriptor must come back in blocking mode, and with close-on-exec set so that programs
    // started later do not inherit it.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    char bytes[8] = {};
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), 4);
    EXPECT_STREQ(bytes, "text");
    ::close(fd);
}

// Whatever is not a regular file is refused at once, a named pipe without a writer included.
TEST_F(RegularFileTest, RefusesWhatIsNotARegularFile) {
    ASSERT_TRUE(makeFifo(folder_ / "pipe"));
    // Must be set up before the loop: a plain open of the pipe would wait for a writer forever,
    // and the guard turns that into a failed run.
    const HangGuard guard;
    const struct {
        fs::path path;
        int error;
    } cases[] = {{folder_ / "pipe", EINVAL},
                 {folder_, EINVAL},
                 {"/dev/zero", EINVAL},
                 {folder_ / "missing", ENOENT}};
    for (const auto& c : cases) {
        // Cleared so that a value left by the previous case cannot pass for this one.
        errno = 0;
        EXPECT_EQ(OpenRegularFileForReading(c.path.c_str()), -1) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
    }
    errno = 0;
    EXPECT_EQ(OpenRegularFileForReading(nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
}

} // namespace
