/*
 * Checks how IniFile parses text and answers lookups, all from one deliberately awkward sample.
 * The first two tests parse it from memory, one listing section and key names, the other looking
 * values up. The third writes the same bytes to a temporary folder, loads them back, and then
 * shows that a failed load leaves the earlier content in place.
 */
#include "platform/core/ini_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using varnell::IniFile;

namespace {

// Mixes CRLF and LF line ends after a UTF-8 byte order mark. A carriage return left on a line
// would show up in the expected names, for example behind "bare line".
const char kSample[] = "\xEF\xBB\xBF"
                       "; a comment before any section\r\n"
                       "stray=ignored\r\n"
                       "[Common]\r\n"
                       "  First =  one  \r\n"
                       "second=two=2\r\n"
                       "\r\n"
                       "FIRST=shadowed\r\n"
                       "bare line\r\n"
                       "[ Main Menu ]\n"
                       "x=\n"
                       "quoted=\" keeps blanks \"\n"
                       "single=' a '\n"
                       "half=\"open\n"
                       "lone=\"\n"
                       "[common]\n"
                       "late=never found\n";

} // namespace

TEST(IniFile, SectionsAndKeysKeepFileOrder) {
    const IniFile ini = IniFile::fromText(kSample);
    // Both spellings of the repeated header are listed, although lookups treat them as one name.
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"Common", "Main Menu", "common"}));
    EXPECT_EQ(ini.keyNames("Common"),
              (std::vector<std::string>{"First", "second", "FIRST", "bare line"}));
    // The section is found despite the different case, while the keys come back in their own
    // spelling.
    EXPECT_EQ(ini.keyNames("main menu"),
              (std::vector<std::string>{"x", "quoted", "single", "half", "lone"}));
    EXPECT_TRUE(ini.keyNames("Missing").empty());
}

TEST(IniFile, LookupsIgnoreCaseAndTakeTheFirstName) {
    const IniFile ini = IniFile::fromText(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Common", "first", "one"},                // trimmed, first of two equal names
        {"COMMON", "Second", "two=2"},             // value is everything after the first "="
        {"Common", "bare line", ""},               // a line without "=" is a key without value
        {"common", "late", "(default)"},           // a repeated section header is never looked up
        {"Main Menu", "x", ""},                    // empty value, not the default
        {"Main Menu", "quoted", " keeps blanks "}, // one pair of quotes is removed
        {"Main Menu", "single", " a "},
        {"Main Menu", "half", "\"open"},
        {"Main Menu", "lone", "\""},
        {"Nowhere", "first", "(default)"}, // missing section
        {"Common", "stray", "(default)"},  // keys before any section belong to none
    };
    // The default differs from every stored value, so a key found with an empty value cannot be
    // mistaken for a missing one.
    for (const Case& c : cases)
        EXPECT_EQ(ini.value(c.section, c.key, "(default)"), c.expected)
            << c.section << "/" << c.key;
    EXPECT_TRUE(ini.hasKey("common", "BARE LINE"));
    EXPECT_FALSE(ini.hasKey("common", "late"));
    EXPECT_TRUE(ini.hasSection("MAIN MENU"));
}

TEST(IniFile, LoadsFilesAndRefusesWhatItCannotRead) {
    const auto dir = std::filesystem::temp_directory_path() / "varnell_ini_test";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "sample.ini").string();
    {
        // The inner block closes the stream, so the bytes are flushed before the file is loaded.
        std::ofstream out(path, std::ios::binary);
        out << kSample;
    }
    IniFile ini;
    ASSERT_TRUE(ini.loadFromFile(path));
    EXPECT_EQ(ini.value("Common", "First"), "one");

    EXPECT_FALSE(ini.loadFromFile((dir / "missing.ini").string()));
    EXPECT_FALSE(ini.loadFromFile(dir.string())); // a folder is not a file
    EXPECT_EQ(ini.value("Common", "First"), "one") << "a failed load keeps what was there";
    std::filesystem::remove_all(dir);
}
