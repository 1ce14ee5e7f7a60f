// Recording on the real main window with the real X11 platform: the user's input is made at the
// X server (XTEST), so that the application's hook sees it as it sees a person's. A click on
// each kind of target is recorded relative to the right control or window; a whole session,
// saved and played by a program started afresh, ends as the session ended.

#include "app/core/collections/palette_list.h"
#include "app/core/shows/show_list.h"
#include "app/core/storage/config_settings.h"
#include "app/ui/collections/collection_commands.h"
#include "app/ui/collections/palette_panel.h"
#include "app/ui/main_window/main_recording.h"
#include "app/ui/main_window/main_shows.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/operations/gamma_form.h"
#include "app/ui/shows/example_recorder.h"
#include "app/ui/shows/master_form.h"
#include "app/ui/shows/show_player.h"
#include "tests/support/show_lines.h"
#include "tests/support/ui/shell_fixture.h"
#include "tests/support/ui/x_input.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace varnell;
using Lines = std::vector<std::string>;

namespace {

constexpr int kPlayTimeout = 60000;
constexpr QSize kPictureSize(320, 200);
// Wide enough that the bottom panel has room for all it holds and keeps its layout.
constexpr QSize kMainSize(1500, 820);
constexpr QRect kWhitePatch(20, 20, 80, 60);

std::string Mouse(const char* event, int target, QPoint p, const char* rest = "") {
    return std::string(event) + ' ' + std::to_string(target) + " (" + std::to_string(p.x()) + ',' +
           std::to_string(p.y()) + ')' + rest;
}
const std::string kDelay = "delay 1000";

// The main window in English at a fixed size, without the Techniques dialog; the program's own
// modal dialogs run for real, to be answered by real clicks.
struct Stage : ShellFixture {
    Stage() {
        // The pauses of a played show take a twentieth of their time.
        qputenv("VARNELL_SHOW_TIME_SCALE", "0.05");
        setSetting(QStringLiteral("DirSection/LanguageFileName"), QStringLiteral("English.ini"));
        seam.unscriptedModal = [](QDialog& dialog) { return dialog.exec(); };
        // A picture wide enough for its window's caption, with a colour cast and a patch that
        // should be white.
        QImage picture(kPictureSize, QImage::Format_RGB888);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixelColor(x, y, QColor((x * 7) % 200, 60 + y % 120, 90));
        for (int y = kWhitePatch.top(); y <= kWhitePatch.bottom(); ++y)
            for (int x = kWhitePatch.left(); x <= kWhitePatch.right(); ++x)
                picture.setPixelColor(x, y, QColor(220, 232, 205));
        picturePath = QDir(home.path()).filePath(QStringLiteral("pictures/cast.bmp"));
        picture.save(picturePath);
        open();
    }

    void open() {
        main = start({}, {kMainSize, [](TfrmMDIVRParent& m) {
                              m.configSettings().ProgressDelay = 0;
                              m.localSettings().DisplayTips = false;
                          }});
        main->move(40, 30);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        // The bottom panel fits its controls to the width once the window is shown.
        QTest::qWait(300);
    }
    // Closes the window as File > Exit does (the settings are written) and opens a new one.
    void restart() {
        main->close();
        main.reset();
        open();
    }

    TShowList& show() { return main->shows()->Show(); }
    MainRecording& recording() { return *main->recording(); }
    TMasterForm& master() { return recording().Master(); }
    const MainControls& c() const { return main->controls(); }

