// The lists the program saves (a collection, a show, the print settings) on a full disk and
// at every failing step of a save: the old file survives byte for byte, nothing is left
// beside it, and the caller hears of the failure.

#include "app/core/collections/palette_list.h"
#include "app/core/print/print_settings_file.h"
#include "app/core/shows/show_list.h"
#include "app/core/texts/language_texts.h"
#include "platform/core/ini_file.h"
#include "tests/support/full_disk.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace varnell;
using namespace varnell::test;
namespace fs = std::filesystem;

namespace {

const std::string kOld = "the old file, which must survive";

// One kind of file: how it is saved and whether the failure was told.
struct ListFile {
    const char* name;
    std::function<bool(const QString& path)> save;
    std::function<bool()> failureTold;
};

class ListsOnAFullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The show's write error is text 44 of "Common".
        std::string ini = "[Common]\n";
        for (int i = 0; i < 44; ++i)
            ini += "t" + std::to_string(i) + "=\n";
        texts_.LoadFromIni(IniFile::fromText(ini + "t44=write: %s\n"));
        show_.SetErrorReporter([this](const QString& message) { messages_.append(message); });
        show_.AddLanguage("English");
        for (int i = 0; i < 20; ++i)
            show_.AddDelay(i);
        for (uint32_t color = 0; color < 20; ++color)
            collection_.Add(TPaletteList::NewEntry(color * 0x010203, QStringLiteral("colour")));
        for (int sheet = 0; sheet < 4; ++sheet)
            filling_.AddArea({sheet, 2, 300, 400}, sheet);
        std::string pattern = (fs::temp_directory_path() / "varnell-lists-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
    }
    void TearDown() override {
        if (!scratch_.empty())
            fs::remove_all(scratch_);
    }

    std::vector<ListFile> files() {
        return {
            {"Colour checker.col",
             [this](const QString& path) { return collection_.SaveToFile(path); },
             [this] { return collection_.Status() == TPaletteStatus::WriteError; }},
            {"example.shw", [this](const QString& path) { return show_.SaveToFile(path); },
             [this] { return messages_.size() == 1 && messages_[0].startsWith("write: "); }},
            {"Varnell.prn",
             [this](const QString& path) { return SavePrintSettings(filling_, path); },
             [] { return true; }},
        };
    }

    // Saves the file over an old one in the folder and checks what a failure must leave.
    void expectFailureKeepsTheOldFile(const fs::path& folder,
                                      const std::vector<std::string>& others, const ListFile& file,
                                      const std::function<void()>& before) {
        SCOPED_TRACE(file.name);
        const fs::path target = folder / file.name;
        putFile(target, kOld);
        before();
        messages_.clear();
        EXPECT_FALSE(file.save(QFile::decodeName(target.c_str())));
        EXPECT_TRUE(file.failureTold());
        const std::vector<char> kept = fileBytes(target);
        EXPECT_EQ(std::string(kept.data(), kept.size()), kOld);
        std::vector<std::string> expected = others;
        expected.push_back(file.name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folderNames(folder), expected) << "no temporary file is left behind";
        fs::remove(target);
    }

    TLanguage texts_;
    TShowList show_{texts_};
    QStringList messages_;
    TPaletteList collection_;
    TPageFilling filling_;
    fs::path scratch_;
};

TEST_F(ListsOnAFullDisk, FullDiskKeepsEveryOldFile) {
    for (const ListFile& file : files()) {
        const SmallDisk disk;
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        expectFailureKeepsTheOldFile(disk.folder(), {"filler"}, file, [&disk] { disk.fill(); });
    }
}

TEST_F(ListsOnAFullDisk, FailureAtAnyStepKeepsEveryOldFile) {
    for (const char* fault : kSaveFaults) {
        SCOPED_TRACE(fault);
        for (const ListFile& file : files()) {
            const ScopedSaveFault failing(fault);
            expectFailureKeepsTheOldFile(scratch_, {}, file, [] {});
        }
    }
}

} // namespace
