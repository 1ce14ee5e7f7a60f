// Undo, redo and before and after in the program's own windows: every change of a window's
// picture in place is undone and redone to the exact bytes with the window's name, caption and
// saved state; the marks stay as they are; the history keeps what the memory option allows;
// holding the key or the tool button shows the picture before the last change.

#include "app/core/storage/history_settings.h"
#include "app/ui/common/int_edit.h"
#include "app/ui/image_window/image_view.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/main_window/mdi_parent.h"
#include "app/ui/operations/options_form.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/shell_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace varnell;

namespace {

// The program in English, results in place.
struct Stage : EnglishProgram {
    std::unique_ptr<TfrmMDIVRParent> start() {
        auto main = EnglishProgram::start();
        main->configSettings().CreateNewWindow = false;
        return main;
    }

    // Opens the picture from a file of its own: the window starts saved.
    TfrmMDIChild* open(TfrmMDIVRParent& main, TDIBImage& picture, const QString& name) {
        if (!main.OpenImageFile(save(picture, name)))
            return nullptr;
        auto* w = dynamic_cast<TfrmMDIChild*>(main.activeImageWindow());
        if (w != nullptr) {
            w->SetZoom(1);
            w->View()->SetScrollPos({0, 0});
        }
        return w;
    }
};

// The program with the cast picture opened from its file.
struct OpenedPicture {
    Stage stage;
    std::unique_ptr<TfrmMDIVRParent> main = stage.start();
    TfrmMDIChild* w = stage.open(*main, *CastPicture(), QStringLiteral("cast.bmp"));
};

// Header, colour table and pixel rows: everything a step must give back.
QByteArray bytesOf(const TDIBImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.Header()),
                      image.HeaderSize() + image.ImageSize());
}

// A drag with the crop tool over a picture rectangle (1:1, not scrolled).
void dragCropFrame(TfrmMDIChild* w, const TIntRect& r) {
    QWidget* view = w->View()->viewport();
    const QPoint from(r.Left, r.Top), to(r.Right - 1, r.Bottom - 1);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

void markReferences(TfrmMDIChild* w) {
    w->Regions().Insert(CastScene::kWhite, TRefKind::White);
    w->Regions().Insert(CastScene::kBlack, TRefKind::Black);
}

// What a command needs before it changes the window's picture.
enum class Setup { None, StartFirst, CropFrame, NewSize, ClipboardPicture };

void prepare(TfrmMDIVRParent& main, Stage& stage, TfrmMDIChild* w, Setup setup) {
    const MainControls& c = main.controls();
    switch (setup) {
    case Setup::None:
        break;
    case Setup::StartFirst: // Repeat repeats a Start, on the picture Start made
        c.tbStart->trigger();
        break;
    case Setup::CropFrame: // Start with the crop tool crops
        main.SetToolMode(kToolCrop);
        dragCropFrame(w, {8, 6, 40, 30});
        break;
    case Setup::NewSize:
        stage.seam.unscriptedModal = [](QDialog& dialog) {
            dialog.findChild<QDoubleSpinBox*>(QStringLiteral("edtWidth"))->setValue(100);
            return int(QDialog::Accepted);
        };
        break;
    case Setup::ClipboardPicture: {
        QImage pasted(20, 10, QImage::Format_RGB888);
        pasted.fill(QColor(10, 200, 30));
        QGuiApplication::clipboard()->setImage(pasted);
        break;
    }
    }
}

QColor shownColor(TfrmMDIChild* w, QPoint at) {
    return w->View()->viewport()->grab().toImage().pixelColor(at);
}

} // namespace

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void everyChangeIsUndoneAndRedoneToTheExactBytes_data();
    void everyChangeIsUndoneAndRedoneToTheExactBytes();
    void theSavedStateFollowsUndoAndRedo();
    void marksStayUnlessTheyLeaveThePicture();
    void theMemoryOptionDropsTheOldestStep();
    void holdingBeforeAndAfterShowsThePictureBeforeTheLastChange();
    void undoAndRedoHaveTheirKeys();
};

void UndoTest::everyChangeIsUndoneAndRedoneToTheExactBytes_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("renames"); // the window takes the next untitled name
    QTest::newRow("Start") << "tbStart" << Setup::None << false;
    QTest::newRow("Repeat") << "tbRepeat" << Setup::StartFirst << false;
    QTest::newRow("crop") << "tbStart" << Setup::CropFrame << true;
    QTest::newRow("rotate 90") << "mnRotate90" << Setup::None << true;
    QTest::newRow("rotate 180") << "mnRotate180" << Setup::None << true;
    QTest::newRow("rotate 270") << "mnRotate270" << Setup::None << true;
    QTest::newRow("resize") << "mnImageResize" << Setup::NewSize << true;
    QTest::newRow("flip horizontally") << "FlipHorizontalMenuItem" << Setup::None << false;
    QTest::newRow("flip vertically") << "FlipVerticalMenuItem" << Setup::None << false;
    QTest::newRow("gray") << "mnImageConvertToGray" << Setup::None << false;
    QTest::newRow("negative") << "InvertImageMenuItem" << Setup::None << false;
    QTest::newRow("paste into the window") << "mnImagePasteInto" << Setup::ClipboardPicture << true;
}

