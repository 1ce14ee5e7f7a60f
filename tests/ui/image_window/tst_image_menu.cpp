// The Image menu of the main window on real image windows: commands in place and in a new
// window, copy and paste through the clipboard, tools chosen in the main window marking the
// active window, and the pixel read-out in the status bar.

#include "app/ui/image_window/image_commands.h"
#include "app/ui/image_window/image_view.h"
#include "app/ui/image_window/mdi_child.h"
#include "tests/support/ui/shell_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>

using namespace varnell;

class TestImageMenu : public QObject {
    Q_OBJECT
private slots:
    void commandsInPlaceAndInANewWindow();
    void toolsOfTheMainWindowMarkTheActiveWindow();
};

namespace {

struct Program {
    ShellFixture fixture;
    std::unique_ptr<TfrmMDIVRParent> main;

    explicit Program(const QStringList& files) {
        QStringList paths;
        for (const QString& f : files)
            paths << fixture.picture(f, 40, 30);
        main = fixture.start(paths, {QSize(1024, 768), {}});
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
    QCOMPARE(w->Image().Width(), 30);
    QCOMPARE(w->fileName(), FormatText(p.fixture.common(0), {0LL}));
    QVERIFY(!w->saved());

    p.main->configSettings().CreateNewWindow = true;
    c.InvertImageMenuItem->trigger();
    QCOMPARE(p.windows(), 2);
    QCOMPARE(p.active()->fileName(), FormatText(p.fixture.common(0), {1LL}));
    QVERIFY(!p.main->Busy());

    c.mnImageCopy->trigger();
    p.main->UpdateControls();
    QVERIFY(c.mnImagePaste->isEnabled());
    c.mnImagePaste->trigger();
    QCOMPARE(p.windows(), 3);
    QCOMPARE(p.active()->Image().Width(), 30);
    QCOMPARE(p.active()->Image().Height(), 40);
}

void TestImageMenu::toolsOfTheMainWindowMarkTheActiveWindow() {
    Program p({QStringLiteral("sea.png")});
    TfrmMDIChild* w = p.active();
    QVERIFY(w != nullptr);
    QVERIFY(!p.main->controls().btDeleteHatchAreas->isEnabled());
    p.main->SetToolMode(kToolRectAreaInt);
    QWidget* view = w->View()->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(view, QPoint(20, 20));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(w->Areas().Count(), 1);
    QVERIFY(p.main->controls().btDeleteHatchAreas->isEnabled());
    p.main->controls().btDeleteHatchAreas->trigger();
    QVERIFY(w->areasEmpty());

    QSignalSpy added(p.main.get(), &TfrmMDIVRParent::colorAdded);
    p.main->SetToolMode(kToolFromImage);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(view, QPoint(15, 15));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(15, 15));
    QApplication::processEvents();
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0][0].toUInt(), 0x002878C8u); // red 200, green 120, blue 40

    p.main->SetToolMode(kToolEyedropper);
    QTest::mouseMove(view, QPoint(3, 4));
    auto* panel = p.main->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
    QCOMPARE(panel->text(), QStringLiteral("(3,4)   R:200,G:120,B:40"));
}

QTEST_MAIN(TestImageMenu)
#include "tst_image_menu.moc"
