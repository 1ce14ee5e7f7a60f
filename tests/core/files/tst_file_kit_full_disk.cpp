// Exports in every format on a full disk and at every failing step of the save: the old file
// survives byte for byte, nothing is left beside it, and the export reports the failure.

#include "tests/support/file_kit_test_util.h"
#include "tests/support/full_disk.h"

#include "app/core/files/file_kit.h"

#include <gtest/gtest.h>

using namespace varnell;
using namespace varnell::test;
namespace fs = std::filesystem;

namespace {

const std::string kOld = "the old picture, which must survive";
const char* const kNames[] = {"old.bmp", "old.jpg", "old.tif", "old.png", "old.pcx"};

uint32_t flagsFor(const std::string& name) {
    return kitExportFlags(kitFormatForName(name), false, false, 5);
}

// Exports a picture over an old file in the folder and checks what a failure must leave.
void expectFailureKeepsTheOldFile(const fs::path& folder, const std::vector<std::string>& others,
                                  const std::string& name, int32_t code,
                                  const std::function<void()>& before) {
    SCOPED_TRACE(name);
    auto block = dibFromRgb(patternPicture(64, 48), 2835, 2835);
    const fs::path target = folder / name;
    putFile(target, kOld);
    before();
    EXPECT_EQ(exportFile(target.string(), *block, flagsFor(name)), code);
    const std::vector<char> kept = fileBytes(target);
    EXPECT_EQ(std::string(kept.data(), kept.size()), kOld);
    std::vector<std::string> expected = others;
    expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderNames(folder), expected) << "no temporary file is left behind";
    fs::remove(target);
}

TEST(FileKitFullDisk, FullDiskKeepsTheOldPicture) {
    for (const char* name : kNames) {
        const SmallDisk disk;
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        expectFailureKeepsTheOldFile(disk.folder(), {"filler"}, name, kKitWriteError,
                                     [&disk] { disk.fill(); });
    }
}

TEST(FileKitFullDisk, FailureAtAnyStepKeepsTheOldPicture) {
    struct Case {
        const char* fault;
        int32_t code;
    } const cases[] = {
        {"write:1", kKitWriteError}, {"sync", kKitWriteError}, {"rename", kKitCannotCreate}};
    const ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        for (const char* name : kNames) {
            const ScopedSaveFault failing(c.fault);
            expectFailureKeepsTheOldFile(fs::path(folder.path("")), {}, name, c.code, [] {});
        }
    }
}

} // namespace