void UndoTest::everyChangeIsUndoneAndRedoneToTheExactBytes() {
    QFETCH(QString, item);
    QFETCH(Setup, setup);
    QFETCH(bool, renames);
    OpenedPicture p;
    const MainControls& c = p.main->controls();
    TfrmMDIChild* w = p.w;
    QVERIFY(w);
    QVERIFY(!c.tbUndo->isEnabled());
    markReferences(w);
    prepare(*p.main, p.stage, w, setup);
    const QByteArray before = bytesOf(w->Image());
    const QString name = w->fileName();
    const QString caption = w->windowTitle();
    const bool savedBefore = w->saved();
    auto* command = p.main->findChild<QAction*>(item);
    QVERIFY(command && command->isEnabled());

    command->trigger();
    QVERIFY(p.stage.seam.messages.isEmpty());
    QCOMPARE(p.main->imageWindows().size(), qsizetype(1));
    const QByteArray after = bytesOf(w->Image());
    QVERIFY(after != before);
    QVERIFY(!w->saved());
    QCOMPARE(w->fileName() != name, renames);
    const QString afterName = w->fileName();
    const QString afterCaption = w->windowTitle();
    QVERIFY(c.tbUndo->isEnabled() && c.mnImageUndo->isEnabled());
    QVERIFY(!c.tbRedo->isEnabled());
    // The marks are the user's: undo and redo leave them as the change left them.
    const int regions = w->Regions().Count();
    const int areas = w->Areas().Count();

    c.mnImageUndo->trigger();
    QCOMPARE(bytesOf(w->Image()), before);
    QCOMPARE(w->fileName(), name);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->saved(), savedBefore);
    QCOMPARE(w->Regions().Count(), regions);
    QCOMPARE(w->Areas().Count(), areas);
    QVERIFY(c.tbRedo->isEnabled() && c.mnImageRedo->isEnabled());

    c.mnImageRedo->trigger();
    QCOMPARE(bytesOf(w->Image()), after);
    QCOMPARE(w->fileName(), afterName);
    QCOMPARE(w->windowTitle(), afterCaption);
    QVERIFY(!w->saved());
    QCOMPARE(w->Regions().Count(), regions);
    QVERIFY(!c.tbRedo->isEnabled());
    QVERIFY(!p.main->Busy());
}

void UndoTest::theSavedStateFollowsUndoAndRedo() {
    OpenedPicture p;
    const MainControls& c = p.main->controls();
    TfrmMDIChild* w = p.w;
    QVERIFY(w && w->saved());
    c.InvertImageMenuItem->trigger();
    c.mnImageConvertToGray->trigger();
    QVERIFY(!w->saved());
    c.mnImageUndo->trigger();
    c.mnImageUndo->trigger();
    QVERIFY(w->saved()); // back at the picture of the file
    c.mnImageRedo->trigger();
    w->setSaved(true); // saved as the negative, as Save as does
    c.mnImageRedo->trigger();
    QVERIFY(!w->saved());
    c.mnImageUndo->trigger();
    QVERIFY(w->saved());
    c.mnImageUndo->trigger();
    QVERIFY(!w->saved()); // the file no longer holds the first picture
    // A new change where the saved picture could be redone: it can be reached no more.
    c.mnImageRedo->trigger();
    QVERIFY(w->saved());
    c.mnImageUndo->trigger();
    c.mnRotate180->trigger();
    QVERIFY(!c.tbRedo->isEnabled());
    c.mnImageUndo->trigger();
    QVERIFY(!w->saved());
}

void UndoTest::marksStayUnlessTheyLeaveThePicture() {
    OpenedPicture p;
    const MainControls& c = p.main->controls();
    TfrmMDIChild* w = p.w;
    QVERIFY(w);
    c.mnRotate90->trigger(); // 64 x 48 becomes 48 x 64; the rotation drops the marks
    w->Regions().Insert({4, 4, 20, 16}, TRefKind::White);
    w->Areas().AddRect({0, 50, 40, 60}, 0);
    c.mnImageUndo->trigger();
    QCOMPARE(w->Regions().Count(), 1); // inside the 64 x 48 picture too
    QCOMPARE(w->Areas().Count(), 1);
    c.mnImageRedo->trigger();
    w->Regions().Insert({10, 50, 20, 60}, TRefKind::Black); // below row 48
    c.mnImageUndo->trigger();
    QVERIFY(w->regionsEmpty()); // references must lie inside the picture
    QCOMPARE(w->Areas().Count(), 1);
}