    QList<QMdiSubWindow*> windows() const {
        return main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    }
    TfrmMDIChild* child(int index) const {
        return dynamic_cast<TfrmMDIChild*>(windows().value(index));
    }
    // The screen point of a picture pixel of an image window.
    QPoint onPicture(int index, TIntPoint pixel) const {
        return child(index)->imageToScreen(pixel);
    }
    // The screen point of a control's client point, and the centre of a menu bar item.
    QPoint onWidget(const QWidget* widget, QPoint client) const {
        return widget->mapToGlobal(client);
    }
    QWidget* toolButton(QAction* action) const { return c().mainToolbar->widgetForAction(action); }
    QRect menuBarItem(QMenu* menu) const {
        QMenuBar* bar = main->menuBar();
        return bar->actionGeometry(menu->menuAction()).translated(bar->mapToGlobal(QPoint()));
    }
    // A point of a menu's item near its left end, straight below the menu bar item: on the
    // way there the pointer passes over no other menu bar item, which would take the menu away.
    QPoint menuItem(QMenu* menu, QAction* item) const {
        const QRect r = menu->actionGeometry(item);
        return menu->mapToGlobal(QPoint(r.left() + 24, r.center().y()));
    }
    // A point of an image window's title bar: the caption, or the centre of a button.
    QPoint onTitleBar(int index, QStyle::SubControl part) const {
        QMdiSubWindow* sub = windows().value(index);
        const QStyleOptionTitleBar option = TitleBarOption(*sub);
        const QRect r = sub->style()->subControlRect(QStyle::CC_TitleBar, &option, part, sub);
        return sub->mapToGlobal(part == QStyle::SC_TitleBarLabel ? r.topLeft() + QPoint(30, 4)
                                                                 : r.center());
    }
    QPoint frameTopLeft() const { return main->frameGeometry().topLeft(); }

    // Records from now on, with the picture open in window 0 (opened without recording it).
    int recordWithPicture() {
        recording().Master().btRecordClick();
        main->OpenImageFile(picturePath);
        QTest::qWait(50);
        return show().Count();
    }

    XInput input;
    QString picturePath;
    std::unique_ptr<TfrmMDIVRParent> main;
};

// What a finished session leaves: each image window's name, place and picture bytes, and the
// working settings the state snapshot holds (the window placement aside, which is the
// program's and not the show's).
struct EndState {
    QStringList windows;
    QList<QByteArray> pictures;
    QByteArray config;
    QByteArray palette;
    QStringList gammas;
    bool operator==(const EndState&) const = default;
};

EndState EndStateOf(const Stage& stage) {
    EndState state;
    for (int i = 0; i < stage.windows().size(); ++i) {
        TfrmMDIChild* w = stage.child(i);
        const QRect r = w->geometry();
        state.windows << QStringLiteral("%1 at %2,%3 %4x%5")
                             .arg(w->fileName())
                             .arg(r.x())
                             .arg(r.y())
                             .arg(r.width())
                             .arg(r.height());
        const TDIBImage& image = w->Image();
        state.pictures << QByteArray(reinterpret_cast<const char*>(image.Header()),
                                     image.HeaderSize() + image.ImageSize());
    }
    TConfigSettings config = stage.main->configSettings();
    config.MainWindowPlacement = {};
    state.config = ConfigRecordBytes(config);
    QBuffer palette(&state.palette);
    palette.open(QIODevice::WriteOnly);
    stage.main->collections()->panel().List().SaveToStream(palette);
    state.gammas = stage.main->bottomPanel()->GammaTexts();
    return state;
}

// A click at (5, 4) of a control, and the commands it makes: at the point of the control where
// the press reached it, since the bottom panel may lay its controls out again while the pointer
// travels over it.
Lines ClickOnControl(Stage& stage, QWidget* control, TShowTarget target) {
    struct PressWatch final : QObject {
        QWidget* widget = nullptr;
        QPoint origin;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress)
                origin = widget->mapToGlobal(QPoint());
            return false;
        }
    } watch;
    watch.widget = control;
    control->installEventFilter(&watch);
    const QPoint p = control->mapToGlobal(QPoint(5, 4));
    stage.input.Click(p);
    control->removeEventFilter(&watch);
    const QPoint at = p - watch.origin;
    return {Mouse("MOUSEMOVE", target, at), Mouse("LBUTTONCLICK", target, at), kDelay};
}

