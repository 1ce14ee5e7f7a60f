// The image window on an MDI area: fitting and zoom, caption, painting, the pop-up menu, the
// close question, ReplaceImage, the Image menu commands and the clipboard.

#include "app/ui/image_window/image_clipboard.h"
#include "app/ui/image_window/image_commands.h"
#include "app/ui/image_window/image_info_dialog.h"
#include "app/ui/image_window/image_resolution_dialog.h"
#include "app/ui/image_window/image_size_dialog.h"
#include "tests/support/ui/image_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

using namespace varnell;
using namespace varnell::test;

namespace {

// The progress box of the tests: records what was shown and cancels on request.
class ScriptedProgress final : public TProgressBox {
public:
    // Each Open adds one entry here and one to cancelOffered, so equal indexes belong to the same
    // run.
    QStringList texts;
    QList<bool> cancelOffered;
    bool cancelAt = false; // answer Cancel at the first update
    void Open(const QString& text, bool cancel) override {
        texts << text;
        cancelOffered << cancel;
    }
    // False is the answer Cancel. It is given even when Open offered no cancelling, which lets a
    // test check that such a command ignores it.
    bool Update(double) override { return !cancelAt; }
    void Close() override {}
};

// Grabs the viewport as it is painted at this moment; x and y count from the viewport's corner,
// not from the picture's.
QRgb viewPixel(TfrmMDIChild* window, int x, int y) {
    return window->View()->viewport()->grab().toImage().pixel(x, y);
}

} // namespace

// Tests that need a window build their own stage, so marks, zoom and scripted answers do not pass
// from one to the next. The clipboard is shared by the whole program, and the clipboard tests fill
// it themselves before they paste.
class TestImageWindow : public QObject {
    Q_OBJECT
private slots:
    void opensAtTheFittingZoom_data();
    void opensAtTheFittingZoom();
    void zoomStepsUpdateTheCaption();
    void zoomWithoutFittingKeepsTheWindowSize();
    void paintsThePictureAtNTo1And1ToN();
    void paintingInPiecesCoversWideViews_data();
    void paintingInPiecesCoversWideViews();
    void popupMenuEnablingAndRecording();
    void closeQuestion_data();
    void closeQuestion();
    void replaceImageKeepsTheZoomAndDropsTheMarks();
    void makeRectVisibleZoomsOutUntilTheRectFits();
    void operationsSeeTheWindowsMarks();
    void tonalCommands_data();
    void tonalCommands();
    void creatingCommands_data();
    void creatingCommands();
    void sizeDialogConversions();
    void sizeDialogWithoutResolutionOffersPixelsOnly();
    void resolutionDialogSetsTheHeaderOnly();
    void resolutionDialogWithoutAPrinter();
    void informationDialogShowsTheHeader();
    void clipboardRoundTrip();
    void pasteRefusesAn8BitBitmap();
};

// A positive zoom N means N:1 and a negative one 1:N, so -3 stands for 1:3.
void TestImageWindow::opensAtTheFittingZoom_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("zoom");
    QTest::newRow("small picture 1:1") << QSize(40, 30) << 1;
    QTest::newRow("3000 x 2000 at 1:3") << QSize(3000, 2000) << -3;
    // At 1:16 the picture is still 2500 pixels wide, but the zoom goes no further out.
    QTest::newRow("huge picture stops at 1:16") << QSize(40000, 100) << -16;
}

void TestImageWindow::opensAtTheFittingZoom() {
    QFETCH(QSize, picture);
    QFETCH(int, zoom);
    WindowStage stage;
    TfrmMDIChild* w =
        stage.open(MakePicture(picture.width(), picture.height(), Ramp, kPpm72Dpi, kPpm72Dpi));
    QCOMPARE(w->Zoom().Zoom(), zoom);
    // The caption shows the zoom without its sign: -3 gives (1:3).
    const QString suffix =
        zoom >= 1 ? QStringLiteral(" (%1:1)").arg(zoom) : QStringLiteral(" (1:%1)").arg(-zoom);
    QCOMPARE(w->windowTitle(), QStringLiteral("beach.jpg") + suffix);
    if (zoom == 1) {
        // The window is fitted to the picture: the client is exactly the picture.
        QCOMPARE(w->View()->viewport()->size(), picture);
        // FrameSize is the difference between the window and its client area, so adding it to the
        // picture gives the outer size.
        QCOMPARE(w->size(), picture + QSize(w->FrameSize().Width, w->FrameSize().Height));
    }
    // This holds for every row: however large the picture, the window opens inside the area.
    QVERIFY(w->x() + w->width() <= stage.area.viewport()->width());
    QVERIFY(w->y() + w->height() <= stage.area.viewport()->height());
}

