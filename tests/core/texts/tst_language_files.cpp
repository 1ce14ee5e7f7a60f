/*
 * Checks how the program picks its language and help files and whether the shipped texts fit
 * together. The choice goes from a stored name, if that file exists, to the default for the
 * session's locale and then to the Russian file. The start-up test builds a temporary folder and
 * adds and removes files as it goes, so the order of its steps matters. The later tests read the
 * real data folder of the source tree and compare the translations.
 */
#include "app/core/texts/language_files.h"
#include "app/core/texts/language_texts.h"
#include "tests/support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnell;

// 0x04 is listed with two sub values because there they lead to different files. English, Spanish
// and Hungarian get help files of their own; the other rows fall back to Russian.hlp.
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
        {0x09, 1, "English.ini", "English.hlp"},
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
        {0x0B, 1, "Russian.ini", "Russian.hlp"}, // any other
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultLanguageFile(c.id, c.sub), c.language) << c.id;
        EXPECT_EQ(DefaultHelpFile(c.id), c.help) << c.id;
    }
}

TEST(LanguageFiles, FirstStartIsInTheSessionsLanguageWhenItsFileShips) {
    // The language and help files of a first start: only English and Russian files ship, so
    // every other language, and the C locale, starts in English.
    const struct {
        const char* locale;
        int id;
        const char* language;
        const char* help;
    } cases[] = {
        {"C", LangEnglish, "English.ini", "English.hlp"},
        {"en_US", LangEnglish, "English.ini", "English.hlp"},
        {"en_GB", LangEnglish, "English.ini", "English.hlp"},
        {"ru_RU", LangRussian, "Russian.ini", "Russian.hlp"},
        {"de_DE", LangEnglish, "English.ini", "English.hlp"},
        {"fr_FR", LangEnglish, "English.ini", "English.hlp"},
        {"zh_TW", LangEnglish, "English.ini", "English.hlp"},
    };
    for (const auto& c : cases) {
        const QLocale session(QString::fromLatin1(c.locale));
        EXPECT_EQ(BuildLanguageId(session), c.id) << c.locale;
        // The locale overload is narrower than the one taking numbers: German's 0x07 gives
        // German.ini above, but a de_DE session gets English.ini.
        EXPECT_EQ(DefaultLanguageFile(session), c.language) << c.locale;
        EXPECT_EQ(DefaultHelpFile(session), c.help) << c.locale;
    }
}

