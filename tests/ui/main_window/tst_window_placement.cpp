// The main window's stored placement is used only when a window of its size can be made and
// enough of it lies on a screen that is there for the user to reach it, for any values the
// record may hold (offscreen platform, one screen of 800 x 800).

#include "app/ui/main_window/window_placement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QtTest>

#include <climits>

using namespace varnell;

// Lets the record travel in a QTest column.
Q_DECLARE_METATYPE(TWindowPlacement)

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void placementIsUsedOnlyWhenItFits_data();
    void placementIsUsedOnlyWhenItFits();
    void capturedPlacementIsRestored();
};

namespace {

// The edges are positions and not sizes, so the width is right minus left. Members not set here
// keep their defaults, Length among them, which the rows need to be valid.
TWindowPlacement placement(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    TWindowPlacement p;
    p.ShowCmd = kShowNormal;
    p.NormalLeft = left;
    p.NormalTop = top;
    p.NormalRight = right;
    p.NormalBottom = bottom;
    return p;
}

} // namespace

void TestWindowPlacement::placementIsUsedOnlyWhenItFits_data() {
    QTest::addColumn<TWindowPlacement>("stored");
    QTest::addColumn<bool>("used");
    QTest::newRow("normal") << placement(100, 80, 700, 580) << true;
    QTest::newRow("the whole screen") << placement(0, 0, 800, 800) << true;
    // The true width is -4294967145, which 32-bit arithmetic would wrap to a believable 151.
    QTest::newRow("extreme: differences wrap around")
        << placement(INT_MAX - 50, INT_MAX - 50, INT_MIN + 100, INT_MIN + 100) << false;
    QTest::newRow("extreme: near the largest")
        << placement(INT_MAX - 50, INT_MAX - 50, INT_MAX, INT_MAX) << false;
    // The width is 4294967295, which would wrap to -1 in 32 bits.
    QTest::newRow("extreme: the widest record")
        << placement(INT_MIN, INT_MIN, INT_MAX, INT_MAX) << false;
    // The size of 600 x 500 is fine; the position alone rules it out.
    QTest::newRow("extreme: far left of the screen")
        << placement(INT_MIN, 0, INT_MIN + 600, 500) << false;
    QTest::newRow("negative size") << placement(500, 400, 300, 200) << false;
    QTest::newRow("too small to use") << placement(100, 100, 150, 150) << false;
    QTest::newRow("off the screen") << placement(5000, 5000, 5600, 5500) << false;
    // A strip 100 wide stays on the screen, from 700 to 800. The next row but one step on leaves
    // 50, which is too little.
    QTest::newRow("partly off the screen, within reach") << placement(700, 100, 1300, 500) << true;
    QTest::newRow("only a sliver on the screen") << placement(750, 100, 1350, 500) << false;
    // The lowest 50 rows can be seen, but the top edge, where a window is held to move it, is out
    // of reach.
    QTest::newRow("above the screen") << placement(100, -450, 700, 50) << false;
    QTest::newRow("larger than the screen") << placement(-100, -100, 1600, 1600) << true;
    // Qt limits a widget to 16777215 pixels a side.
    QTest::newRow("larger than any window") << placement(0, 0, 20000000, 500) << false;
    TWindowPlacement notARecord = placement(100, 80, 700, 580);
    // The edges are those of the first row, so the length alone decides.
    notARecord.Length = 0;
    QTest::newRow("not a placement record") << notARecord << false;
}

void TestWindowPlacement::placementIsUsedOnlyWhenItFits() {
    QFETCH(TWindowPlacement, stored);
    QFETCH(bool, used);
    // The rows are worked out for this screen; on another one their results would mean nothing.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    QMainWindow window;
    const QRect before(10, 20, 300, 200);
    window.setGeometry(before);
    QCOMPARE(restorePlacement(window, stored), used);
    // The subtractions run only for placements that are used, so the extreme rows do not overflow
    // here. A refused record must leave the window where it was.
    const QRect expected =
        used ? QRect(stored.NormalLeft, stored.NormalTop, stored.NormalRight - stored.NormalLeft,
                     stored.NormalBottom - stored.NormalTop)
             : before;
    QCOMPARE(window.geometry(), expected);
}

void TestWindowPlacement::capturedPlacementIsRestored() {
    QMainWindow window;
    window.setGeometry(120, 90, 500, 400);
    const TWindowPlacement captured = capturePlacement(window);
    // The far edges are 120 + 500 = 620 and 90 + 400 = 490.
    QCOMPARE(captured, placement(120, 90, 620, 490));
    // A second window, so that its geometry can come only from the record.
    QMainWindow again;
    QVERIFY(restorePlacement(again, captured));
    QCOMPARE(again.geometry(), window.geometry());
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