void TestImageWindow::zoomStepsUpdateTheCaption() {
    WindowStage stage;
    TfrmMDIChild* w = stage.open(MakePicture(200, 100, Ramp, kPpm72Dpi, kPpm72Dpi));
    w->SetZoom(-2);
    QCOMPARE(w->windowTitle(), QStringLiteral("beach.jpg (1:2)"));
    // There is no step for 0 or -1: from -2 zooming in goes straight to 1, and from 1 zooming out
    // goes straight to -2.
    w->ZoomIn();
    QCOMPARE(w->Zoom().Zoom(), 1);
    w->ZoomIn();
    QCOMPARE(w->Zoom().Zoom(), 2);
    // The window is refitted with each zoom here, so at 2:1 the 200 x 100 picture gives a client
    // of 400 x 200.
    QCOMPARE(w->View()->viewport()->size(), QSize(400, 200));
    w->SetZoom(1);
    w->ZoomOut();
    QCOMPARE(w->Zoom().Zoom(), -2);
    // A zoom beyond the range is not refused but limited to 16, where ZoomIn has no further
    // effect.
    w->SetZoom(40);
    QCOMPARE(w->Zoom().Zoom(), 16);
    QCOMPARE(w->windowTitle(), QStringLiteral("beach.jpg (16:1)"));
    w->ZoomIn();
    QCOMPARE(w->Zoom().Zoom(), 16);
    // -1 would also mean 1:1 and is stored as 1, so each zoom has a single value.
    w->SetZoom(-1);
    QCOMPARE(w->Zoom().Zoom(), 1);
}

void TestImageWindow::zoomWithoutFittingKeepsTheWindowSize() {
    WindowStage stage;
    stage.fitWindowOnZoom = false;
    TfrmMDIChild* w = stage.open(MakePicture(200, 100, Ramp, kPpm72Dpi, kPpm72Dpi));
    const QSize before = w->size();
    w->SetZoom(4);
    QCOMPARE(w->size(), before);
    QCOMPARE(w->View()->horizontalScrollBar()->singleStep(), 12);
    // The picture is now 800 pixels wide in a window that kept its size, so there is something to
    // scroll.
    QVERIFY(w->View()->horizontalScrollBar()->maximum() > 0);
    w->CenterOn({100, 50});
    const TIntSize client = w->ClientSize();
    // Picture column 100 lies at 400 on the 4:1 display, and half the client is taken off to
    // centre it. The second term is the farthest scroll position. With a client 200 wide this is
    // min(300, 600) = 300.
    QCOMPARE(w->ScrollPos().X, std::min(400 - client.Width / 2, 800 - client.Width));
}

void TestImageWindow::paintsThePictureAtNTo1And1ToN() {
    WindowStage stage;
    // Picture pixel (x, y): blue x, green y, red 7.
    TfrmMDIChild* w = stage.open(MakePicture(
        60, 40,
        [](int x, int y) {
            return Pixel{uint8_t(x), uint8_t(y), 7};
        },
        kPpm72Dpi, kPpm72Dpi));
    // A screen position is divided by the zoom and rounded down: 10 / 3 gives column 3, and 5 / 3
    // gives row 1.
    w->SetZoom(3);
    QCOMPARE(viewPixel(w, 10, 5), qRgb(7, 1, 3)); // picture (3, 1)
    // At 1:2 the position is doubled instead, so (5, 4) shows picture pixel (10, 8).
    w->SetZoom(-2);
    QCOMPARE(viewPixel(w, 5, 4), qRgb(7, 8, 10)); // picture (10, 8)
    // Beside the picture the window is black.
    w->resize(w->width() + 50, w->height());
    // Lets the resized window lay itself out before the view is grabbed.
    QApplication::processEvents();
    // At 1:2 the 60 columns take 30 on the screen, so column 35 is outside the picture.
    QCOMPARE(viewPixel(w, 35, 5), qRgb(0, 0, 0));
}

// All rows give a display of 3000 pixels or more: 3000, 3 x 1100 = 3300 and 6000 / 2 = 3000.
void TestImageWindow::paintingInPiecesCoversWideViews_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("pictureWidth");
    QTest::newRow("1:1") << 1 << 3000;
    QTest::newRow("3:1") << 3 << 1100;
    QTest::newRow("1:2") << -2 << 6000;
}

