// Every built-in example reaches what it points at on the real main window: each control it
// clicks exists, is shown and holds the point the example aims at, each menu item exists, and
// each picture point lies inside the picture the example opened. A control that is renamed,
// hidden or shrunk below an example's point fails here, before the example goes wrong.

#include "app/core/shows/show_targets.h"
#include "app/core/texts/language_texts.h"
#include "app/ui/operations/contrast_form.h"
#include "app/ui/shows/target_lookup.h"
#include "tests/support/ui/shell_fixture.h"
#include "tools/example_script.h"

#include <QImageReader>
#include <QToolButton>
#include <QtTest>

using namespace varnell;

namespace {

// Both folders hang off a source path fixed at build time, so the tests read the data files of the
// source tree and need no copies in the shell's own folder.
const QString examplesFolder() {
    return QStringLiteral(VARNELL_SOURCE_DIR) + QStringLiteral("/data/examples");
}
const QString picturesFolder() {
    return QStringLiteral(VARNELL_SOURCE_DIR) + QStringLiteral("/data/Images");
}

} // namespace

// The first two tests tie the Examples menu to the description files and to the help pages. The
// data-driven third one replays no input: it parses each description and checks its mouse commands
// one by one against a running main window.
class TestExampleTargets : public QObject {
    Q_OBJECT
private slots:
    void everyExamplesMenuItemHasADescription();
    void theHelpOfThePlayDialogListsEveryExample();
    void everyTargetIsReached_data();
    void everyTargetIsReached();
};

void TestExampleTargets::everyExamplesMenuItemHasADescription() {
    ShellFixture shell;
    const auto main = shell.start();
    // The comparison works both ways: a visible item without its description fails, and so does a
    // hidden item whose description exists. An item whose data is 3 stands for Example3.txt.
    for (QAction* item : main->controls().mnExample) {
        const QString name = QStringLiteral("Example%1.txt").arg(item->data().toInt());
        QCOMPARE(QFileInfo::exists(QDir(examplesFolder()).filePath(name)), item->isVisible());
    }
}

// The play dialog's Help opens context 12; in each language its section names every example
// of the Examples menu.
void TestExampleTargets::theHelpOfThePlayDialogListsEveryExample() {
    ShellFixture shell;
    const auto main = shell.start();
    // Hidden items are left out, as the help needs an entry only for what the menu offers.
    const auto examples =
        std::count_if(main->controls().mnExample.begin(), main->controls().mnExample.end(),
                      [](const QAction* item) { return item->isVisible(); });
    for (const char* name : {"English.html", "Russian.html"}) {
        QFile file(QStringLiteral(VARNELL_SOURCE_DIR) + QStringLiteral("/data/help/") +
                   QLatin1String(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        const qsizetype start = page.indexOf(QStringLiteral("name=\"context-12\""));
        QVERIFY2(start >= 0, name);
        // The search for the next heading begins at the anchor, so a heading tag opened before it
        // is not found. In the last section the search gives -1, and the negative length makes
        // mid() take the rest of the page.
        const QString section = page.mid(start, page.indexOf(QStringLiteral("<h2"), start) - start);
        // Every list item in the section counts as one example, so a list added there for another
        // purpose would break the match.
        QCOMPARE(section.count(QStringLiteral("<li>")), qsizetype(examples));
    }
}

void TestExampleTargets::everyTargetIsReached_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("languageFile");
    // The dialogs take the width of their captions, which differ by language.
    for (const QString& name : QDir(examplesFolder()).entryList({QStringLiteral("*.txt")}))
        for (const char* language : {"English.ini", "Russian.ini"})
            QTest::addRow("%s %s", qPrintable(name), language)
                << QDir(examplesFolder()).filePath(name) << QString::fromLatin1(language);
}

void TestExampleTargets::everyTargetIsReached() {
    QFETCH(QString, description);
    QFETCH(QString, languageFile);
    QFile file(description);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const TLanguage noTexts;
    TShowList show(noTexts);
    TExampleScript script;
    QVERIFY2(ReadExampleScript(QString::fromUtf8(file.readAll()), picturesFolder(), show, script),
             qPrintable(script.Error));

    ShellFixture shell;
    // Set before the start, so that the window comes up in the language of this row.
    shell.setSetting(QStringLiteral("DirSection/LanguageFileName"), languageFile);
    const auto main = shell.start({}, {QSize(1600, 960), {}});
    // Holds the size of the picture opened last. Until an open command gives it a valid size, no
    // point at or beyond the origin lies inside it, so an early picture point fails below.
    QSize picture;
    for (int i = 0; i < show.Count(); ++i) {
        if (const auto* open = dynamic_cast<const TShowCmdOpenFile*>(show.Items(i)))
            picture = QImageReader(open->Path).size();
        const auto* m = dynamic_cast<const TShowCmdMouse*>(show.Items(i));
        if (m == nullptr)
            continue;
        const QString where = QStringLiteral("command %1, %2 at (%3, %4)")
                                  .arg(i)
                                  .arg(TargetName(m->Target).isEmpty() ? QString::number(m->Target)
                                                                       : TargetName(m->Target))
                                  .arg(m->X)
                                  .arg(m->Y);
        switch (TargetPlace(m->Target)) {
        case TTargetPlace::Control: {
            const QWidget* control = FindTargetWidget(*main, m->Target);
            QVERIFY2(control != nullptr, qPrintable(where));
            // Asks whether the control or a parent below the main window is hidden, whatever the
            // state of the main window itself.
            QVERIFY2(control->isVisibleTo(main.get()), qPrintable(where + " is hidden"));
            // The point is in the control's own coordinates: a control 20 wide takes x from 0 to
            // 19.
            QVERIFY2(control->rect().contains(m->X, m->Y),
                     qPrintable(QStringLiteral("%1 lies outside the control of %2 x %3")
                                    .arg(where)
                                    .arg(control->width())
                                    .arg(control->height())));
            break;
        }
        case TTargetPlace::ToolDialog: {
            // A contrast dialog appears with its button; the example aims at its scale.
            auto* dialog = qobject_cast<TContrastForm*>(FindTargetWidget(*main, m->Target));
            QVERIFY2(dialog != nullptr, qPrintable(where + " is no contrast dialog"));
            QToolButton* button = main->controls().btRefLight;
            if (m->Target == snDarkContrastDialog)
                button = main->controls().btRefDark;
            button->click();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // Paints at once instead of waiting for the event loop, so the scale is read after a
            // paint.
            dialog->paintBox()->repaint();
            // The command counts from the dialog's corner, the scale from the paint box's. With
            // the box at (10, 30), the point (15, 50) becomes (5, 20).
            const QPoint onBox = dialog->paintBox()->mapFrom(dialog, QPoint(m->X, m->Y));
            QVERIFY2(dialog->ScaleRect().contains(onBox),
                     qPrintable(where + " misses the scale of the dialog"));
            break;
        }
        case TTargetPlace::MenuBarItem:
        case TTargetPlace::MenuItem:
            // Only the item's existence is checked; the point within it is not.
            QVERIFY2(FindTargetAction(*main, m->Target) != nullptr, qPrintable(where));
            break;
        case TTargetPlace::Image:
            QVERIFY2(QRect(QPoint(0, 0), picture).contains(m->X, m->Y),
                     qPrintable(where + " lies outside the picture"));
            break;
        default:
            // A target of any other place fails its row instead of being skipped, so a new kind of
            // place needs its own case here.
            QFAIL(qPrintable(where + " has no place an example can rely on"));
        }
    }
}

QTEST_MAIN(TestExampleTargets)
#include "tst_example_targets.moc"
