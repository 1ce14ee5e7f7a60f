#include "app/core/texts/language_texts.h"
#include "platform/core/ini_file.h"
#include "tests/support/fifo.h"
#include "tests/support/qt_print.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnell;

namespace {

// Two sections with the same texts under different key names, a "language" section in other
// letter case that stays in the table, and positional texts that hold escape-like characters.
const char kFile[] = "[Language]\n"
                     "Language=English\n"
                     "[Common]\n"
                     "a=Error\n"
                     "b = Information \n"
                     "c=Warning\n"
                     "1000=Tune|tune\\sthe\\ncolours\n"
                     "[Renamed]\n"
                     "0=Error\n"
                     "1=Information\n"
                     "2=Warning\n"
                     "[Main Menu]\n"
                     "x=Line\\nbreak %s\n"
                     "[language]\n"
                     "kept=yes\n";

TLanguage loaded(const char* text) {
    TLanguage table;
    EXPECT_TRUE(table.LoadFromIni(IniFile::fromText(text)));
    return table;
}

} // namespace

TEST(Language, SectionsInFileOrderWithoutTheLanguageSection) {
    const TLanguage table = loaded(kFile);
    ASSERT_EQ(table.SectionCount(), 4);
    EXPECT_EQ(table.SectionName(0), "Common");
    EXPECT_EQ(table.SectionName(3), "language") << "only the section spelled exactly is dropped";
    EXPECT_EQ(table.IndexOfSection("Language"), 3) << "found again by case-insensitive lookup";
    EXPECT_EQ(table.IndexOfSection("Nowhere"), -1);
}

TEST(Language, TextsByPosition) {
    const TLanguage table = loaded(kFile);
    struct Case {
        const char* section;
        int index;
        const char* expected;
    };
    const Case cases[] = {
        {"Common", 0, "Error"},
        {"common", 1, "Information"}, // section found regardless of case, value trimmed
        {"COMMON", 2, "Warning"},
        {"Common", 3, "Tune|tune\\sthe\\ncolours"}, // tag entries count as positions too
        {"Renamed", 0, "Error"},                    // keys "0", "1", "2" change nothing
        {"Renamed", 2, "Warning"},
        {"Main Menu", 0, "Line\\nbreak %s"}, // positional texts are not decoded
        {"Common", 4, ""},                   // past the end
        {"Common", -1, ""},
        {"Nowhere", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.GetString(c.section, c.index), c.expected) << c.section << " " << c.index;
    EXPECT_EQ(table.GetStringByIndex(99, 0), "");
}

TEST(Language, RepeatedNamesTakeTheFirst) {
    const TLanguage table = loaded("[S]\nk=first\nother=x\nK=second\n[s]\nk=never\n");
    EXPECT_EQ(table.SectionCount(), 1) << "a repeated section could never be found";
    EXPECT_EQ(table.TextCount(0), 3) << "every key counts as a position";
    EXPECT_EQ(table.GetString("S", 2), "first");
}

TEST(Language, FilesAndTheLanguageName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Test.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kFile).replace("English", "Русский"));
    file.close();

    EXPECT_EQ(TLanguage::ReadLanguageName(path), QString::fromUtf8("Русский"));
    EXPECT_EQ(TLanguage::ReadLanguageName(dir.filePath("Missing.ini")), "");

    TLanguage table;
    ASSERT_TRUE(table.LoadFromFile(path));
    EXPECT_EQ(table.GetString("Common", 2), "Warning");
    EXPECT_FALSE(table.LoadFromFile(dir.filePath("Missing.ini")));
    EXPECT_EQ(table.SectionCount(), 0) << "a failed load empties the table";

    // A named pipe under the name is refused at once, by the load and by the name's reader.
    const QString pipe = dir.filePath("Pipe.ini");
    ASSERT_TRUE(test::makeFifo(pipe.toStdString()));
    const test::HangGuard guard;
    EXPECT_EQ(TLanguage::ReadLanguageName(pipe), "");
    EXPECT_FALSE(table.LoadFromFile(pipe));
}