void TestImageWindow::paintingInPiecesCoversWideViews() {
    QFETCH(int, zoom);
    QFETCH(int, pictureWidth);
    // Blue and green hold the column (low and high byte), so every column is recognisable.
    auto image = MakePicture(
        pictureWidth, 4,
        [](int x, int) {
            // Column 2999, for example, has blue 183 and green 11, since 11 x 256 + 183 = 2999.
            return Pixel{uint8_t(x & 0xFF), uint8_t(x >> 8), 9};
        },
        kPpm72Dpi, kPpm72Dpi);
    // The zoom model works without a window, so the painting can be tested on a plain image wider
    // than a window would be.
    TZoomModel model;
    model.SetPictureSize({pictureWidth, 4});
    model.SetZoom(zoom);
    const int width = model.DisplaySize().Width;
    QImage canvas(width, 2, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        PaintPicture(painter, *image, model, {0, 1}, QRect(0, 0, width, 2));
    }
    for (int x = 0; x < width; ++x) {
        // The expected column comes from the mapping of client points to picture points, so the
        // test also shows that painting and mapping agree. Both are given the same {0, 1}.
        const int column = model.ClientToPicture(TIntPoint{x, 0}, {0, 1}).X;
        const QRgb expected = qRgb(9, column >> 8, column & 0xFF);
        // A plain comparison lets the failure name the first wrong column.
        if (canvas.pixel(x, 0) != expected)
            QFAIL(qPrintable(QStringLiteral("screen column %1").arg(x)));
    }
}

void TestImageWindow::popupMenuEnablingAndRecording() {
    WindowStage stage;
    TfrmMDIChild* w = stage.open(MakePicture(100, 80, Ramp, kPpm72Dpi, kPpm72Dpi));
    QMenu* menu = w->PopupMenu();
    QCOMPARE(menu->objectName(), QStringLiteral("pum_ChildMenu"));
    // Gives null for a name the menu does not have, so the names must match the menu's objects
    // exactly.
    auto item = [menu](const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); };
    // The items are enabled or disabled by this call, so it is repeated after each change of the
    // marks or of the recording state.
    w->UpdatePopupMenu();
    QVERIFY(!item("mnDeleteActive")->isEnabled());
    QVERIFY(!item("mnDeleteAll")->isEnabled());
    QVERIFY(!item("mnDeleteAllAreas")->isEnabled());
    QCOMPARE(item("mnDeleteActive")->text(), QStringLiteral("&Delete active region"));
    w->Regions().Insert({1, 1, 5, 5}, TRefKind::White);
    w->Areas().AddRect({10, 10, 20, 20}, 0);
    w->UpdatePopupMenu();
    QVERIFY(item("mnDeleteActive")->isEnabled());
    QVERIFY(item("mnDeleteAll")->isEnabled());
    QVERIFY(item("mnDeleteAllAreas")->isEnabled());

    item("ZoomIn4_1")->trigger();
    QCOMPARE(w->Zoom().Zoom(), 4);
    item("ZoomOut1_6")->trigger();
    QCOMPARE(w->Zoom().Zoom(), -6);
    item("ZoomOut1_1")->trigger();
    QCOMPARE(w->Zoom().Zoom(), 1);
    // The zoom commands were carried out, but nothing is recorded while recording is off.
    QVERIFY(stage.recorded.isEmpty());

    stage.recording = true;
    w->UpdatePopupMenu();
    // While recording the zoom submenus are disabled, whereas the delete commands stay available
    // and are both carried out and recorded.
    QVERIFY(!menu->findChild<QMenu*>(QStringLiteral("mnZoomIn"))->menuAction()->isEnabled());
    QVERIFY(!menu->findChild<QMenu*>(QStringLiteral("mnZoomOut"))->menuAction()->isEnabled());
    item("mnDeleteAllAreas")->trigger();
    QVERIFY(w->areasEmpty());
    // The only region is the active one, so deleting it leaves none.
    item("mnDeleteActive")->trigger();
    QVERIFY(w->regionsEmpty());
    QCOMPARE(stage.recorded.size(), 2);
    // The commands are recorded in the order they were chosen.
    QCOMPARE(stage.recorded[0].first, TChildCommand::DeleteAllAreas);
    QCOMPARE(stage.recorded[1].first, TChildCommand::DeleteActive);
}

// The rows that expect no question still script Cancel: if the question were asked by mistake, the
// window would stay open and the row would fail.
void TestImageWindow::closeQuestion_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("saveRequests");
    QTest::newRow("yes saves and closes")
        << false << true << int(MessageAnswer::Yes) << true << true << 1;
    QTest::newRow("no closes") << false << true << int(MessageAnswer::No) << true << true << 0;
    QTest::newRow("cancel stays") << false << true << int(MessageAnswer::Cancel) << true << false
                                  << 0;
    QTest::newRow("saved picture")
        << true << true << int(MessageAnswer::Cancel) << false << true << 0;
    QTest::newRow("no prompting") << false << false << int(MessageAnswer::Cancel) << false << true
                                  << 0;
}