// One click at a time on each kind of target.
enum class TargetCase {
    ToolButton,
    BottomToolbarButton,
    CheckBox,
    UpperMainWindow,
    LowerMainWindow,
    MenuBarItem,
    Picture,
    Caption,
    FrameButton,
    Dialog,
    ToolDialog,
    PopupCommand,
};

} // namespace

Q_DECLARE_METATYPE(TargetCase)

class TestShowRecording : public QObject {
    Q_OBJECT
private slots:
    void clickOnEachKindOfTarget_data();
    void clickOnEachKindOfTarget();
    void recordedSessionPlaysToTheSameEnd();
};

void TestShowRecording::clickOnEachKindOfTarget_data() {
    QTest::addColumn<TargetCase>("kind");
    QTest::newRow("main tool bar button") << TargetCase::ToolButton;
    QTest::newRow("bottom tool bar button") << TargetCase::BottomToolbarButton;
    QTest::newRow("check box") << TargetCase::CheckBox;
    QTest::newRow("main window above the bottom tool bar") << TargetCase::UpperMainWindow;
    QTest::newRow("main window below the bottom tool bar") << TargetCase::LowerMainWindow;
    QTest::newRow("menu bar item") << TargetCase::MenuBarItem;
    QTest::newRow("picture") << TargetCase::Picture;
    QTest::newRow("image window caption") << TargetCase::Caption;
    QTest::newRow("image window minimise button") << TargetCase::FrameButton;
    QTest::newRow("dialog") << TargetCase::Dialog;
    QTest::newRow("gamma dialog") << TargetCase::ToolDialog;
    QTest::newRow("pop-up menu command") << TargetCase::PopupCommand;
}

