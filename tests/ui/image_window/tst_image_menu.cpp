// The Image menu of the main window on real image windows: commands in place and in a new
// window, copy and paste through the clipboard, tools chosen in the main window marking the
// active window, and the pixel read-out in the status bar.

#include "app/ui/image_window/image_commands.h"
#include "app/ui/image_window/image_view.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/operations/progress_form.h"
#include "tests/support/ui/shell_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstring>

using namespace varnell;

// Every test starts its own Program, so windows, settings and the numbering of untitled pictures
// begin afresh each time.
class TestImageMenu : public QObject {
    Q_OBJECT
private slots:
    void commandsInPlaceAndInANewWindow();
    void longCommandsRunInTheProgramsProgressBox_data();
    void longCommandsRunInTheProgramsProgressBox();
    void toolsOfTheMainWindowMarkTheActiveWindow();
};

namespace {

// Runs the main window with one 40 x 30 picture for each name. The fixture is declared before the
// window, so the window is destroyed first, while the fixture still exists.
struct Program {
    ShellFixture fixture;
    std::unique_ptr<TfrmMDIVRParent> main;

    explicit Program(const QStringList& files) {
        QStringList paths;
        for (const QString& f : files)
            paths << fixture.picture(f, 40, 30);
        main = fixture.start(paths, {QSize(1024, 768), {}});
        // Lets the events queued by the start-up be handled before a test looks at the windows.
        QApplication::processEvents();
    }
    TfrmMDIChild* active() const { return imageChildOf(main->activeImageWindow()); }
    int windows() const { return int(main->imageWindows().size()); }
};

} // namespace

void TestImageMenu::commandsInPlaceAndInANewWindow() {
    Program p({QStringLiteral("sea.png")});
    QCOMPARE(p.windows(), 1);
    TfrmMDIChild* w = p.active();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("sea.png (1:1)"));
    const MainControls& c = p.main->controls();

    p.main->configSettings().CreateNewWindow = false;
    c.mnRotate90->trigger();
    QCOMPARE(p.windows(), 1);
    // The 40 x 30 picture was turned a quarter, so its width is now 30, and w is still the same
    // window.
    QCOMPARE(w->Image().Width(), 30);
    // An in-place rotation takes a number for its untitled name as well, so this is 0 and the new
    // window below gets 1.
    QCOMPARE(w->fileName(), FormatText(p.fixture.common(0), {0LL}));
    QVERIFY(!w->saved());

    p.main->configSettings().CreateNewWindow = true;
    c.InvertImageMenuItem->trigger();
    QCOMPARE(p.windows(), 2);
    QCOMPARE(p.active()->fileName(), FormatText(p.fixture.common(0), {1LL}));
    QVERIFY(!p.main->Busy());

    c.mnImageCopy->trigger();
    // The Paste item is checked after an explicit refresh of the controls, so the check does not
    // depend on when the program next refreshes them.
    p.main->UpdateControls();
    QVERIFY(c.mnImagePaste->isEnabled());
    c.mnImagePaste->trigger();
    QCOMPARE(p.windows(), 3);
    // The copy came from the active window, which holds the rotated picture, hence 30 x 40 and not
    // the original 40 x 30.
    QCOMPARE(p.active()->Image().Width(), 30);
    QCOMPARE(p.active()->Image().Height(), 40);
}

void TestImageMenu::longCommandsRunInTheProgramsProgressBox_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("createNew");
    QTest::addColumn<bool>("cancelOffered");
    QTest::newRow("rotate in place") << "mnRotate90" << false << true;
    QTest::newRow("gray into a new window") << "mnImageConvertToGray" << true << true;
    QTest::newRow("invert in place cannot be cancelled") << "InvertImageMenuItem" << false << false;
}