void TestImageWindow::closeQuestion() {
    QFETCH(bool, saved);
    QFETCH(bool, prompt);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    QFETCH(int, saveRequests);
    WindowStage stage;
    stage.promptToSave = prompt;
    // The %s is replaced by the full file name, not by the short name that the caption shows.
    stage.texts.set(QStringLiteral("Child window"), 8, QStringLiteral("Save %s?"));
    // The pointer becomes null when the window is deleted, which is how the test below tells a
    // closed window from one that stayed open.
    QPointer<TfrmMDIChild> w = stage.open(MakePicture(20, 20, Ramp, kPpm72Dpi, kPpm72Dpi),
                                          QStringLiteral("/pictures/cat.png"));
    w->setSaved(saved);
    // The column holds an int, so the answer is converted back here. It has to be queued before
    // close(), which asks the question.
    stage.seam.messageAnswers.append(MessageAnswer(answer));
    w->close();
    QApplication::processEvents();
    // processEvents() does not carry out deferred deletions here, so they are sent explicitly;
    // without this a closed window could still exist at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(stage.seam.messages.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(stage.seam.messages[0].text, QStringLiteral("Save /pictures/cat.png?"));
        QCOMPARE(stage.seam.messages[0].buttons, MessageButtons::YesNoCancel);
        QCOMPARE(stage.seam.messages[0].caption, QStringLiteral("Varnell"));
    }
    QCOMPARE(w.isNull(), closes);
    QCOMPARE(stage.saveRequests, saveRequests);
}

void TestImageWindow::replaceImageKeepsTheZoomAndDropsTheMarks() {
    WindowStage stage;
    TfrmMDIChild* w = stage.open(MakePicture(100, 80, Ramp, kPpm72Dpi, kPpm72Dpi));
    w->SetZoom(2);
    // Set to true first, so the false found afterwards can only come from the replacement.
    w->setSaved(true);
    // Marks are held in picture coordinates and would not fit another picture, so replacing the
    // image drops the regions and the areas.
    w->Regions().Insert({1, 1, 5, 5}, TRefKind::Black);
    w->Areas().AddRect({10, 10, 20, 20}, 1);
    w->ReplaceImage(MakePicture(30, 20, Ramp, kPpm72Dpi, kPpm72Dpi), QStringLiteral("Untitled3"));
    QCOMPARE(w->Zoom().Zoom(), 2);
    QCOMPARE(w->Image().Width(), 30);
    QVERIFY(w->regionsEmpty());
    QVERIFY(w->areasEmpty());
    QVERIFY(!w->saved());
    QCOMPARE(w->windowTitle(), QStringLiteral("Untitled3 (2:1)"));
    // The kept 2:1 zoom is applied to the new size: 30 x 20 becomes 60 x 40.
    QCOMPARE(w->View()->viewport()->size(), QSize(60, 40));
}

void TestImageWindow::makeRectVisibleZoomsOutUntilTheRectFits() {
    WindowStage stage;
    stage.fitWindowOnZoom = false;
    TfrmMDIChild* w = stage.open(MakePicture(400, 300, Ramp, kPpm72Dpi, kPpm72Dpi));
    // Makes the client at most 200 x 150. The window is not fitted on zoom, so it keeps this size
    // when the zoom changes.
    w->resize(200 + w->FrameSize().Width, 150 + w->FrameSize().Height);
    w->SetZoom(4);
    const TIntRect r{300, 200, 380, 280}; // 80 x 80 picture pixels
    w->MakeRectVisible(r);
    QVERIFY(w->Zoom().RectFits(r, w->ClientSize()));
    // The 80 x 80 rectangle needs 320 pixels at 4:1, 240 at 3:1 and 160 at 2:1, all more than the
    // height of 150, so 1:1 is the first zoom where it fits.
    QCOMPARE(w->Zoom().Zoom(), 1);
    // Fitting is not enough, the view must also be scrolled: at 1:1 the right edge 380 needs a
    // scroll position of at least 180 in a client 200 wide.
    const TIntRect shown = w->Zoom().PictureRectToClient(r, w->ScrollPos());
    QVERIFY(shown.Left >= 0 && shown.Top >= 0);
    QVERIFY(shown.Right <= w->ClientSize().Width && shown.Bottom <= w->ClientSize().Height);
}

