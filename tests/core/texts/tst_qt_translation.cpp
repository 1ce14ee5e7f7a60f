// Qt's own dialog texts follow the language file: the locale comes from the file's name, and
// with Qt's translations installed a Russian file gives Russian button texts.
#include "app/core/texts/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace varnell;

TEST(QtTranslation, LocaleFromTheFileName) {
    const struct {
        const char* file;
        const char* locale;
    } cases[] = {
        {"/opt/varnell/Language/Russian.ini", "ru_RU"},
        {"Language/german.ini", "de_DE"},
        {"Language/ChineseSimplified.ini", "zh_CN"},
        {"Language/ChineseTraditional.ini", "zh_TW"},
        {"Language/English.ini", ""}, // Qt's own language: nothing to load
        {"Language/Klingon.ini", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtLocaleOfLanguageFile(QString::fromUtf8(c.file)).toStdString(), c.locale)
            << c.file;
}

TEST(QtTranslation, RussianFileGivesRussianButtons) {
    int argc = 1;
    char name[] = "tst";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTranslator translator;
    EXPECT_FALSE(InstallQtTranslation(translator, QStringLiteral("Language/English.ini")));
    if (!InstallQtTranslation(translator, QStringLiteral("Language/Russian.ini")))
        GTEST_SKIP() << "Qt's Russian translation is not installed in "
                     << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
}
