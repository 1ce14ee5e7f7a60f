/*
 * Derives a Qt locale name from the language file's base name and uses it to load and install the
 * matching qtbase translation.
 */
#include "qt_translation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace varnell {

QString QtLocaleOfLanguageFile(const QString& languageFilePath) {
    const QString name = QFileInfo(languageFilePath).completeBaseName();
    // The two scripts of Chinese have files of their own.
    if (name.compare(QStringLiteral("ChineseTraditional"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("zh_TW");
    if (name.compare(QStringLiteral("ChineseSimplified"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("zh_CN");
    // Starts after QLocale::C, so that entry is not taken for a language.
    for (int value = QLocale::C + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The locale name comes with the default territory of the language, so "Russian" gives
        // "ru_RU".
        return language == QLocale::English ? QString() : QLocale(language).name();
    }
    return {};
}

bool InstallQtTranslation(QTranslator& translator, const QString& languageFilePath) {
    const QString locale = QtLocaleOfLanguageFile(languageFilePath);
    if (locale.isEmpty())
        return false;
    // "qtbase_ru_RU" falls back to "qtbase_ru", the name the translations are installed under.
    if (!translator.load(QStringLiteral("qtbase_") + locale,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The application keeps a pointer and does not take ownership, so the caller's translator must
    // live as long as it is installed.
    return QCoreApplication::installTranslator(&translator);
}

} // namespace varnell