void TestImageWindow::operationsSeeTheWindowsMarks() {
    WindowStage stage;
    TfrmMDIChild* w = stage.open(MakePicture(100, 80, Ramp, kPpm72Dpi, kPpm72Dpi));
    OperationWindow* ops = operationWindowOf(w);
    QVERIFY(ops != nullptr);
    // The addresses are compared: an operation works on the window's own picture, not on a copy.
    QCOMPARE(&ops->image(), &w->Image());
    // Without areas there is no region object at all, so callers have to test for null before they
    // use it.
    QVERIFY(ops->areaRegion() == nullptr);
    QVERIFY(ops->layerList(10).empty());
    w->Regions().Insert({1, 1, 5, 5}, TRefKind::Color, 0x123456);
    w->Areas().AddRect({0, 0, 10, 10}, 0);
    QCOMPARE(ops->layerList(10).size(), size_t(1));
    // The region is what lies outside the marked area: (5, 5) is inside the rectangle and left
    // out, (50, 50) is kept.
    QVERIFY(!ops->areaRegion()->contains(5, 5));
    QVERIFY(ops->areaRegion()->contains(50, 50));
    // The crop frame of a drag, then forgotten.
    stage.tool = kToolCrop;
    // The crop tool is set both on the stage and in the window before the drag begins.
    w->setToolCursor(kToolCrop);
    QTest::mousePress(w->View()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(w->View()->viewport(), QPoint(40, 30));
    QTest::mouseRelease(w->View()->viewport(), Qt::LeftButton, {}, QPoint(40, 30));
    // The right and bottom edges are exclusive, so dragging from (10, 10) to (40, 30) includes the
    // pixel under the pointer at both ends and gives 41 and 31.
    QCOMPARE(ops->cropRect(), (TIntRect{10, 10, 41, 31}));
    // Clearing through the operation's interface also removes the frame held by the crop tool
    // itself.
    ops->clearCropRect();
    QVERIFY(ops->cropRect().IsEmpty());
    QVERIFY(!w->Tools().CropTool().HasFrame());
    ops->replaceImage(MakePicture(20, 10, Ramp, kPpm72Dpi, kPpm72Dpi), QStringLiteral("Untitled5"));
    QCOMPARE(w->fileName(), QStringLiteral("Untitled5"));
    QVERIFY(ops->layerList(10).empty());
}

namespace {

// Connects TImageCommands to a stage, a scripted progress box and settings, without the main
// window. The command object is declared last and so destroyed first, because its host points to
// the other members. The host's functions capture this, so the rig has to stay where it was built.
struct CommandRig {
    WindowStage stage;
    ScriptedProgress progress;
    TConfigSettings settings;
    bool createNew = false;
    QList<TfrmMDIChild*> opened;
    // Shared by new windows and by pictures renamed in place, so both take their numbers from one
    // sequence.
    int untitled = 0;
    // Counts the calls that set the busy state and those that clear it, so one complete command
    // gives 2.
    int busyChanges = 0;
    std::unique_ptr<TImageCommands> commands;

    CommandRig() {
        // Texts are found by group and number; the tests recognise by these which text a command
        // showed in the progress box.
        stage.texts.set(QStringLiteral("Common"), 20, QStringLiteral("Processing"));
        stage.texts.set(QStringLiteral("Common"), 21, QStringLiteral("Rotating"));
        stage.texts.set(QStringLiteral("Common"), 22, QStringLiteral("Resizing"));
        stage.texts.set(QStringLiteral("Common"), 58, QStringLiteral("Only 24 bits"));
        ImageCommandHost host;
        host.seam = &stage.seam;
        host.texts = &stage.texts;
        host.progress = &progress;
        host.settings = &settings;
        host.createNewWindow = [this] { return createNew; };
        host.setBusy = [this](bool) { ++busyChanges; };
        // The new window opens on the same stage, so the number of subwindows tells whether a
        // command created one.
        host.newUntitledWindow = [this](std::unique_ptr<TDIBImage> image) -> ImageWindow* {
            TfrmMDIChild* w =
                stage.open(std::move(image), QStringLiteral("Untitled%1").arg(untitled++));
            opened << w;
            return w;
        };
        host.nextUntitledName = [this] { return QStringLiteral("Untitled%1").arg(untitled++); };
        host.devices = [] {
            return TResolutionDevices{QSize(96, 96), QSize(600, 1200), QStringLiteral("Office")};
        };
        commands = std::make_unique<TImageCommands>(std::move(host));
    }
};

} // namespace

// Inverting or flipping in place offers no Cancel and finishes even if the box answers Cancel.
// Into a new window Cancel is offered, and cancelling leaves one window and a false result.
void TestImageWindow::tonalCommands_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("createNew");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("cancelOffered");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("windows");
    QTest::newRow("invert in place")
        << int(TTonalCommand::Invert) << false << false << false << true << 1;
    QTest::newRow("invert in place cannot be cancelled")
        << int(TTonalCommand::Invert) << false << true << false << true << 1;
    QTest::newRow("gray in a new window")
        << int(TTonalCommand::Gray) << true << false << true << true << 2;
    QTest::newRow("gray in a new window cancelled")
        << int(TTonalCommand::Gray) << true << true << true << false << 1;
    QTest::newRow("flip in place")
        << int(TTonalCommand::FlipHorizontal) << false << false << false << true << 1;
    QTest::newRow("flip in a new window cancelled")
        << int(TTonalCommand::FlipVertical) << true << true << true << false << 1;
}

