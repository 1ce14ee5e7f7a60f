#pragma once
// Which language file and which help file the program uses: the build's defaults and the
// search with its fallbacks at start-up.

#include <QString>
#include <QStringList>

#include <optional>

namespace varnell {

// Primary language identifiers (as the platform numbers languages) that have a file name.
enum LanguageId : int {
    LangChinese = 0x04,
    LangGerman = 0x07,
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

// The primary language of this build.
constexpr int BuildLanguageId = LangRussian;

// The last fallbacks of the searches below.
inline const QString PlainDefaultLanguageFile = QStringLiteral("Russian.ini");
inline const QString PlainDefaultHelpFile = QStringLiteral("Russian.hlp");

// The sublanguage of the system's language in the platform's numbering, as far as it matters
// here: 1 for traditional Chinese (Taiwan), 2 for other Chinese, 1 for everything else.
int SystemSubLanguage();

QString DefaultLanguageFile(int primaryLanguageId, int systemSubLanguage);
QString DefaultLanguageFile(); // for BuildLanguageId and the system's sublanguage
QString DefaultHelpFile(int primaryLanguageId);
QString DefaultHelpFile(); // for BuildLanguageId

// The language file to load at start-up. storedName is the setting "LanguageFileName" of
// "DirSection", nullopt when the setting is missing (DefaultLanguageFile is used then). Tries
// programFolder/Language/storedName, then programFolder/Language/DefaultLanguageFile(), and
// ends with programFolder/Language/Russian.ini without testing it. A stored name is a bare file
// name: one holding a folder separator names no file of the Language folder and is passed over.
QString ChooseLanguageFile(const QString& programFolder, const std::optional<QString>& storedName);

// The help file: programFolder/storedName ("HelpFileName" of "DirSection", nullopt when
// missing, DefaultHelpFile then), else programFolder/DefaultHelpFile(), else
// programFolder/Russian.hlp without testing it.
QString ChooseHelpFile(const QString& programFolder, const std::optional<QString>& storedName);

// For the Options dialog: the names (without folder) of the files programFolder/Language/*.ini
// and programFolder/*.hlp, sorted without regard to letter case.
QStringList LanguageFileNames(const QString& programFolder);
QStringList HelpFileNames(const QString& programFolder);
// The entry to select in such a list: the stored name (nullopt: the plain default) when
// listed, otherwise the first entry; -1 for an empty list.
int StoredNameIndex(const QStringList& names, const std::optional<QString>& storedName,
                    const QString& plainDefault);

} // namespace varnell