void TestShowRecording::clickOnEachKindOfTarget() {
    QFETCH(TargetCase, kind);
    Stage stage;
    QVERIFY(stage.input.Valid());
    const int from = stage.recordWithPicture();
    Lines expected;
    switch (kind) {
    case TargetCase::ToolButton:
        expected = ClickOnControl(stage, stage.toolButton(stage.c().tbZoomIn), snZoomIn);
        break;
    case TargetCase::BottomToolbarButton:
        expected = ClickOnControl(stage, stage.c().btRefWhite, snRefWhite);
        break;
    case TargetCase::CheckBox:
        expected = ClickOnControl(stage, stage.c().chbAuto, snAuto);
        break;
    case TargetCase::UpperMainWindow: {
        // The empty part of the image area, right of the picture's window.
        const QPoint p = stage.main->mdiArea()->mapToGlobal(QPoint(900, 300));
        stage.input.Click(p, XInput::Button::Right);
        const QPoint r = p - stage.frameTopLeft();
        expected = {Mouse("MOUSEMOVE", snTopLeft, r), Mouse("RBUTTONCLICK", snTopLeft, r)};
        stage.input.KeyDown(XInput::Key::Escape); // the pop-up menu of the area goes
        stage.input.KeyUp(XInput::Key::Escape);
        break;
    }
    case TargetCase::LowerMainWindow: {
        const QPoint p = stage.main->statusBar()->mapToGlobal(QPoint(700, 5));
        stage.input.Click(p);
        const QPoint r(p.x() - stage.frameTopLeft().x(),
                       p.y() - stage.main->frameGeometry().bottom() - 1);
        expected = {Mouse("MOUSEMOVE", snBottomLeft, r), Mouse("LBUTTONCLICK", snBottomLeft, r),
                    kDelay};
        break;
    }
    case TargetCase::MenuBarItem: {
        const QRect item = stage.menuBarItem(stage.c().mmnHelp);
        stage.input.Click(item.topLeft() + QPoint(3, 3));
        stage.input.KeyDown(XInput::Key::Escape);
        stage.input.KeyUp(XInput::Key::Escape);
        const QPoint centre(item.left() + item.width() / 2, item.top() + item.height() / 2);
        expected = {Mouse("MOUSEMOVE", snMenuHelp, centre),
                    Mouse("LBUTTONDOWN", snMenuHelp, centre), kDelay};
        break;
    }
    case TargetCase::Picture: {
        const QPoint at(37, 21);
        stage.input.Click(stage.onPicture(0, {at.x(), at.y()}));
        expected = {Mouse("MOUSEMOVE", snChildImage, at, " unscaled"),
                    Mouse("LBUTTONCLICK", snChildImage, at, " unscaled"), kDelay};
        break;
    }
    case TargetCase::Caption: {
        const QPoint p = stage.onTitleBar(0, QStyle::SC_TitleBarLabel);
        const QPoint from = p - stage.windows().value(0)->geometry().topLeft();
        const QPoint to = p + QPoint(120, 50);
        stage.input.Drag(p, to);
        expected = {Mouse("MOUSEMOVE", snChildTopLeft, from),
                    Mouse("MOVEWINDOW", snTopLeft, to - stage.frameTopLeft())};
        break;
    }
    case TargetCase::FrameButton: {
        const QPoint p = stage.onTitleBar(0, QStyle::SC_TitleBarMinButton);
        const QRect w = stage.windows().value(0)->geometry();
        const QPoint r(p.x() - (w.left() + w.width()), p.y() - w.top());
        stage.input.Click(p);
        expected = {Mouse("MOUSEMOVE", snChildTopRight, r),
                    Mouse("LBUTTONCLICK", snChildTopRight, r), kDelay};
        break;
    }
    case TargetCase::Dialog: {
        QDialog dialog(stage.main.get());
        dialog.resize(300, 200);
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const QPoint r(40, 50);
        stage.input.Click(dialog.frameGeometry().topLeft() + r);
        expected = {Mouse("MOUSEMOVE", snDialog, r), Mouse("LBUTTONCLICK", snDialog, r), kDelay};
        break;
    }
    case TargetCase::ToolDialog: {
        TGammaForm& gamma = stage.main->bottomPanel()->gammaForm();
        gamma.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gamma));
        const QPoint at(7, 9);
        stage.input.Click(gamma.mapToGlobal(at));
        expected = {Mouse("MOUSEMOVE", snGammaDialog, at), Mouse("LBUTTONCLICK", snGammaDialog, at),
                    kDelay};
        break;
    }
    case TargetCase::PopupCommand: {
        // A right click on the picture opens its pop-up menu; its Copy is reported.
        const QPoint at(30, 20);
        const QPoint p = stage.onPicture(0, {at.x(), at.y()});
        stage.input.Click(p, XInput::Button::Right);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup != nullptr);
        QAction* copy = popup->findChild<QAction*>(QStringLiteral("mnCopy"));
        QVERIFY(copy != nullptr);
        const QPoint item = stage.menuItem(popup, copy);
        stage.input.Click(item);
        const QPoint r = item - p;
        expected = {Mouse("MOUSEMOVE", snChildImage, at, " unscaled"),
                    Mouse("RBUTTONCLICK", snChildImage, at, " unscaled"),
                    Mouse("MOUSEMOVE", snRelative, r),
                    kDelay,
                    Mouse("LBUTTONCLICK", snRelative, r),
                    kDelay};
        break;
    }
    }
    QCOMPARE(ShowCommandTexts(stage.show(), from), ShowTexts(expected));
}