void TestImageWindow::tonalCommands() {
    QFETCH(int, command);
    QFETCH(bool, createNew);
    QFETCH(bool, cancel);
    QFETCH(bool, cancelOffered);
    QFETCH(bool, changed);
    QFETCH(int, windows);
    CommandRig rig;
    rig.createNew = createNew;
    rig.progress.cancelAt = cancel;
    // Red 10 + x: every command changes pixel (0, 0).
    TfrmMDIChild* w = rig.stage.open(MakePicture(
                                         4, 3,
                                         [](int x, int) {
                                             // Inverting turns red 10 into 245, and mirroring the
                                             // columns brings 13 to column 0.
                                             return Pixel{0, 0, uint8_t(10 + x)};
                                         },
                                         kPpm72Dpi, kPpm72Dpi),
                                     QStringLiteral("sea.bmp"));
    w->setSaved(true);
    // The flag is set on the source so that the end of the test can check that the result carries
    // it, in place or in a new window.
    w->Image().SetStateFlag(true);
    const bool result = rig.commands->Tonal(*w, TTonalCommand(command));
    QCOMPARE(result, changed);
    QCOMPARE(rig.progress.texts, QStringList{QStringLiteral("Processing")});
    QCOMPARE(rig.progress.cancelOffered.value(0), cancelOffered);
    QCOMPARE(rig.stage.area.subWindowList().size(), windows);
    // Busy was set and cleared once, also when the command was cancelled.
    QCOMPARE(rig.busyChanges, 2);
    // The list of opened windows is empty unless a new window was really made, so it is indexed
    // only in that case.
    const TDIBImage& result0 = createNew && changed ? rig.opened[0]->Image() : w->Image();
    const bool windowChanged = changed && !createNew;
    QCOMPARE(PixelAt(w->Image(), 0, 0)[2] != 10, windowChanged);
    // The source window counts as changed only when the command worked in place.
    QCOMPARE(w->saved(), !windowChanged);
    // A tonal command keeps the file name even in place, unlike the rotation below, which gives
    // the picture an untitled name.
    QCOMPARE(w->fileName(), QStringLiteral("sea.bmp"));
    if (changed)
        QVERIFY(result0.StateFlag());
}

void TestImageWindow::creatingCommands_data() {
    QTest::addColumn<bool>("createNew");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("rotate in place") << false << false;
    QTest::newRow("rotate in a new window") << true << false;
    QTest::newRow("rotate cancelled") << false << true;
}

void TestImageWindow::creatingCommands() {
    QFETCH(bool, createNew);
    QFETCH(bool, cancel);
    CommandRig rig;
    rig.createNew = createNew;
    rig.progress.cancelAt = cancel;
    TfrmMDIChild* w =
        rig.stage.open(MakePicture(30, 20, Ramp, kPpm72Dpi, kPpm72Dpi), QStringLiteral("sea.bmp"));
    // Two different resolutions make the exchange visible: after a quarter turn the horizontal one
    // is 2000.
    w->Image().SetPelsPerMeter(1000, 2000);
    w->setSaved(true);
    QCOMPARE(rig.commands->Rotate(*w, TRotateMode::Cw90), !cancel);
    // Unlike the tonal commands, rotating offers Cancel in place as well.
    QCOMPARE(rig.progress.cancelOffered, QList<bool>{true});
    QCOMPARE(rig.progress.texts, QStringList{QStringLiteral("Rotating")});
    if (cancel) {
        // A cancelled rotation leaves the size, the saved state and the number of windows alone.
        QCOMPARE(w->Image().Width(), 30);
        QVERIFY(w->saved());
        QCOMPARE(rig.stage.area.subWindowList().size(), 1);
        return;
    }
    const TDIBImage& rotated = createNew ? rig.opened.value(0)->Image() : w->Image();
    QCOMPARE(rotated.Width(), 20);
    QCOMPARE(rotated.Height(), 30);
    QCOMPARE(rotated.XPelsPerMeter(), 2000);
    if (createNew) {
        // With a new window the source keeps its 30 columns and stays saved.
        QCOMPARE(w->Image().Width(), 30);
        QVERIFY(w->saved());
    } else {
        QCOMPARE(w->fileName(), QStringLiteral("Untitled0"));
        QVERIFY(!w->saved());
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Untitled0 (")));
    }
}

void TestImageWindow::sizeDialogConversions() {
    // 11811 pixels per metre times 0.0254 is 300 pixels per inch, so 300 pixels are one inch. The
    // comparison allows for the rounding of the whole number of pixels per metre.
    const double inch = PixelsToUnits(300, 11811, TSizeUnit::Inches); // 300 dpi
    QVERIFY(std::abs(inch - 1.0) < 0.001);
    QCOMPARE(UnitsToPixels(1.0, 11811, TSizeUnit::Inches), 300);
    QCOMPARE(UnitsToPixels(2.54, 11811, TSizeUnit::Centimetres), 300);
    QCOMPARE(UnitsToPixels(12.5, 0, TSizeUnit::Pixels), 12);   // halves to even
    QCOMPARE(UnitsToPixels(0.001, 100, TSizeUnit::Inches), 1); // never 0 pixels

    CommandRig rig;
    TfrmMDIChild* w = rig.stage.open(MakePicture(200, 100, Ramp, kPpm72Dpi, kPpm72Dpi),
                                     QStringLiteral("sea.bmp"));
    rig.settings.SizeUnits = 0;
    rig.settings.KeepProportions = true;
    // Takes the part of the user. A value that is not as expected ends the dialog as rejected, so
    // Resize returns false and the QVERIFY below fails.
    rig.stage.seam.unscriptedModal = [](QDialog& dialog) {
        auto* width = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("edtWidth"));
        auto* height = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("edtHeight"));
        if (width->value() != 200.0 || height->value() != 100.0 || width->decimals() != 0)
            return int(QDialog::Rejected);
        // With proportions kept, the height follows at once: 100 x 50 / 200 = 25.
        width->setValue(50);
        if (height->value() != 25.0)
            return int(QDialog::Rejected);
        // Changing the unit converts the numbers but not the size. At 72 dpi 50 pixels show as
        // 0.694 inches, which is 49.97 pixels and rounds back to 50.
        dialog.findChild<QComboBox*>(QStringLiteral("cmbUnits"))->setCurrentIndex(1);
        if (width->decimals() != 3)
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    };
    QVERIFY(rig.commands->Resize(*w));
    QCOMPARE(w->Image().Width(), 50);
    QCOMPARE(w->Image().Height(), 25);
    // The unit chosen in the dialog is stored in the settings for the next time.
    QCOMPARE(rig.settings.SizeUnits, 1);
    QCOMPARE(rig.progress.texts, QStringList{QStringLiteral("Resizing")});
}

