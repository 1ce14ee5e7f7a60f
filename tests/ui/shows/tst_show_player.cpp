// Shows played on the real main window with the real X11 platform: each show is written here
// through the show model, played by the program's own player, and the end state is checked.
// Real input that a user makes while a show plays is made at the X server (XTEST).

#include "app/core/operations/operation_requests.h"
#include "app/core/shows/show_list.h"
#include "app/core/shows/show_playback.h"
#include "app/core/texts/text_positions.h"
#include "app/ui/image_window/image_view.h"
#include "app/ui/main_window/main_shows.h"
#include "app/ui/shows/note_window.h"
#include "app/ui/shows/play_show_dlg.h"
#include "app/ui/shows/show_player.h"
#include "app/ui/shows/target_geometry.h"
#include "engine/include/tintcore.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/shell_fixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace varnell;
using E = TShowMouseEvent;

namespace {

// Waits of the shows are a fiftieth of their recorded length here (Play All's pause of 5 s
// takes 100 ms).
constexpr char kTimeScale[] = "0.02";
constexpr int kPlayTimeout = 20000;

// The main window in English, without the Techniques dialog, and its show.
struct Stage : ShellFixture {
    Stage() {
        setSetting(QStringLiteral("DirSection/LanguageFileName"), QStringLiteral("English.ini"));
        main = start({}, {QSize(1500, 850), [](TfrmMDIVRParent& m) {
                              m.configSettings().ProgressDelay = 0;
                              m.localSettings().DisplayTips = false;
                              // The cursor crosses the window in a moment.
                              m.localSettings().ShowSpeed = kMaxShowSpeed;
                          }});
        main->activateWindow();
        active = QTest::qWaitForWindowActive(main.get());
        // The layout settles before the show's reference lengths are taken.
        QCoreApplication::processEvents();
        QObject::connect(player(), &TShowPlayer::playFinished,
                         [this](bool interrupted) { finished.append(interrupted); });
        newShow();
    }

    TShowPlayer* player() { return &main->shows()->Player(); }
    TShowList& show() { return main->shows()->Show(); }

    // An empty show in one language, recorded at the window's present layout.
    void newShow() {
        show().Clear();
        show().AddLanguage(QStringLiteral("English"));
        const LiveTargetGeometry geometry(*main->shows());
        show().Header.Version = ShowVersion;
        show().Header.RefWidth = geometry.ReferenceWidth();
        show().Header.RefHeight = geometry.ReferenceHeight();
    }

    int mouse(E event, TShowTarget target, int x = 0, int y = 0, int windowId = -1) {
        TShowCmdMouse command;
        command.Event = static_cast<uint8_t>(event);
        command.Target = target;
        command.X = x;
        command.Y = y;
        command.WindowId = windowId;
        // The recorder scales every position but those on a picture.
        command.ScaleX = command.ScaleY = target == snChildImage ? 0 : 1;
        return show().AddMouse(command);
    }
    // A move to the target and a click on it, as the recorder writes a click.
    void click(TShowTarget target, int x, int y) {
        mouse(E::MouseMove, target, x, y);
        mouse(E::LButtonClick, target, x, y);
    }

    // Plays the show as the play dialog does, answering the window-state question with Yes.
    bool play() {
        seam.messageAnswers.append(MessageAnswer::Yes);
        return player()->PlayShow(TShowStarter::Dialog);
    }
    bool played() {
        return QTest::qWaitFor([this] { return !player()->Playing(); }, kPlayTimeout);
    }

    TfrmMDIChild* child(int index) {
        const QList<QMdiSubWindow*> windows =
            main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        return index < windows.size() ? dynamic_cast<TfrmMDIChild*>(windows.at(index)) : nullptr;
    }

    // A photograph with a colour cast in the pictures folder, beside the show file.
    QString castPicture() {
        const QString path = QDir(home.path()).filePath(QStringLiteral("pictures/cast.bmp"));
        CastPicture()->SaveToFile(QFile::encodeName(path).toStdString(), nullptr, {});
        return path;
    }

    // Saves the show into the pictures folder and loads it again, as a show file is played.
    void saveAndLoad(const QString& name = QStringLiteral("show.shw")) {
        const QString path = QDir(home.path()).filePath(QStringLiteral("pictures/") + name);
        QVERIFY(show().SaveToFile(path));
        QVERIFY(show().LoadFromFile(path));
    }