void UndoTest::theMemoryOptionDropsTheOldestStep() {
    Stage stage;
    auto main = stage.start();
    const MainControls& c = main->controls();
    // 360 054 bytes a picture: two steps fit into a megabyte, three do not.
    auto picture = test::MakePicture(
        400, 300,
        [](int32_t x, int32_t y) {
            return test::Pixel{uint8_t(x), uint8_t(y), 90};
        },
        test::kPpm72Dpi, test::kPpm72Dpi);
    TfrmMDIChild* w = stage.open(*main, *picture, QStringLiteral("big.bmp"));
    QVERIFY(w);
    c.InvertImageMenuItem->trigger();
    const QByteArray negative = bytesOf(w->Image());
    c.mnImageConvertToGray->trigger();
    c.FlipHorizontalMenuItem->trigger();
    QCOMPARE(w->History().Count(), 3); // a quarter of the machine's memory holds them all

    stage.seam.unscriptedModal = [](QDialog& dialog) {
        auto* options = qobject_cast<TOptionsForm*>(&dialog);
        if (options == nullptr)
            return int(QDialog::Rejected);
        dialog.findChild<TIntEdit*>(QStringLiteral("edtHistoryMemory"))->SetValue(1);
        options->btOKClick();
        return dialog.result();
    };
    c.mmnOptions->trigger();
    QCOMPARE(ReadHistoryLimitMegabytes(), 1);
    QCOMPARE(w->History().Count(), 2);
    QVERIFY(w->History().Bytes() <= w->History().Limit());
    c.mnImageUndo->trigger();
    c.mnImageUndo->trigger();
    QCOMPARE(bytesOf(w->Image()), negative);
    QVERIFY(!c.tbUndo->isEnabled());
    QVERIFY(!w->saved()); // the saved picture went with the oldest steps

    // A window opened now takes the limit too.
    TfrmMDIChild* next = stage.open(*main, *picture, QStringLiteral("next.bmp"));
    QVERIFY(next && next != w);
    QCOMPARE(next->History().Limit(), int64_t(1) << 20);
}

void UndoTest::holdingBeforeAndAfterShowsThePictureBeforeTheLastChange() {
    OpenedPicture p;
    const MainControls& c = p.main->controls();
    TfrmMDIChild* w = p.w;
    QVERIFY(w);
    QVERIFY(!c.tbBeforeAfter->isEnabled()); // nothing to compare yet
    const QByteArray before = bytesOf(w->Image());
    c.InvertImageMenuItem->trigger();
    const QByteArray after = bytesOf(w->Image());
    QVERIFY(c.tbBeforeAfter->isEnabled());
    const QPoint at(10, 10); // inside the white object
    const QColor resultColor = shownColor(w, at);
    QWidget* view = w->View();
    auto* button = qobject_cast<QToolButton*>(c.mainToolbar->widgetForAction(c.tbBeforeAfter));
    QVERIFY(button);

    // Held down, the key and the button each show the old bytes at the same zoom and place.
    const std::function<void(bool)> holders[] = {[view](bool down) {
                                                     if (down)
                                                         QTest::keyPress(view, kBeforeAfterKey);
                                                     else
                                                         QTest::keyRelease(view, kBeforeAfterKey);
                                                 },
                                                 [button](bool down) {
                                                     if (down)
                                                         QTest::mousePress(button, Qt::LeftButton);
                                                     else
                                                         QTest::mouseRelease(button,
                                                                             Qt::LeftButton);
                                                 }};
    for (const auto& hold : holders) {
        hold(true);
        QVERIFY(w->ShowingBefore());
        QCOMPARE(bytesOf(w->ShownImage()), before);
        const QColor shown = shownColor(w, at);
        QVERIFY(shown != resultColor);
        QCOMPARE(shown.red(), 255 - resultColor.red());
        QCOMPARE(bytesOf(w->Image()), after); // the result itself stays
        hold(false);
        QVERIFY(!w->ShowingBefore());
        QCOMPARE(bytesOf(w->ShownImage()), after);
        QCOMPARE(shownColor(w, at), resultColor);
    }
}

void UndoTest::undoAndRedoHaveTheirKeys() {
    OpenedPicture p;
    TfrmMDIChild* w = p.w;
    QVERIFY(w);
    const QByteArray before = bytesOf(w->Image());
    p.main->controls().InvertImageMenuItem->trigger();
    const QByteArray after = bytesOf(w->Image());
    p.main->activateWindow(); // window shortcuts work in the active window
    QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
    w->View()->setFocus();
    // Through the window system, as typed keys come, so that the shortcuts see them.
    QWindow* keys = p.main->windowHandle();
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bytesOf(w->Image()), before);
    QTest::keyClick(keys, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(bytesOf(w->Image()), after);
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bytesOf(w->Image()), before);
    QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(bytesOf(w->Image()), after);
}

QTEST_MAIN(UndoTest)
#include "tst_undo.moc"