void TestImageWindow::sizeDialogWithoutResolutionOffersPixelsOnly() {
    TableTexts texts;
    // The horizontal resolution is 0, so lengths cannot be converted to pixels. The requested unit
    // 2 is given up, and pixels are the only choice.
    TImageSizeForm form(texts, 10, 10, 0, 2835, 2, true);
    QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("cmbUnits"))->count(), 1);
    QCOMPARE(form.SizeUnits(), 0);
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lbResolution"))->text(),
             QStringLiteral("0x72 dpi"));
}

void TestImageWindow::resolutionDialogSetsTheHeaderOnly() {
    CommandRig rig;
    TfrmMDIChild* w =
        rig.stage.open(MakePicture(10, 10, Ramp, kPpm72Dpi, kPpm72Dpi), QStringLiteral("sea.bmp"));
    w->setSaved(true);
    // Source 1 is the printer, so the dialog opens with the 600 of the rig's devices, which cannot
    // be edited.
    rig.settings.ResolutionSource = 1;
    rig.stage.seam.unscriptedModal = [](QDialog& dialog) {
        auto* h = dialog.findChild<QSpinBox*>(QStringLiteral("edtHorizontal"));
        if (h->value() != 600 || !h->isReadOnly())
            return int(QDialog::Rejected);
        dialog.findChild<QRadioButton*>(QStringLiteral("rbUser"))->setChecked(true);
        if (h->value() != 72 || h->isReadOnly()) // the picture's own pair
            return int(QDialog::Rejected);
        // Only the horizontal value is changed; the vertical one must keep its 2835 pixels per
        // metre.
        h->setValue(300);
        return int(QDialog::Accepted);
    };
    QVERIFY(rig.commands->Resolution(*w));
    QCOMPARE(w->Image().XPelsPerMeter(), PelsPerMeterOfDpi(300));
    QCOMPARE(w->Image().YPelsPerMeter(), 2835);
    QCOMPARE(rig.settings.ResolutionSource, 2);
    // A new resolution does not mark the picture as changed.
    QVERIFY(w->saved());
}

void TestImageWindow::resolutionDialogWithoutAPrinter() {
    // No printer: its choice is off and its line shows no "-1 x -1"; Cancel is translated.
    TableTexts texts;
    texts.set(QStringLiteral("Common"), 64, QStringLiteral("Abbrechen"));
    // Source 1 asks for the printer, but its size is a default QSize, which is invalid at -1 x -1,
    // so the user's choice is selected instead.
    TResolutionForm form(texts, QSize(72, 72), 1, TResolutionDevices{QSize(96, 96), {}, {}});
    QVERIFY(!form.findChild<QRadioButton*>(QStringLiteral("rbPrinter"))->isEnabled());
    QVERIFY(form.findChild<QRadioButton*>(QStringLiteral("rbUser"))->isChecked());
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lbPrinterRes"))->text(), QString());
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lbDisplayRes"))->text(),
             QStringLiteral("96 x 96 dpi"));
    QCOMPARE(form.findChild<QPushButton*>(QStringLiteral("btCancel"))->text(),
             QStringLiteral("Abbrechen"));
}

