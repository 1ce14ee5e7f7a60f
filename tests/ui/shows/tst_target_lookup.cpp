// Every control and menu target a show can name is an object of the real main window, found
// by the name the player and the recorder use, so that a renamed control cannot silently break
// the examples.

#include "app/core/shows/show_targets.h"
#include "app/ui/shows/target_lookup.h"
#include "tests/support/ui/shell_fixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace varnell;

class TestTargetLookup : public QObject {
    Q_OBJECT
private slots:
    void everyTargetIsFound_data();
    void everyTargetIsFound();
    void recorderOrderCoversEveryNamedTarget();
};

void TestTargetLookup::everyTargetIsFound_data() {
    QTest::addColumn<int>("target");
    for (int target = 0; target < ShowTargetCount; ++target) {
        const TTargetPlace place = TargetPlace(target);
        // The tool dialogs exist only while they are open.
        if (place == TTargetPlace::Control || place == TTargetPlace::MenuBarItem ||
            place == TTargetPlace::MenuItem)
            QTest::newRow(qPrintable(TargetObjectName(target).toString())) << target;
    }
}

void TestTargetLookup::everyTargetIsFound() {
    QFETCH(int, target);
    ShellFixture shell;
    const auto main = shell.start();
    if (TargetPlace(target) == TTargetPlace::Control) {
        QVERIFY(FindTargetWidget(*main, target) != nullptr);
        QCOMPARE(FindTargetAction(*main, target), nullptr);
        return;
    }
    QAction* action = FindTargetAction(*main, target);
    QVERIFY(action != nullptr);
    if (TargetPlace(target) == TTargetPlace::MenuItem) {
        // The item sits in the drop-down of the menu bar item the table names for it.
        QAction* bar = nullptr;
        for (QAction* item : main->menuBar()->actions())
            if (item->menu() != nullptr && item->menu()->objectName() == TargetMenuBarName(target))
                bar = item;
        QVERIFY(bar != nullptr);
        QVERIFY(bar->menu()->actions().contains(action));
    }
}

void TestTargetLookup::recorderOrderCoversEveryNamedTarget() {
    QList<int> ordered;
    for (auto group : {HitTestControls(), HitTestToolDialogs(), HitTestMenuBar()})
        for (TShowTarget target : group)
            ordered.append(target);
    QList<int> expected;
    for (int target = 0; target < ShowTargetCount; ++target) {
        const TTargetPlace place = TargetPlace(target);
        if (place == TTargetPlace::Control || place == TTargetPlace::ToolDialog ||
            place == TTargetPlace::MenuBarItem)
            expected.append(target);
    }
    QList<int> sorted = ordered;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, expected);
    // The recorder tries the negative button right after the gray one, before the layer range.
    QCOMPARE(ordered.indexOf(snRefNegative), ordered.indexOf(snRefGray) + 1);
}

QTEST_MAIN(TestTargetLookup)
#include "tst_target_lookup.moc"
