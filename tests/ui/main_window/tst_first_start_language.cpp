// A first start, with no language stored, in the language of the session the test runs in:
// CTest runs it with LANG set to C, ru_RU.UTF-8 and de_DE.UTF-8 and LC_ALL, LC_MESSAGES and
// LANGUAGE unset; the row of that session's language is checked.

#include "tests/support/ui/shell_fixture.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QtTest>

using namespace varnell;

class TestFirstStartLanguage : public QObject {
    Q_OBJECT
private slots:
    void menusAndHelpAreInTheSessionsLanguage_data();
    void menusAndHelpAreInTheSessionsLanguage();
};

void TestFirstStartLanguage::menusAndHelpAreInTheSessionsLanguage_data() {
    QTest::addColumn<QLocale::Language>("session");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("help");
    const QString fileEn = QStringLiteral("&File");
    const QString openEn = QStringLiteral("&Open...");
    QTest::newRow("C locale") << QLocale::C << fileEn << openEn << QStringLiteral("Start")
                              << QStringLiteral("English.html");
    QTest::newRow("Russian") << QLocale::Russian << QStringLiteral("&Файл")
                             << QStringLiteral("&Открыть...") << QStringLiteral("Старт")
                             << QStringLiteral("Russian.html");
    QTest::newRow("German, without a file of its own")
        << QLocale::German << fileEn << openEn << QStringLiteral("Start")
        << QStringLiteral("English.html");
}

void TestFirstStartLanguage::menusAndHelpAreInTheSessionsLanguage() {
    QFETCH(QLocale::Language, session);
    QFETCH(QString, file);
    QFETCH(QString, open);
    QFETCH(QString, start);
    QFETCH(QString, help);
    if (QLocale::system().language() != session)
        QSKIP("the session is in another language");
    ShellFixture f;
    auto w = f.start();
    QVERIFY(w->created());
    QVERIFY(f.seam.messages.isEmpty());
    // Read from the language file, not the texts the controls are built with.
    QCOMPARE(w->texts().text(QStringLiteral("Main Menu"), 0), file);
    QCOMPARE(w->controls().mmnFile->title(), file);
    QCOMPARE(w->controls().mnOpen->text(), open);
    QCOMPARE(w->controls().tbStart->text(), start);
    QCOMPARE(QFileInfo(w->helpFile()).fileName(), help);
}

QTEST_MAIN(TestFirstStartLanguage)
#include "tst_first_start_language.moc"