void TestImageWindow::informationDialogShowsTheHeader() {
    TableTexts texts;
    texts.set(QStringLiteral("Common"), 76, QStringLiteral("px"));
    // 3937 pixels per metre are 100 dpi. A row of 100 pixels takes 300 bytes, already a multiple
    // of 4, so it needs no padding.
    auto image = MakePicture(100, 50, Ramp, 3937, 3937);
    TImageInformationForm form(texts, *image);
    auto text = [&form](const char* name) {
        return form.findChild<QLabel*>(QLatin1String(name))->text();
    };
    QCOMPARE(text("lbWidth"), QStringLiteral("100 px"));
    QCOMPARE(text("lbHeight"), QStringLiteral("50 px"));
    QCOMPARE(text("lbBitDepth"), QStringLiteral("24 bits"));
    QCOMPARE(text("lbResolution"), QStringLiteral("100 x 100 dpi"));
    QCOMPARE(text("lbFullSize"), QStringLiteral("15 K")); // (40 + 300 x 50) / 1024 = 14.7
    // No text was set for this label, so it shows its built-in English wording.
    QCOMPARE(text("lbWidthT"), QStringLiteral("Width:"));
}

void TestImageWindow::clipboardRoundTrip() {
    CommandRig rig;
    TfrmMDIChild* w =
        rig.stage.open(MakePicture(5, 3, Ramp, kPpm72Dpi, kPpm72Dpi), QStringLiteral("sea.bmp"));
    rig.commands->Copy(*w);
    // The clipboard owns this object and it is valid only until the contents change, so its bytes
    // are read before anything else is copied.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(MimeHasPicture(data));
    const QByteArray bytes = data->data(QString::fromLatin1(kBmpMimeType));
    // A file header of 14 bytes, an info header of 40, and 3 rows of 5 x 3 = 15 bytes, each padded
    // to 16.
    QCOMPARE(bytes.size(), 14 + 40 + 16 * 3);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QVERIFY(rig.commands->PasteAsNew());
    QCOMPARE(rig.opened.size(), 1);
    const TDIBImage& pasted = rig.opened[0]->Image();
    QCOMPARE(pasted.Width(), 5);
    // The stored bytes are compared as they are, so the row order and the padding have to agree
    // too.
    QCOMPARE(std::memcmp(pasted.Pixels(), w->Image().Pixels(), size_t(pasted.ImageSize())), 0);
    QCOMPARE(rig.opened[0]->fileName(), QStringLiteral("Untitled0"));

    // An image of another program is converted to 24 bits.
    QImage other(3, 2, QImage::Format_ARGB32);
    // All pixels are alike, so the checks below do not depend on which row is stored first. Blue
    // 30 comes first in a stored row and red 10 third.
    other.fill(qRgba(10, 20, 30, 255));
    QGuiApplication::clipboard()->setImage(other);
    QVERIFY(rig.commands->PasteAsNew());
    const TDIBImage& converted = rig.opened[1]->Image();
    QCOMPARE(converted.BitCount(), 24);
    QCOMPARE(converted.StoredRow(0)[0], uint8_t(30));
    QCOMPARE(converted.StoredRow(0)[2], uint8_t(10));
}

void TestImageWindow::pasteRefusesAn8BitBitmap() {
    CommandRig rig;
    auto image = MakePicture(4, 4, Ramp, kPpm72Dpi, kPpm72Dpi);
    QByteArray bytes = BmpBytesOfImage(*image);
    // The bit count is at offset 14 of the info header, which follows the 14 bytes of the file
    // header. The low byte comes first, so writing 8 here turns 24 into 8.
    bytes[14 + 14] = 8; // bit count
    auto data = new QMimeData;
    data->setData(QString::fromLatin1(kBmpMimeType), bytes);
    // The clipboard takes ownership of the data object, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    QVERIFY(!rig.commands->PasteAsNew());
    QVERIFY(rig.opened.isEmpty());
    QCOMPARE(rig.stage.seam.messages.size(), 1);
    // The user is told the reason once, and no window is opened.
    QCOMPARE(rig.stage.seam.messages[0].text, QStringLiteral("Only 24 bits"));
    // Broken data are refused without a crash.
    auto broken = new QMimeData;
    // 30 bytes end in the middle of the info header, which would need 54 together with the file
    // header.
    broken->setData(QString::fromLatin1(kBmpMimeType), bytes.left(30));
    QGuiApplication::clipboard()->setMimeData(broken);
    QVERIFY(!rig.commands->PasteAsNew());
    QVERIFY(rig.opened.isEmpty());
}

QTEST_MAIN(TestImageWindow)
#include "tst_image_window.moc"