// The trigger returns only when the command is over, so the progress box is examined from a timer
// callback that runs while the command is under way. It notes what it sees and the checks follow
// afterwards, because a failing QVERIFY would leave only the callback.
void TestImageMenu::longCommandsRunInTheProgramsProgressBox() {
    QFETCH(QString, item);
    QFETCH(bool, createNew);
    QFETCH(bool, cancelOffered);
    Program p({QStringLiteral("sea.png")});
    TfrmMDIChild* w = p.active();
    QVERIFY(w != nullptr);
    w->setSaved(true);
    // This constructor copies the bytes, so a later change of the picture in place does not reach
    // before.
    const QByteArray before(reinterpret_cast<const char*>(w->Image().Pixels()),
                            w->Image().ImageSize());
    p.main->configSettings().CreateNewWindow = createNew;
    TProgressForm& box = p.main->bottomPanel()->progressForm();
    auto* cancel = box.findChild<QPushButton*>(QStringLiteral("btCancel"));
    bool shown = false;
    bool busy = false;
    bool cancelEnabled = false;
    QString cancelText;
    // Queued ahead of the trigger, so that it fires while the command handles events. If it did
    // not run by then, shown stays false and the test fails.
    QTimer::singleShot(0, &box, [&] {
        shown = box.isVisible();
        busy = p.main->Busy();
        cancelText = cancel->text();
        cancelEnabled = cancel->isEnabled();
        // While the command runs only the progress box takes input: no operation starts.
        QTest::mouseClick(p.main->controls().StartButton, Qt::LeftButton);
        // Where Cancel is disabled the click does nothing, and inverting goes on to its end.
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    p.main->findChild<QAction*>(item)->trigger();
    QVERIFY(shown);
    QVERIFY(busy);
    QCOMPARE(cancelText, p.fixture.common(64));
    QCOMPARE(cancelEnabled, cancelOffered);
    QVERIFY(!box.isVisible());
    QVERIFY(!p.main->Busy());
    // The click on Start raised no message either.
    QVERIFY(p.fixture.seam.messages.isEmpty());
    QCOMPARE(p.windows(), 1);
    QCOMPARE(p.active(), w);
    const QByteArray after(reinterpret_cast<const char*>(w->Image().Pixels()),
                           w->Image().ImageSize());
    // Cancel leaves the picture as it was; where it is not offered the command runs to its end.
    QCOMPARE(after == before, cancelOffered);
    // The flag was set to true above: a cancelled command leaves it, a finished one in place
    // clears it.
    QCOMPARE(w->saved(), cancelOffered);
}

void TestImageMenu::toolsOfTheMainWindowMarkTheActiveWindow() {
    Program p({QStringLiteral("sea.png")});
    TfrmMDIChild* w = p.active();
    QVERIFY(w != nullptr);
    QVERIFY(!p.main->controls().btDeleteHatchAreas->isEnabled());
    p.main->SetToolMode(kToolRectAreaInt);
    // Mouse events of a scroll area arrive at its viewport, so the clicks are sent there.
    QWidget* view = w->View()->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(view, QPoint(20, 20));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(w->Areas().Count(), 1);
    QVERIFY(p.main->controls().btDeleteHatchAreas->isEnabled());
    // The button became enabled with the first area, and its action removes the area again.
    p.main->controls().btDeleteHatchAreas->trigger();
    QVERIFY(w->areasEmpty());

    // The spy records only signals sent after it is connected, so it is made before the drag.
    QSignalSpy added(p.main.get(), &TfrmMDIVRParent::colorAdded);
    p.main->SetToolMode(kToolFromImage);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(view, QPoint(15, 15));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(15, 15));
    QApplication::processEvents();
    QCOMPARE(added.size(), 1);
    // Red is in the low byte: 0xC8 is 200, 0x78 is 120 and 0x28 is 40.
    QCOMPARE(added[0][0].toUInt(), 0x002878C8u); // red 200, green 120, blue 40

    p.main->SetToolMode(kToolEyedropper);
    // No button is down: moving the pointer is enough for the read-out.
    QTest::mouseMove(view, QPoint(3, 4));
    auto* panel = p.main->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
    QCOMPARE(panel->text(), QStringLiteral("(3,4)   R:200,G:120,B:40"));
}

QTEST_MAIN(TestImageMenu)
#include "tst_image_menu.moc"