TEST(LanguageFiles, StartUpChoiceFallsBackToTheDefaults) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + "/";
    ASSERT_TRUE(QDir(root).mkdir("Language"));
    // Russian.ini is left out on purpose, and Stray.ini lies outside the Language folder. The
    // cases below depend on both.
    for (const char* name : {"Language/English.ini", "Stray.ini", "English.hlp", "Russian.hlp"}) {
        QFile file(root + name);
        // Opening for writing creates an empty file, which is enough because the choices here
        // depend on names and existence, not on content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString lang = root + "Language/";
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const struct {
        // No value means the setting was never stored, which is a different case from a stored
        // empty name, though both end at the session's default.
        std::optional<QString> stored;
        QLocale session;
        QString expected;
    } languageCases[] = {
        {QString("English.ini"), russian, lang + "English.ini"},
        {std::nullopt, english, lang + "English.ini"}, // missing setting: the session's file
        {std::nullopt, german, lang + "English.ini"},  // no German file ships
        {std::nullopt, russian, lang + "Russian.ini"}, // missing default: tried without a test
        {QString("German.ini"), english, lang + "English.ini"}, // not there: the default
        {QString("German.ini"), russian, lang + "Russian.ini"},
        {QString("Stray.ini"), english, lang + "English.ini"},    // not in the Language folder
        {QString("../Stray.ini"), english, lang + "English.ini"}, // a name, never a path
        {QString(""), english, lang + "English.ini"},
    };
    // For example, a stored German.ini in a Russian session is not found, so the default
    // Russian.ini is named even though that file is not there either.
    for (const auto& c : languageCases)
        EXPECT_EQ(ChooseLanguageFile(dir.path(), c.stored, c.session), c.expected)
            << c.stored.value_or("(missing)").toStdString() << " "
            << c.session.name().toStdString();

    // The help file follows the language of the default language file.
    EXPECT_EQ(ChooseHelpFile(dir.path(), std::nullopt, english), root + "English.hlp");
    EXPECT_EQ(ChooseHelpFile(dir.path(), std::nullopt, russian), root + "Russian.hlp");
    // A stored name whose file exists wins over the session's language; the missing Spanish.hlp on
    // the next line does not.
    EXPECT_EQ(ChooseHelpFile(dir.path(), QString("English.hlp"), russian), root + "English.hlp");
    EXPECT_EQ(ChooseHelpFile(dir.path(), QString("Spanish.hlp"), russian), root + "Russian.hlp");

    // The program's own help files are HTML pages; the names above stand for them.
    for (const char* name : {"English.html", "Russian.html"}) {
        QFile file(root + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ChooseHtmlHelpFile(dir.path(), std::nullopt, english), root + "English.html");
    EXPECT_EQ(ChooseHtmlHelpFile(dir.path(), std::nullopt, german), root + "English.html");
    EXPECT_EQ(ChooseHtmlHelpFile(dir.path(), std::nullopt, russian), root + "Russian.html");
    // A stored .hlp name is matched by its base name, so English.hlp leads to English.html even in
    // a Russian session. A stored .html name works as well.
    EXPECT_EQ(ChooseHtmlHelpFile(dir.path(), QString("English.hlp"), russian),
              root + "English.html");
    EXPECT_EQ(ChooseHtmlHelpFile(dir.path(), QString("Russian.html"), english),
              root + "Russian.html");
    // There is no Spanish page, so the session's default is used.
    EXPECT_EQ(ChooseHtmlHelpFile(dir.path(), QString("Spanish.HLP"), english),
              root + "English.html");
    // The pages are removed again so that the lists below see a folder with just the .hlp files.
    ASSERT_TRUE(QFile::remove(root + "English.html"));
    ASSERT_TRUE(QFile::remove(root + "Russian.html"));

    // The lists of the Options dialog and the entry they select.
    EXPECT_EQ(LanguageFileNames(dir.path()), QStringList{"English.ini"});
    EXPECT_EQ(HelpFileNames(dir.path()), (QStringList{"English.hlp", "Russian.hlp"}));
    const QStringList help = HelpFileNames(dir.path());
    // With nothing stored, the plain default is selected, which is second in this list.
    EXPECT_EQ(StoredNameIndex(help, std::nullopt, PlainDefaultHelpFile), 1);
    EXPECT_EQ(StoredNameIndex(help, QString("English.hlp"), PlainDefaultHelpFile), 0);
    // A stored name that is not in the list selects the first entry, not the default at index 1.
    // An empty list gives -1, so callers must be ready for no selection.
    EXPECT_EQ(StoredNameIndex(help, QString("Gone.hlp"), PlainDefaultHelpFile), 0);
    EXPECT_EQ(StoredNameIndex({}, std::nullopt, PlainDefaultHelpFile), -1);

    // With neither the default nor the Russian file, the last fallback is still named.
    ASSERT_TRUE(QFile::remove(root + "Russian.hlp"));
    ASSERT_TRUE(QFile::remove(root + "English.hlp"));
    // Neither help file exists any more, and even an English session gets the Russian name. A
    // returned path is therefore no proof that the file can be opened.
    EXPECT_EQ(ChooseHelpFile(dir.path(), std::nullopt, english), root + "Russian.hlp");
    ASSERT_TRUE(QFile::remove(lang + "English.ini"));
    EXPECT_EQ(ChooseLanguageFile(dir.path(), std::nullopt, english), lang + "Russian.ini");
}

TEST(LanguageFiles, DefaultLanguageFileExistsInTheShippedData) {
    // Every language a first start can choose ships, and Russian, the last fallback of the
    // start-up search: without them the program cannot start unless another was chosen.
    const QString folder = QStringLiteral(VARNELL_SOURCE_DIR) + "/data";
    // The C locale and de_DE stand for sessions without a file of their own, which start in
    // English.
    for (const char* locale : {"C", "en_US", "ru_RU", "de_DE"}) {
        const QLocale session(QString::fromLatin1(locale));
        // If English.ini were missing, the search would return the Russian path and the comparison
        // would fail.
        EXPECT_EQ(ChooseLanguageFile(folder, std::nullopt, session),
                  folder + "/Language/" + DefaultLanguageFile(session))
            << locale;
    }
    // The loop cannot notice a missing Russian file, because the last fallback is named without a
    // test, so its existence is checked here.
    EXPECT_TRUE(QFile::exists(folder + "/Language/" + PlainDefaultLanguageFile));
}

TEST(LanguageFiles, ShippedLanguagesHaveTheSameTextsAndPlaceholders) {
    const QString folder = QStringLiteral(VARNELL_SOURCE_DIR) + "/data/Language/";
    TLanguage english;
    ASSERT_TRUE(english.LoadFromFile(folder + "English.ini"));
    // A lower bound, so that two files that both parsed to next to nothing cannot pass as equal.
    ASSERT_GE(english.TextCount(english.IndexOfSection("Common")), 83);
    // Matches forms such as %s, %1:s and %.1f with a lower-case letter at the end; a percent sign
    // followed by a space is not taken for a placeholder.
    const QRegularExpression placeholder("%[0-9:.-]*[a-z]");
    // A further translation is covered by adding its file name to this list.
    for (const char* other : {"Russian.ini"}) {
        TLanguage translation;
        ASSERT_TRUE(translation.LoadFromFile(folder + other));
        ASSERT_EQ(translation.SectionCount(), english.SectionCount()) << other;
        for (int s = 0; s < english.SectionCount(); ++s) {
            const QString section = english.SectionName(s);
            // Sections are paired by name and may stand in another order, but the texts inside
            // them are paired by index, so their order has to be the same in both files.
            const int t = translation.IndexOfSection(section);
            ASSERT_EQ(translation.TextCount(t), english.TextCount(s))
                << other << " " << section.toStdString();
            for (int i = 0; i < english.TextCount(s); ++i) {
                QStringList expected, found;
                for (const auto& m : placeholder.globalMatch(english.GetStringByIndex(s, i)))
                    expected.append(m.captured());
                for (const auto& m : placeholder.globalMatch(translation.GetStringByIndex(t, i)))
                    found.append(m.captured());
                // The lists are compared in order and as written: a translation that swaps %s and
                // %d fails, and so does one that writes %0:s for %s.
                EXPECT_EQ(found, expected) << other << " " << section.toStdString() << " " << i;
            }
        }
    }
}

TEST(LanguageFiles, EnglishTextsSpellColourTheBritishWay) {
    // Section and key names are names, not texts: only the texts and the help page's words count.
    const QString data = QStringLiteral(VARNELL_SOURCE_DIR) + "/data/";
    // Finds color, Colors and the like at the start of a word. The British spelling does not
    // match, since its fifth letter is u.
    const QRegularExpression american("\\bcolor", QRegularExpression::CaseInsensitiveOption);
    TLanguage english;
    ASSERT_TRUE(english.LoadFromFile(data + "Language/English.ini"));
    for (int s = 0; s < english.SectionCount(); ++s)
        for (int i = 0; i < english.TextCount(s); ++i)
            EXPECT_FALSE(english.GetStringByIndex(s, i).contains(american))
                << english.SectionName(s).toStdString() << " " << i;
    QFile help(data + "help/English.html");
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    QString words = QString::fromUtf8(help.readAll());
    // Tags go first, so that attribute and style names in the markup do not count as words. The
    // pattern also spans line breaks, which is why it runs before the split.
    words.remove(QRegularExpression("<[^>]*>"));
    // Checked line by line so that a failure prints the offending line and not the whole page.
    for (const QString& line : words.split('\n'))
        EXPECT_FALSE(line.contains(american)) << line.toStdString();
}
