/*
 * Checks that a save either replaces its target completely or leaves the old file as it was, with
 * no temporary file beside it. Tests list the target's folder afterwards to find leftovers.
 * Failures come from targets that cannot be saved to, from faults injected at a named step, and
 * from a small disk that has been filled. In each case commit returns the errno value, and 0
 * stands for success.
 */
#include "platform/core/safe_save.h"
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace varnell;
using namespace varnell::test;
namespace fs = std::filesystem;

namespace {

// The two texts differ in length, 23 and 20 characters, because some tests compare only sizes to
// tell which one is in the file.
const std::string kOld = "the file that was there";
const std::string kNew = "what the save writes";

// Gives each test a new folder and a target path in it that does not exist yet; a test that needs
// an old file writes it itself.
class SafeSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "varnell-safe-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        target_ = folder_ / "target.dat";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path target_;
};

// How a save hands its bytes over: directly, or through the stream a codec writes to.
enum class Way { Bytes, Stream };

int saveThe(const fs::path& target, const std::string& bytes, Way way) {
    if (way == Way::Bytes)
        return SafeSaveBytes(target.string(), bytes.data(), bytes.size());
    SafeSave save(target.string());
    // The result of fwrite is not looked at, since buffered bytes may fail only when they are
    // flushed. The result of commit is what counts.
    if (FILE* stream = save.stream())
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
    return save.commit();
}

TEST_F(SafeSaveTest, ReplacesTheFileAndKeepsItsPermissions) {
    for (const Way way : {Way::Bytes, Way::Stream}) {
        putFile(target_, kOld);
        // Neither 0600 nor 0644, so a replacement that merely took a usual default mode would be
        // noticed.
        fs::permissions(target_, fs::perms(0640));
        EXPECT_EQ(saveThe(target_, kNew, way), 0);
        EXPECT_EQ(std::string(fileBytes(target_).data(), fileBytes(target_).size()), kNew);
        EXPECT_EQ(fs::status(target_).permissions() & fs::perms::all, fs::perms(0640));
        EXPECT_EQ(folderNames(folder_), std::vector<std::string>{"target.dat"});
    }
}

TEST_F(SafeSaveTest, NewFileTakesItsModeFromTheUmask) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        fs::remove(target_);
        // The umask belongs to the whole process, so it is put back before the mode is checked.
        // The expected modes are 0666 & ~022 = 0644 and 0666 & ~077 = 0600.
        const mode_t before = ::umask(mask);
        EXPECT_EQ(saveThe(target_, kNew, Way::Bytes), 0);
        ::umask(before);
        EXPECT_EQ(static_cast<mode_t>(fs::status(target_).permissions() & fs::perms::all),
                  0666 & ~mask);
    }
}

TEST_F(SafeSaveTest, SavingThroughALinkReplacesTheFileItPointsTo) {
    putFile(target_, kOld);
    const fs::path link = folder_ / "link.dat";
    fs::create_symlink(target_, link);
    EXPECT_EQ(saveThe(link, kNew, Way::Bytes), 0);
    // Renaming the new file onto the link's own path would have turned the link into a plain file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileBytes(target_).size(), kNew.size());
}

TEST_F(SafeSaveTest, SaveThatCannotStartNamesTheReason) {
    fs::create_directory(folder_ / "folder");
    struct Case {
        fs::path target;
        int error;
    } const cases[] = {{folder_ / "missing" / "target.dat", ENOENT}, {folder_ / "folder", EISDIR}};
    for (const Case& c : cases) {
        // The error is known as soon as the object is built; write then refuses, and commit
        // repeats the same error.
        SafeSave save(c.target.string());
        EXPECT_EQ(save.error(), c.error) << c.target;
        EXPECT_EQ(save.failedStep(), SafeSaveStep::Create);
        EXPECT_FALSE(save.write(kNew.data(), kNew.size()));
        EXPECT_EQ(save.commit(), c.error);
    }
}

TEST_F(SafeSaveTest, SaveNotCommittedLeavesNothing) {
    putFile(target_, kOld);
    {
        SafeSave save(target_.string());
        ASSERT_EQ(save.error(), 0);
        // No commit follows: leaving the block destroys the save, which must drop the half-written
        // data.
        std::fputs("half of it", save.stream());
    }
    EXPECT_EQ(fileBytes(target_).size(), kOld.size());
    EXPECT_EQ(folderNames(folder_), std::vector<std::string>{"target.dat"});
}

// Every step of a save that can fail keeps the old file and leaves no temporary file.
TEST_F(SafeSaveTest, FailureAtAnyStepKeepsTheOldFile) {
    struct Case {
        const char* fault;
        SafeSaveStep step;
    } const cases[] = {{"write:1", SafeSaveStep::Write},
                       {"sync", SafeSaveStep::Sync},
                       {"rename", SafeSaveStep::Rename}};
    for (const Case& c : cases) {
        for (const Way way : {Way::Bytes, Way::Stream}) {
            SCOPED_TRACE(c.fault);
            putFile(target_, kOld);
            // Declared before the save, so it is destroyed after it and still exists while the
            // save cleans up.
            const ScopedSaveFault fault(c.fault);
            SafeSave save(target_.string());
            if (way == Way::Bytes)
                save.write(kNew.data(), kNew.size());
            else
                std::fputs(kNew.c_str(), save.stream());
            // The result of write is ignored above because commit reports an earlier failure as
            // well. All three injected faults appear as ENOSPC, so only failedStep tells them
            // apart.
            EXPECT_EQ(save.commit(), ENOSPC);
            EXPECT_EQ(save.failedStep(), c.step);
            const std::vector<char> kept = fileBytes(target_);
            EXPECT_EQ(std::string(kept.data(), kept.size()), kOld);
            EXPECT_EQ(folderNames(folder_), std::vector<std::string>{"target.dat"});
        }
    }
}

// The failing write is counted within each save, so a later write can be the one that fails.
TEST_F(SafeSaveTest, LaterWriteCanFail) {
    const ScopedSaveFault fault("write:3");
    SafeSave save(target_.string());
    // Single bytes show that each call counts as one write: two pass and the third fails.
    EXPECT_TRUE(save.write("a", 1));
    EXPECT_TRUE(save.write("b", 1));
    EXPECT_FALSE(save.write("c", 1));
    EXPECT_EQ(save.error(), ENOSPC);
    EXPECT_EQ(save.commit(), ENOSPC);
    EXPECT_FALSE(fs::exists(target_));
}

TEST(SafeSaveFullDisk, FullDiskKeepsTheOldFile) {
    const SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const fs::path target = disk.folder() / "target.dat";
    // The old file has to be written before the disk is filled, or there would be no room for it.
    putFile(target, kOld);
    disk.fill();
    // As large as the whole disk, so it cannot fit whatever space is left.
    const std::string big(SmallDisk::kSize, 'n');
    for (const Way way : {Way::Bytes, Way::Stream}) {
        EXPECT_EQ(saveThe(target, big, way), ENOSPC);
        const std::vector<char> kept = fileBytes(target);
        EXPECT_EQ(std::string(kept.data(), kept.size()), kOld);
        EXPECT_EQ(folderNames(disk.folder()), (std::vector<std::string>{"filler", "target.dat"}));
    }
}

} // namespace
