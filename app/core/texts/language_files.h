#pragma once
// Which language file and which help file the program uses: the build's defaults and the
// search with its fallbacks at start-up.

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace varnell {

// Primary language identifiers (as the platform numbers languages) that have a file name.
enum LanguageId : int {
    LangChinese = 0x04,
    LangGerman = 0x07,
    LangEnglish = 0x09,
    LangSpanish = 0x0A,
    LangFrench = 0x0C,
    LangHebrew = 0x0D,
    LangHungarian = 0x0E,
    LangItalian = 0x10,
    LangDutch = 0x13,
    LangPolish = 0x15,
    LangPortuguese = 0x16,
    LangRussian = 0x19,
    LangSerbian = 0x1A,
};
// The sublanguage that marks traditional Chinese.
constexpr int SubLangChineseTraditional = 0x01;

// The primary language the program starts in: that of the user's session (QLocale::system()
// follows LC_ALL, LC_MESSAGES, LANG) when a language file for it ships, English otherwise
// (the C locale included). Only English and Russian files ship.
int BuildLanguageId(const QLocale& session = QLocale::system());

// The last fallbacks of the searches below.
inline const QString PlainDefaultLanguageFile = QStringLiteral("Russian.ini");
inline const QString PlainDefaultHelpFile = QStringLiteral("Russian.hlp");

// The sublanguage of the session's language in the platform's numbering, as far as it matters
// here: 1 for traditional Chinese (Taiwan), 2 for other Chinese, 1 for everything else.
int SystemSubLanguage(const QLocale& session = QLocale::system());

QString DefaultLanguageFile(int primaryLanguageId, int systemSubLanguage);
// For BuildLanguageId and the sublanguage of the session.
QString DefaultLanguageFile(const QLocale& session = QLocale::system());
QString DefaultHelpFile(int primaryLanguageId);
// For BuildLanguageId: the help file is in the language of the default language file.
QString DefaultHelpFile(const QLocale& session = QLocale::system());

// The language file to load at start-up. storedName is the setting "LanguageFileName" of
// "DirSection", nullopt when the setting is missing (DefaultLanguageFile is used then). Tries
// programFolder/Language/storedName, then programFolder/Language/DefaultLanguageFile(session), and
// ends with programFolder/Language/Russian.ini without testing it. A stored name is a bare file
// name: one holding a folder separator names no file of the Language folder and is passed over.
QString ChooseLanguageFile(const QString& programFolder, const std::optional<QString>& storedName,
                           const QLocale& session = QLocale::system());

// The help file: programFolder/storedName ("HelpFileName" of "DirSection", nullopt when
// missing, DefaultHelpFile then), else programFolder/DefaultHelpFile(), else
// programFolder/Russian.hlp without testing it.
QString ChooseHelpFile(const QString& programFolder, const std::optional<QString>& storedName,
                       const QLocale& session = QLocale::system());

// The help files of this program are HTML pages: a name ending in ".hlp" with ".html" in its
// place, any other name as it is.
QString HtmlHelpName(const QString& name);
// ChooseHelpFile among the HTML help files: every name it tries goes through HtmlHelpName.
QString ChooseHtmlHelpFile(const QString& programFolder, const std::optional<QString>& storedName,
                           const QLocale& session = QLocale::system());

// For the Options dialog: the names (without folder) of the files programFolder/Language/*.ini
// and programFolder/*.hlp, sorted without regard to letter case.
QStringList LanguageFileNames(const QString& programFolder);
QStringList HelpFileNames(const QString& programFolder);
// The entry to select in such a list: the stored name (nullopt: the plain default) when
// listed, otherwise the first entry; -1 for an empty list.
int StoredNameIndex(const QStringList& names, const std::optional<QString>& storedName,
                    const QString& plainDefault);

} // namespace varnell
