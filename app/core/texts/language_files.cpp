/*
 * Turns the session locale and an optional stored name into the path of a language or help file,
 * and lists the files to choose from. BuildLanguageId and SystemSubLanguage reduce the locale to
 * numbers, the Default functions map those to a file name, and the Choose functions hand the
 * stored name, that default and the plain default to firstExisting, which tests the first two on
 * disk.
 */
#include "language_files.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace varnell {

namespace {

// An empty folder stays empty, so the names added to it remain relative; a slash would make them
// start at the root.
QString folderPath(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

bool isBareFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." &&
           name != u"..";
}

// folder + the first of the names that is an existing file, else folder + lastResort.
QString firstExisting(const QString& folder, const QString& first, const QString& second,
                      const QString& lastResort) {
    // A stored name is joined to the folder only after the bare name test, so it cannot lead out
    // of it. isFile also turns down a directory of that name.
    for (const QString& name : {first, second})
        if (isBareFileName(name) && QFileInfo(folder + name).isFile())
            return folder + name;
    return folder + lastResort;
}

QStringList fileNames(const QString& folder, const QString& pattern) {
    // QDir matches the pattern without regard to letter case unless told otherwise, so "X.INI" is
    // listed too. A folder that does not exist gives an empty list.
    QStringList names = QDir(folder).entryList({pattern}, QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// The languages whose files ship with the program.
constexpr struct {
    QLocale::Language language;
    LanguageId id;
} kShippedLanguages[] = {
    {QLocale::English, LangEnglish},
    {QLocale::Russian, LangRussian},
};

} // namespace

// Returns only identifiers from kShippedLanguages. A German session therefore gets LangEnglish,
// and the other cases of DefaultLanguageFile are reached only when a caller passes the identifier
// itself.
int BuildLanguageId(const QLocale& session) {
    for (const auto& shipped : kShippedLanguages)
        if (session.language() == shipped.language)
            return shipped.id;
    return LangEnglish;
}

int SystemSubLanguage(const QLocale& session) {
    // This 1 equals SubLangChineseTraditional, so the result says something about the script only
    // together with LangChinese.
    if (session.language() != QLocale::Chinese)
        return 1;
    return session.territory() == QLocale::Taiwan ? SubLangChineseTraditional : 2;
}

QString DefaultLanguageFile(int primaryLanguageId, int systemSubLanguage) {
    switch (primaryLanguageId) {
    case LangChinese:
        // The one case that looks at systemSubLanguage.
        return systemSubLanguage == SubLangChineseTraditional
                   ? QStringLiteral("ChineseTraditional.ini")
                   : QStringLiteral("ChineseSimplified.ini");
    case LangGerman:
        return QStringLiteral("German.ini");
    case LangEnglish:
        return QStringLiteral("English.ini");
    case LangSpanish:
        return QStringLiteral("Spanish.ini");
    case LangFrench:
        return QStringLiteral("French.ini");
    case LangHebrew:
        return QStringLiteral("Hebrew.ini");
    case LangHungarian:
        return QStringLiteral("Hungarian.ini");
    case LangItalian:
        return QStringLiteral("Italian.ini");
    case LangDutch:
        return QStringLiteral("Dutch.ini");
    case LangPolish:
        return QStringLiteral("Polish.ini");
    case LangPortuguese:
        return QStringLiteral("Portuguese.ini");
    case LangSerbian:
        return QStringLiteral("Serbian.ini");
    case LangRussian:
    // Identifiers without a case of their own share the Russian file, which is also the last
    // resort of the searches.
    default:
        return PlainDefaultLanguageFile;
    }
}

QString DefaultLanguageFile(const QLocale& session) {
    return DefaultLanguageFile(BuildLanguageId(session), SystemSubLanguage(session));
}

QString DefaultHelpFile(int primaryLanguageId) {
    switch (primaryLanguageId) {
    case LangEnglish:
        return QStringLiteral("English.hlp");
    case LangSpanish:
        return QStringLiteral("Spanish.hlp");
    case LangHungarian:
        return QStringLiteral("Hungarian.hlp");
    case LangRussian:
    default:
        return PlainDefaultHelpFile;
    }
}

QString DefaultHelpFile(const QLocale& session) {
    return DefaultHelpFile(BuildLanguageId(session));
}

QString ChooseLanguageFile(const QString& programFolder, const std::optional<QString>& storedName,
                           const QLocale& session) {
    const QString folder = folderPath(programFolder) + QStringLiteral("Language/");
    const QString fallback = DefaultLanguageFile(session);
    // With no stored name both candidates are the session default. A German session then tries
    // Language/English.ini and, if that is missing, gets Language/Russian.ini.
    return firstExisting(folder, storedName.value_or(fallback), fallback, PlainDefaultLanguageFile);
}

QString ChooseHelpFile(const QString& programFolder, const std::optional<QString>& storedName,
                       const QLocale& session) {
    const QString folder = folderPath(programFolder);
    const QString fallback = DefaultHelpFile(session);
    return firstExisting(folder, storedName.value_or(fallback), fallback, PlainDefaultHelpFile);
}

QString HtmlHelpName(const QString& name) {
    static const QString hlp = QStringLiteral(".hlp");
    // The suffix is matched in any letter case: "English.HLP" loses its last 4 characters and
    // becomes "English.html".
    return name.endsWith(hlp, Qt::CaseInsensitive)
               ? name.left(name.size() - hlp.size()) + QStringLiteral(".html")
               : name;
}

QString ChooseHtmlHelpFile(const QString& programFolder, const std::optional<QString>& storedName,
                           const QLocale& session) {
    const QString folder = folderPath(programFolder);
    const QString fallback = HtmlHelpName(DefaultHelpFile(session));
    // The setting and the defaults carry ".hlp" names, so each is converted before the disk is
    // tested: a stored "Spanish.hlp" looks for "Spanish.html". The fallback was converted above.
    return firstExisting(folder, HtmlHelpName(storedName.value_or(fallback)), fallback,
                         HtmlHelpName(PlainDefaultHelpFile));
}

QStringList LanguageFileNames(const QString& programFolder) {
    return fileNames(folderPath(programFolder) + QStringLiteral("Language"),
                     QStringLiteral("*.ini"));
}

QStringList HelpFileNames(const QString& programFolder) {
    // Lists the ".hlp" names, the form that ChooseHtmlHelpFile converts, and not the HTML pages
    // themselves.
    return fileNames(programFolder, QStringLiteral("*.hlp"));
}

int StoredNameIndex(const QStringList& names, const std::optional<QString>& storedName,
                    const QString& plainDefault) {
    if (names.isEmpty())
        return -1;
    // indexOf gives -1 for a name that is not listed, and max turns that into the first entry. The
    // comparison is case-sensitive, unlike the sorting of the lists.
    return std::max(0, static_cast<int>(names.indexOf(storedName.value_or(plainDefault))));
}

} // namespace varnell
