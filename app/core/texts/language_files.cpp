#include "language_files.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace varnell {

namespace {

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
    for (const QString& name : {first, second})
        if (isBareFileName(name) && QFileInfo(folder + name).isFile())
            return folder + name;
    return folder + lastResort;
}

QStringList fileNames(const QString& folder, const QString& pattern) {
    QStringList names = QDir(folder).entryList({pattern}, QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

} // namespace

int SystemSubLanguage() {
    const QLocale locale = QLocale::system();
    if (locale.language() != QLocale::Chinese)
        return 1;
    return locale.territory() == QLocale::Taiwan ? SubLangChineseTraditional : 2;
}

QString DefaultLanguageFile(int primaryLanguageId, int systemSubLanguage) {
    switch (primaryLanguageId) {
    case LangChinese:
        return systemSubLanguage == SubLangChineseTraditional
                   ? QStringLiteral("ChineseTraditional.ini")
                   : QStringLiteral("ChineseSimplified.ini");
    case LangGerman:
        return QStringLiteral("German.ini");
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
    default:
        return PlainDefaultLanguageFile;
    }
}

QString DefaultLanguageFile() {
    return DefaultLanguageFile(BuildLanguageId, SystemSubLanguage());
}

QString DefaultHelpFile(int primaryLanguageId) {
    switch (primaryLanguageId) {
    case LangSpanish:
        return QStringLiteral("Spanish.hlp");
    case LangHungarian:
        return QStringLiteral("Hungarian.hlp");
    case LangRussian:
    default:
        return PlainDefaultHelpFile;
    }
}

QString DefaultHelpFile() {
    return DefaultHelpFile(BuildLanguageId);
}

QString ChooseLanguageFile(const QString& programFolder, const std::optional<QString>& storedName) {
    const QString folder = folderPath(programFolder) + QStringLiteral("Language/");
    const QString fallback = DefaultLanguageFile();
    return firstExisting(folder, storedName.value_or(fallback), fallback, PlainDefaultLanguageFile);
}

QString ChooseHelpFile(const QString& programFolder, const std::optional<QString>& storedName) {
    const QString folder = folderPath(programFolder);
    const QString fallback = DefaultHelpFile();
    return firstExisting(folder, storedName.value_or(fallback), fallback, PlainDefaultHelpFile);
}

QStringList LanguageFileNames(const QString& programFolder) {
    return fileNames(folderPath(programFolder) + QStringLiteral("Language"),
                     QStringLiteral("*.ini"));
}

QStringList HelpFileNames(const QString& programFolder) {
    return fileNames(programFolder, QStringLiteral("*.hlp"));
}

int StoredNameIndex(const QStringList& names, const std::optional<QString>& storedName,
                    const QString& plainDefault) {
    if (names.isEmpty())
        return -1;
    return std::max(0, static_cast<int>(names.indexOf(storedName.value_or(plainDefault))));
}

} // namespace varnell
