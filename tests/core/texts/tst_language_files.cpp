#include "app/core/texts/language_files.h"
#include "app/core/texts/language_texts.h"
#include "tests/support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnell;

TEST(LanguageFiles, DefaultsByLanguageIdentifier) {
    const struct {
        int id;
        int sub;
        const char* language;
        const char* help;
    } cases[] = {
        {0x04, 1, "ChineseTraditional.ini", "Russian.hlp"},
        {0x04, 2, "ChineseSimplified.ini", "Russian.hlp"},
        {0x07, 1, "German.ini", "Russian.hlp"},
        {0x0A, 1, "Spanish.ini", "Spanish.hlp"},
        {0x0C, 1, "French.ini", "Russian.hlp"},
        {0x0D, 1, "Hebrew.ini", "Russian.hlp"},
        {0x0E, 1, "Hungarian.ini", "Hungarian.hlp"},
        {0x10, 1, "Italian.ini", "Russian.hlp"},
        {0x13, 1, "Dutch.ini", "Russian.hlp"},
        {0x15, 1, "Polish.ini", "Russian.hlp"},
        {0x16, 1, "Portuguese.ini", "Russian.hlp"},
        {0x19, 1, "Russian.ini", "Russian.hlp"},
        {0x1A, 1, "Serbian.ini", "Russian.hlp"},
        {0x09, 1, "Russian.ini", "Russian.hlp"}, // any other
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultLanguageFile(c.id, c.sub), c.language) << c.id;
        EXPECT_EQ(DefaultHelpFile(c.id), c.help) << c.id;
    }
    EXPECT_EQ(DefaultLanguageFile(), "Russian.ini");
    EXPECT_EQ(DefaultHelpFile(), "Russian.hlp");
}

TEST(LanguageFiles, StartUpChoiceFallsBackToTheDefaults) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + "/";
    ASSERT_TRUE(QDir(root).mkdir("Language"));
    for (const char* name : {"Language/English.ini", "Stray.ini", "English.hlp", "Russian.hlp"}) {
        QFile file(root + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString lang = root + "Language/";
    const struct {
        std::optional<QString> stored;
        QString expected;
    } languageCases[] = {
        {QString("English.ini"), lang + "English.ini"},
        {std::nullopt, lang + "Russian.ini"},            // missing setting: the build default
        {QString("German.ini"), lang + "Russian.ini"},   // not there: tried without a test
        {QString("Stray.ini"), lang + "Russian.ini"},    // not in the Language folder
        {QString("../Stray.ini"), lang + "Russian.ini"}, // a name, never a path
        {QString(""), lang + "Russian.ini"},
    };
    for (const auto& c : languageCases)
        EXPECT_EQ(ChooseLanguageFile(dir.path(), c.stored), c.expected)
            << c.stored.value_or("(missing)").toStdString();

    EXPECT_EQ(ChooseHelpFile(dir.path(), QString("English.hlp")), root + "English.hlp");
    EXPECT_EQ(ChooseHelpFile(dir.path(), QString("Spanish.hlp")), root + "Russian.hlp");

    // The lists of the Options dialog and the entry they select.
    EXPECT_EQ(LanguageFileNames(dir.path()), QStringList{"English.ini"});
    EXPECT_EQ(HelpFileNames(dir.path()), (QStringList{"English.hlp", "Russian.hlp"}));
    const QStringList help = HelpFileNames(dir.path());
    EXPECT_EQ(StoredNameIndex(help, std::nullopt, PlainDefaultHelpFile), 1);
    EXPECT_EQ(StoredNameIndex(help, QString("English.hlp"), PlainDefaultHelpFile), 0);
    EXPECT_EQ(StoredNameIndex(help, QString("Gone.hlp"), PlainDefaultHelpFile), 0);
    EXPECT_EQ(StoredNameIndex({}, std::nullopt, PlainDefaultHelpFile), -1);

    // With no Russian file either, the last fallback is still named.
    ASSERT_TRUE(QFile::remove(root + "Russian.hlp"));
    EXPECT_EQ(ChooseHelpFile(dir.path(), std::nullopt), root + "Russian.hlp");
}

TEST(LanguageFiles, DefaultLanguageFileExistsInTheShippedData) {
    // The build default is the last fallback of the start-up search: without it the program
    // cannot start unless another language was chosen.
    const QString folder = QStringLiteral(VARNELL_SOURCE_DIR) + "/data";
    EXPECT_EQ(ChooseLanguageFile(folder, std::nullopt), folder + "/Language/Russian.ini");
    EXPECT_TRUE(QFile::exists(folder + "/Language/Russian.ini"));
    EXPECT_TRUE(QFile::exists(folder + "/Language/English.ini"));
}

TEST(LanguageFiles, ShippedLanguagesHaveTheSameTextsAndPlaceholders) {
    const QString folder = QStringLiteral(VARNELL_SOURCE_DIR) + "/data/Language/";
    TLanguage english;
    ASSERT_TRUE(english.LoadFromFile(folder + "English.ini"));
    ASSERT_GE(english.TextCount(english.IndexOfSection("Common")), 83);
    const QRegularExpression placeholder("%[0-9:.-]*[a-z]");
    for (const char* other : {"Russian.ini"}) {
        TLanguage translation;
        ASSERT_TRUE(translation.LoadFromFile(folder + other));
        ASSERT_EQ(translation.SectionCount(), english.SectionCount()) << other;
        for (int s = 0; s < english.SectionCount(); ++s) {
            const QString section = english.SectionName(s);
            const int t = translation.IndexOfSection(section);
            ASSERT_EQ(translation.TextCount(t), english.TextCount(s))
                << other << " " << section.toStdString();
            for (int i = 0; i < english.TextCount(s); ++i) {
                QStringList expected, found;
                for (const auto& m : placeholder.globalMatch(english.GetStringByIndex(s, i)))
                    expected.append(m.captured());
                for (const auto& m : placeholder.globalMatch(translation.GetStringByIndex(t, i)))
                    found.append(m.captured());
                EXPECT_EQ(found, expected) << other << " " << section.toStdString() << " " << i;
            }
        }
    }
}
