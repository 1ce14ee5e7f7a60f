/*
 * Lists the language and help files on disk, finds the entry to preselect, and writes or reads the
 * chosen names in the settings. The lists hold bare file names without a folder, and a stored name
 * has to have the same form for initialChoice to find it. The stored help name passes through
 * htmlName on reading, so a ".hlp" name can still match an entry of the "*.html" list.
 */
#include "language_choice.h"

#include "app/lang/language_files.h"
#include "app/lang/language_texts.h"
#include "app/shell/registry_settings.h"
#include "app/shell/window_settings.h"

#include <QDir>

namespace varnell {

namespace {

QString dirSection() {
    return QString::fromLatin1(kDirSection);
}

QStringList filesOf(const QString& folder, const QString& pattern) {
    QStringList names = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    // Sorted again without regard to case: b.ini then comes before C.ini.
    names.sort(Qt::CaseInsensitive);
    return names;
}

// The help files of this program are HTML; the build default names a ".hlp" file.
QString htmlName(const QString& name) {
    // Cuts the four characters of the ending, so "Russian.hlp" becomes "Russian.html".
    if (name.endsWith(QStringLiteral(".hlp"), Qt::CaseInsensitive))
        return name.left(name.size() - 4) + QStringLiteral(".html");
    return name;
}

} // namespace

QStringList languageFileChoices(const QString& programFolder) {
    return filesOf(programFolder + QStringLiteral("/Language"), QStringLiteral("*.ini"));
}

QStringList helpFileChoices(const QString& programFolder) {
    return filesOf(programFolder, QStringLiteral("*.html"));
}

int initialChoice(const QStringList& choices, const QString& storedName) {
    if (choices.isEmpty())
        return -1;
    // The comparison minds case: a name stored as "russian.ini" does not find "Russian.ini" and
    // selects entry 0.
    const int i = choices.indexOf(storedName);
    return i < 0 ? 0 : i;
}

QString languageNameOfChoice(const QString& programFolder, const QString& fileName) {
    return TLanguage::ReadLanguageName(programFolder + QStringLiteral("/Language/") + fileName);
}

void storeLanguageChoice(const QString& languageFile, const QString& helpFile) {
    if (!languageFile.isEmpty())
        WriteSettingString(dirSection(), QStringLiteral("LanguageFileName"), languageFile);
    if (!helpFile.isEmpty())
        WriteSettingString(dirSection(), QStringLiteral("HelpFileName"), helpFile);
}

QString storedLanguageFileName() {
    return ReadSettingString(dirSection(), QStringLiteral("LanguageFileName"),
                             DefaultLanguageFile());
}

QString storedHelpFileName() {
    return htmlName(
        ReadSettingString(dirSection(), QStringLiteral("HelpFileName"), DefaultHelpFile()));
}

} // namespace varnell
