/*
 * Checks how language texts are decoded, split into caption and hint, and found in language files.
 * DecodeText is tested on its own. The other two tests each drive one TYclLanguage object through
 * a table of cases, so what the object keeps, the loaded ini and the last section asked for,
 * carries over from row to row and the order of rows matters.
 */
#include "app/core/texts/ycl_language.h"
#include "tests/support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnell;

TEST(YclLanguage, DecodeTextReplacesEveryEscape) {
    // The C++ literals double each backslash. Only backslash-s and backslash-n are replaced; an
    // unknown escape and a lone backslash at the end stay as they are.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"two\\swords", "two words"},
        {"a\\nb\\nc", "a\nb\nc"},
        {"\\s\\s", "  "},
        {"\\t stays, so does \\", "\\t stays, so does \\"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.in), c.out) << c.in;
}

TEST(YclLanguage, TagEntriesSplitIntoCaptionAndHint) {
    TYclLanguage ycl("/nowhere");
    // The texts come from memory, so the program folder given above need not exist. In entry 1002
    // only the first bar separates caption from hint, and the second stays in the hint.
    ycl.SetIni(IniFile::fromText("[Common]\n"
                                 "1000=Tune\\scolour|Opens\\nthe tuning\n"
                                 "1001=Caption only\n"
                                 "1002=|Hint only|with bar\n"
                                 "[Other]\n"
                                 "1000=Other caption\n"));
    const struct {
        int tag;
        const char* section;
        const char* caption;
        const char* hint;
    } cases[] = {
        {1000, "Common", "Tune colour", "Opens\nthe tuning"},
        {1001, "", "Caption only", ""}, // empty section: the last one is used
        {1002, "", "", "Hint only|with bar"},
        {1000, "Other", "Other caption", ""},
        {1000, "", "Other caption", ""}, // the last section is now "Other"
        {1003, "Common", "", ""},        // missing entry
    };
    for (const auto& c : cases) {
        const TTagText text = ycl.TagText(c.tag, c.section);
        EXPECT_EQ(text.Caption, c.caption) << c.tag << " " << c.section;
        EXPECT_EQ(text.Hint, c.hint) << c.tag << " " << c.section;
    }
    // The last row asked for a missing entry in "Common", and that alone moved the last section
    // away from "Other".
    EXPECT_EQ(ycl.LastSection(), "Common");
}

TEST(YclLanguage, LoadLanguageSearchesTheProgramFolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Language"));
    auto write = [&](const QString& relative, const char* caption) {
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes when the lambda returns, so the text is on disk before the first load.
        file.write(QByteArray("[Common]\n1=") + caption + "\n");
    };
    write("Language/German.ini", "deutsch");
    write("Top.ini", "top");
    write("Language/Top.ini", "shadowed");

    const struct {
        QString name;
        const char* caption; // empty: no ini
    } cases[] = {
        {"German.ini", "deutsch"},                      // program folder + Language/
        {"German", "deutsch"},                          // ".ini" appended
        {"German.lng", "deutsch"},                      // extension replaced
        {"Top.ini", "top"},                             // program folder before Language/
        {dir.filePath("Language/Top.ini"), "shadowed"}, // a full path is tried first
        {"Missing.ini", ""},
    };
    // One object serves all rows, so the final "Missing.ini" row also shows that a failed load
    // drops the ini of the load before.
    TYclLanguage ycl(dir.path());
    for (const auto& c : cases) {
        ycl.LoadLanguage(c.name);
        EXPECT_EQ(ycl.HasIni(), *c.caption != 0) << c.name.toStdString();
        EXPECT_EQ(ycl.TagText(1, "Common").Caption, c.caption) << c.name.toStdString();
    }
}