void TestShowRecording::recordedSessionPlaysToTheSameEnd() {
    Stage stage;
    QVERIFY(stage.input.Valid());
    const QString showPath = QDir(stage.home.path()).filePath(QStringLiteral("pictures/demo.shw"));
    auto clickOn = [&stage](const QWidget* widget) {
        stage.input.Click(widget->mapToGlobal(widget->rect().center()));
    };
    auto masterButton = [&stage](const char* name) {
        return stage.master().findChild<QToolButton*>(QString::fromLatin1(name));
    };

    // The Example Master by its key, and Record.
    stage.input.CtrlKey(XInput::Key::M);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.master()));
    clickOn(masterButton("btRecord"));
    QVERIFY(stage.recording().Recording());

    // File > Open through the tool bar's button.
    stage.seam.fileAnswers = {{true, {stage.picturePath}, 1}};
    clickOn(stage.toolButton(stage.c().tbOpen));
    QCOMPARE(stage.windows().size(), 1);
    // The white reference tool and a drag on the picture's white patch; Start corrects.
    clickOn(stage.c().btRefWhite);
    stage.input.Drag(stage.onPicture(0, {kWhitePatch.left() + 5, kWhitePatch.top() + 5}),
                     stage.onPicture(0, {kWhitePatch.right() - 5, kWhitePatch.bottom() - 5}));
    clickOn(stage.toolButton(stage.c().tbStart));
    QVERIFY(QTest::qWaitFor([&stage] { return stage.windows().size() == 2; }));
    // Image > Copy and Image > Paste through the menu bar.
    for (QAction* item : {stage.c().mnImageCopy, stage.c().mnImagePaste}) {
        // Paste is there once the clipboard says that it holds the copy.
        QTRY_VERIFY2(item->isEnabled(), qPrintable(item->objectName()));
        stage.input.Click(stage.menuBarItem(stage.c().mmnImage).center());
        QVERIFY(QTest::qWaitForWindowExposed(stage.c().mmnImage));
        stage.input.Click(stage.menuItem(stage.c().mmnImage, item));
    }
    QCOMPARE(stage.windows().size(), 3);
    // The pasted window dragged by its caption.
    const QPoint caption = stage.onTitleBar(2, QStyle::SC_TitleBarLabel);
    stage.input.Drag(caption, caption + QPoint(160, 70));
    // A colour added to the collection through the palette's pop-up menu and its dialog.
    const qsizetype colours = stage.main->collections()->panel().List().Count();
    stage.input.Click(stage.onWidget(stage.c().cmpPalette, stage.c().cmpPalette->rect().center()),
                      XInput::Button::Right);
    QVERIFY(QTest::qWaitForWindowExposed(stage.c().PopupMenuCollection));
    QTimer::singleShot(600, stage.main.get(), [clickOn] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            clickOn(dialog->findChild<QPushButton*>(QStringLiteral("btOk")));
    });
    stage.input.Click(stage.menuItem(stage.c().PopupMenuCollection, stage.c().mnAddCollection));
    QTRY_COMPARE(stage.main->collections()->panel().List().Count(), colours + 1);

    // Stop and save.
    clickOn(masterButton("btStop"));
    stage.seam.fileAnswers = {{true, {showPath}, 1}};
    clickOn(masterButton("btSaveAs"));
    QVERIFY(QFile::exists(showPath));
    const EndState recorded = EndStateOf(stage);
    QCOMPARE(recorded.pictures.size(), 3);
    QVERIFY(recorded.pictures[1] != recorded.pictures[0]); // Start corrected the picture
    const Lines commands = ShowCommandLines(stage.show());

    // A new start of the program opens the example and plays it from the master.
    stage.restart();
    stage.input.CtrlKey(XInput::Key::M);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.master()));
    stage.seam.fileAnswers = {{true, {showPath}, 1}};
    clickOn(masterButton("btOpen"));
    QCOMPARE(ShowCommandTexts(stage.show()), ShowTexts(commands));
    stage.seam.messageAnswers = {MessageAnswer::Yes}; // the window stays as it was recorded
    clickOn(masterButton("btPlay"));
    QVERIFY(QTest::qWaitFor([&stage] { return stage.master().isVisible(); }, kPlayTimeout));
    QVERIFY(!stage.main->shows()->Player().Playing());
    const EndState played = EndStateOf(stage);
    QCOMPARE(played.windows, recorded.windows);
    QVERIFY(played.pictures == recorded.pictures);
    QCOMPARE(played.config, recorded.config);
    QCOMPARE(played.palette, recorded.palette);
    QCOMPARE(played.gammas, recorded.gammas);
}

QTEST_MAIN(TestShowRecording)
#include "tst_show_recording.moc"