    std::unique_ptr<TfrmMDIVRParent> main;
    QList<bool> finished;
    bool active = false;
};

// Sends a key to the main window as the platform delivers it.
void key(Stage& stage, Qt::Key code) {
    QTest::keyClick(stage.main->windowHandle(), code);
}

// The user's own click at a screen point, made at the X server.
void userClick(QPoint at) {
    Display* display = XOpenDisplay(nullptr);
    QVERIFY(display != nullptr);
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

QPoint centreOf(QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

} // namespace

class ShowPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
                 "the player moves the real cursor: run on an X server");
        qputenv("VARNELL_SHOW_TIME_SCALE", kTimeScale);
    }

    void clickOnWhiteReferenceSelectsItsTool() {
        Stage stage;
        QVERIFY(stage.active);
        stage.click(snRefWhite, 8, 9);
        const QPoint target = stage.main->controls().btRefWhite->mapToGlobal(QPoint(8, 9));
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        QCOMPARE(stage.main->ToolMode(), kToolRefWhite);
        QVERIFY(stage.main->controls().btRefWhite->isChecked());
        QCOMPARE(stage.finished, QList<bool>{false});
        QCOMPARE(QCursor::pos(), target);
        QCOMPARE(stage.main->windowTitle(), stage.main->baseCaption());
    }

    void dragMarksWhiteAndStartGivesTheEngineAnswer() {
        Stage stage;
        QVERIFY(stage.active);
        stage.show().AddOpenFile(stage.castPicture());
        stage.click(snRefWhite, 8, 9);
        const TIntRect white = CastScene::kWhite;
        stage.mouse(E::MouseMove, snChildImage, white.Left, white.Top, 0);
        stage.mouse(E::LButtonDown, snChildImage, white.Left, white.Top, 0);
        stage.mouse(E::MouseMove, snChildImage, white.Right - 1, white.Bottom - 1, 0);
        stage.mouse(E::LButtonUp, snChildImage, white.Right - 1, white.Bottom - 1, 0);
        stage.show().AddDelay(1000);
        stage.click(snStart, 10, 10);
        stage.saveAndLoad();
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        QCOMPARE(stage.finished, QList<bool>{false});

        TfrmMDIChild* source = stage.child(0);
        TfrmMDIChild* result = stage.child(1);
        QVERIFY(source != nullptr && result != nullptr);
        const TRefRegion* region = source->Regions().ActiveRegion();
        QVERIFY(region != nullptr);
        QCOMPARE(region->Kind, TRefKind::White);
        QCOMPARE(region->Rect.Left, white.Left);
        QCOMPARE(region->Rect.Top, white.Top);

        auto expected = test::BlankLike(source->Image());
        TRequestInputs in;
        in.Source = &source->Image();
        in.Result = expected.get();
        in.Regions = &source->Regions();
        in.AutoChecked = stage.main->controls().chbAuto->isChecked();
        in.Tone = 1.0;
        TCorrectionRequest request(TOperationCode::ImageCorrection, std::move(in));
        QCOMPARE(TNCDoImageOperation(0, &request.Params(), nullptr), TNC_OK);
        QVERIFY(SamePixels(result->Image(), *expected));
        QVERIFY(!SamePixels(source->Image(), *expected));
    }

    void menuBarItemAndItsDropDown() {
        Stage stage;
        QVERIFY(stage.active);
        // The Operation menu is hidden in the standard layout; its items are show targets.
        stage.main->controls().mmnOperation->menuAction()->setVisible(true);
        stage.click(snMenuOperation, 0, 0);
        stage.click(snMenuOperationLayerFilling, 0, 0);
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        QCOMPARE(stage.finished, QList<bool>{false});
        QVERIFY(stage.main->controls().operationItems[3]->isChecked());
        QVERIFY(!stage.main->controls().mmnOperation->isVisible());
    }

    void moveWindowDragsTheImageWindow() {
        Stage stage;
        QVERIFY(stage.active);
        stage.show().AddOpenFile(stage.castPicture());
        stage.mouse(E::MouseMove, snTopLeft, 300, 300);
        stage.show().AddDelay(10);
        stage.mouse(E::MoveWindow, snTopLeft, 420, 350);
        QPoint before;
        stage.player()->SetDelayFunction([&](int) { before = stage.child(0)->pos(); });
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        const QRect frame = stage.main->frameGeometry();
        QCOMPARE(QCursor::pos(), frame.topLeft() + QPoint(420, 350));
        QCOMPARE(stage.child(0)->pos(), before + QPoint(120, 50));
    }

    void noteIsShownBesideTheCursorForItsTime() {
        Stage stage;
        QVERIFY(stage.active);
        stage.mouse(E::MouseMove, snTopLeft, 200, 150);
        const QString text =
            QStringLiteral("A note long enough to wrap at the width of the note window");
        stage.show().InsertNote(text, 4000, stage.show().Count());
        struct Seen {
            int milliseconds = -1;
            bool visible = false;
            QString text;
            QRect geometry;
        } seen;
        stage.player()->SetDelayFunction([&](int milliseconds) {
            seen = {milliseconds, stage.player()->NoteWindow().isVisible(),
                    stage.player()->NoteWindow().text(), stage.player()->NoteWindow().geometry()};
        });
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        QCOMPARE(seen.milliseconds, ScaledWait(4000, stage.player()->TimeScale()));
        QVERIFY(seen.visible);
        QCOMPARE(seen.text, text);
        const QPoint cursor = stage.main->frameGeometry().topLeft() + QPoint(200, 150);
        QCOMPARE(seen.geometry.topLeft(), cursor + QPoint(TNoteWindow::kCursorOffset, 0));
        QVERIFY(seen.geometry.width() <= TNoteWindow::kMaxWidth);
        QVERIFY(seen.geometry.height() > QFontMetrics(QToolTip::font()).height());
        QVERIFY(!stage.player()->NoteWindow().isVisible());
    }

    void escapeAsksAndBreaksOrContinues_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("interrupted");
        QTest::newRow("Break") << int(QDialog::Rejected) << true;
        QTest::newRow("Continue") << int(QDialog::Accepted) << false;
    }
    void escapeAsksAndBreaksOrContinues() {
        QFETCH(int, answer);
        QFETCH(bool, interrupted);
        Stage stage;
        QVERIFY(stage.active);
        for (int i = 0; i < 4; ++i) {
            stage.mouse(E::MouseMove, snTopLeft, 100, 100);
            stage.mouse(E::MouseMove, snTopLeft, 700, 600);
        }
        stage.click(snRefBlack, 5, 5);
        stage.seam.modalAnswers.append([answer](QDialog&) { return answer; });
        QVERIFY(stage.play());
        QTest::qWait(50);
        QVERIFY(stage.player()->Playing());
        key(stage, Qt::Key_Escape);
        QTRY_COMPARE(stage.seam.modalDialogs, QStringList{QStringLiteral("BreakExampleForm")});
        QVERIFY(stage.played());
        QCOMPARE(stage.finished, QList<bool>{interrupted});
        QCOMPARE(stage.main->ToolMode() == kToolRefBlack, !interrupted);
    }

    void speedKeysStayWithinTheirLimits_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("after");
        QTest::newRow("up") << 7 << int(Qt::Key_PageUp) << 8;
        QTest::newRow("up at 20") << kMaxShowSpeed << int(Qt::Key_PageUp) << kMaxShowSpeed;
        QTest::newRow("down") << 7 << int(Qt::Key_PageDown) << 6;
        QTest::newRow("down at 1") << kMinShowSpeed << int(Qt::Key_PageDown) << kMinShowSpeed;
        QTest::newRow("other key") << 7 << int(Qt::Key_A) << 7;
    }
    void speedKeysStayWithinTheirLimits() {
        QFETCH(int, speed);
        QFETCH(int, key);
        QFETCH(int, after);
        Stage stage;
        QVERIFY(stage.active);
        stage.main->localSettings().ShowSpeed = speed;
        stage.show().AddDelay(200);
        stage.show().AddDelay(200);
        QVERIFY(stage.play());
        ::key(stage, Qt::Key(key));
        QCOMPARE(stage.main->localSettings().ShowSpeed, after);
        QVERIFY(stage.player()->Playing());
        QVERIFY(stage.played());
        QCOMPARE(stage.finished, QList<bool>{false});
    }

    void playAllCyclesUntilEscape() {
        Stage stage;
        QVERIFY(stage.active);
        QStringList files;
        for (int i = 1; i <= 3; ++i) {
            stage.newShow();
            stage.mouse(E::MouseMove, snTopLeft, 100 * i, 100);
            stage.mouse(E::MouseMove, snTopLeft, 100 * i, 300);
            const QString name = QStringLiteral("show%1.shw").arg(i);
            stage.saveAndLoad(name);
            files << stage.show().FileName();
        }
        TPlayShowDlg& dialog = stage.player()->PlayDialog();
        dialog.SetFiles(files);
        QCOMPARE(dialog.lstFileNames->count(), 3);
        dialog.chbPlayCyclically->setChecked(true);
        QStringList played;
        QObject::connect(stage.player(), &TShowPlayer::playingChanged, [&](bool playing) {
            if (playing)
                played << QFileInfo(stage.show().FileName()).fileName();
        });
        for (int i = 0; i < 5; ++i)
            stage.seam.messageAnswers.append(MessageAnswer::Yes);
        dialog.btPlayAll->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(QTest::qWaitFor([&] { return played.size() >= 5; }, kPlayTimeout));
        stage.seam.modalAnswers.append([](QDialog&) { return int(QDialog::Rejected); });
        key(stage, Qt::Key_Escape);
        QTRY_VERIFY(dialog.isVisible());
        QVERIFY(!stage.player()->Playing());
        QCOMPARE(played.mid(0, 5),
                 (QStringList{"show1.shw", "show2.shw", "show3.shw", "show1.shw", "show2.shw"}));
        QCOMPARE(stage.finished.last(), true);
        QTest::qWait(300);
        QVERIFY(!stage.player()->Playing());
    }

    void missingAndUnreadableExamples() {
        Stage stage;
        QVERIFY(stage.active);
        QDir(stage.folder()).mkpath(QStringLiteral("Images"));
        QVERIFY(!stage.player()->PlayExampleFile(QStringLiteral("Example5")));
        QFile broken(QDir(stage.folder()).filePath(QStringLiteral("Images/Example6.shw")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a show at all");
        broken.close();
        QVERIFY(!stage.player()->PlayExampleFile(QStringLiteral("Example6")));
        QVERIFY(!stage.player()->Playing());
        const QStringList warnings = stage.seam.messageTexts(MessageKind::Warning);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(QStringLiteral("Example5.shw")));
        QVERIFY(warnings.first().contains(QStringLiteral("Images")));
        const QString unreadable =
            FormatText(stage.common(CommonText::ExampleCannotBeLoaded), {broken.fileName()});
        QVERIFY(stage.seam.messageTexts(MessageKind::Error).contains(unreadable));
    }

    void techniquesYesPlaysItsExample() {
        Stage stage;
        QVERIFY(stage.active);
        QDir(stage.folder()).mkpath(QStringLiteral("Images"));
        stage.click(snRefGray, 6, 6);
        QVERIFY(stage.show().SaveToFile(ExampleFilePath(stage.folder(), ExampleName(4))));
        stage.show().Clear();
        stage.seam.messageAnswers.append(MessageAnswer::Yes);
        emit stage.main->examplePlayRequested(4);
        QVERIFY(stage.player()->Playing());
        QVERIFY(stage.played());
        QCOMPARE(stage.main->ToolMode(), kToolRefGray);
        // Started by the main window itself: the end is announced.
        QVERIFY(stage.seam.messageTexts(MessageKind::Information)
                    .contains(stage.common(CommonText::ExampleFinished)));
    }

    void controlIsFoundAfterTheBottomPanelMoved() {
        Stage stage;
        QVERIFY(stage.active);
        QToolButton* white = stage.main->controls().btRefWhite;
        const int index = stage.mouse(E::LButtonClick, snRefWhite, 8, 9);
        QCOMPARE(stage.player()->GetTargetScreenPos(index), white->mapToGlobal(QPoint(8, 9)));
        const QPoint before = white->mapToGlobal(QPoint(0, 0));
        stage.main->resize(stage.main->width(), stage.main->height() - 150);
        QTRY_VERIFY(white->mapToGlobal(QPoint(0, 0)) != before);
        QCOMPARE(stage.player()->GetTargetScreenPos(index), white->mapToGlobal(QPoint(8, 9)));
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        QCOMPARE(stage.main->ToolMode(), kToolRefWhite);
    }

    void targetThatIsGoneEndsWithAMessage() {
        Stage stage;
        QVERIFY(stage.active);
        stage.click(snChildImage, 5, 5); // no image window 0 is open
        stage.click(snRefWhite, 8, 9);
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        QCOMPARE(stage.finished, QList<bool>{true});
        QCOMPARE(stage.main->ToolMode(), kToolNone);
        const QStringList errors = stage.seam.messageTexts(MessageKind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(QStringLiteral("1 MOUSEMOVE snChildImage")));
    }

    void usersClickDuringPlaybackIsSwallowed() {
        Stage stage;
        QVERIFY(stage.active);
        QToolButton* white = stage.main->controls().btRefWhite;
        stage.show().AddDelay(5000);
        stage.show().AddDelay(5000);
        QVERIFY(stage.play());
        userClick(centreOf(white));
        QVERIFY(stage.played());
        QCOMPARE(stage.main->ToolMode(), kToolNone);
        // The same click after the show reaches the button.
        userClick(centreOf(white));
        QTRY_COMPARE(stage.main->ToolMode(), kToolRefWhite);
    }
};

QTEST_MAIN(ShowPlayerTest)
#include "tst_show_player.moc"
