// Shows played on the real main window with the real X11 platform: each show is written here
// through the show model, played by the program's own player, and the end state is checked.
// Real input that a user makes while a show plays is made at the X server (XTEST).

#include "app/core/collections/palette_list.h"
#include "app/core/operations/operation_requests.h"
#include "app/core/shows/show_list.h"
#include "app/core/shows/show_playback.h"
#include "app/core/texts/text_positions.h"
#include "app/ui/collections/collection_commands.h"
#include "app/ui/collections/palette_panel.h"
#include "app/ui/image_window/image_view.h"
#include "app/ui/main_window/main_shows.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/shows/note_window.h"
#include "app/ui/shows/play_show_dlg.h"
#include "app/ui/shows/select_language_form.h"
#include "app/ui/shows/show_player.h"
#include "app/ui/shows/target_geometry.h"
#include "engine/include/tintcore.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/shell_fixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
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
// In milliseconds. The waits end as soon as their condition holds, so only a show that hangs costs
// the full 20 s.
constexpr int kPlayTimeout = 20000;

// The main window in English, without the Techniques dialog, and its show.
struct Stage : ShellFixture {
    // beforeStartUp changes the new window before its start-up actions run.
    explicit Stage(const std::function<void(TfrmMDIVRParent&)>& beforeStartUp = {}) {
        // Set before start() builds the window: the tests compare English texts such as the
        // caption " - example Untitled".
        setSetting(QStringLiteral("DirSection/LanguageFileName"), QStringLiteral("English.ini"));
        main = start({}, {QSize(1500, 850), [&](TfrmMDIVRParent& m) {
                              m.configSettings().ProgressDelay = 0;
                              m.localSettings().DisplayTips = false;
                              // The cursor crosses the window in a moment.
                              m.localSettings().ShowSpeed = kMaxShowSpeed;
                              // Called last, so a test can override the defaults set above;
                              // techniquesYesAtStartUpPlaysItsExample turns DisplayTips on again
                              // this way. An empty function tests as false and is skipped.
                              if (beforeStartUp)
                                  beforeStartUp(m);
                          }});
        main->activateWindow();
        // Only stored here, because a QVERIFY in a constructor could not end the test. Each test
        // therefore checks active before it does anything else.
        active = QTest::qWaitForWindowActive(main.get());
        // The layout settles before the show's reference lengths are taken.
        QCoreApplication::processEvents();
        // Connected after start() has returned, so the end of a show that already finished during
        // start-up is not in the list.
        QObject::connect(player(), &TShowPlayer::playFinished,
                         [this](bool interrupted) { finished.append(interrupted); });
        if (!player()->Playing()) // a show the start-up began plays on
            newShow();
    }

    // Player and show both belong to the main window, so these two are usable only while main is
    // set.
    TShowPlayer* player() { return &main->shows()->Player(); }
    TShowList& show() { return main->shows()->Show(); }

    // An empty show in one language, recorded at the window's present layout.
    void newShow() {
        // Cleared first, so that one Stage can write several shows in turn, as
        // playAllCyclesUntilEscape does. The reference lengths are those of the live window; as
        // long as the layout stays the same, a recorded point such as (420, 350) can be compared
        // directly with the cursor position.
        show().Clear();
        show().AddLanguage(QStringLiteral("English"));
        const LiveTargetGeometry geometry(*main->shows());
        show().Header.Version = ShowVersion;
        show().Header.RefWidth = geometry.ReferenceWidth();
        show().Header.RefHeight = geometry.ReferenceHeight();
    }

    // Returns the command's index in the show, which GetTargetScreenPos takes. For a picture
    // target windowId says which image window is meant, 0 being the one that child(0) returns;
    // other targets leave it at -1.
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
        // Two commands are added, so a click that opens a show occupies the indexes 0 and 1.
        mouse(E::MouseMove, target, x, y);
        mouse(E::LButtonClick, target, x, y);
    }

    // Plays the show as the play dialog does, answering the window-state question with Yes.
    bool play() {
        // The answer has to be queued before the call, because the question is asked inside
        // PlayShow. The result only says whether the show started; it then plays on in the event
        // loop, and the caller waits for its end with played().
        seam.messageAnswers.append(MessageAnswer::Yes);
        return player()->PlayShow(TShowStarter::Dialog);
    }
    bool played() {
        // Runs the event loop, which the show needs to advance. It returns true at once if nothing
        // is playing, also when a show never started, and false when the time runs out.
        return QTest::qWaitFor([this] { return !player()->Playing(); }, kPlayTimeout);
    }

    TfrmMDIChild* child(int index) {
        // Creation order keeps an index on the same window whatever is activated later: the opened
        // picture stays 0 and the result of its correction 1.
        const QList<QMdiSubWindow*> windows =
            main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        // An index past the end and a subwindow of another class both give nullptr, so callers can
        // test for a window that was not made.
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
        // A failed QVERIFY returns from this helper only; the test is marked as failed but its
        // next lines still run. Loading goes into the same list, so what is played afterwards has
        // passed through the file format, and FileName() names the file.
        QVERIFY(show().SaveToFile(path));
        QVERIFY(show().LoadFromFile(path));
    }

    // A member of the derived struct, so the window is destroyed before the ShellFixture base.
    std::unique_ptr<TfrmMDIVRParent> main;
    // One entry for each playFinished, in order: true if the show was broken off, false if it ran
    // to its end. An empty list means that the signal never came, which the Ctrl+Break test relies
    // on.
    QList<bool> finished;
    bool active = false;
};

// Sends a key to the main window as the platform delivers it.
void key(Stage& stage, Qt::Key code) {
    // The key goes to the native window's QWindow and not to a widget, so Qt itself dispatches it
    // and the filters and shortcuts on the way see it.
    QTest::keyClick(stage.main->windowHandle(), code);
}

// The user's own click at a screen point, made at the X server.
void userClick(QPoint at) {
    // A connection of its own to the server named by DISPLAY. The events come back to the
    // application through its normal X11 queue, like those of a real mouse.
    Display* display = XOpenDisplay(nullptr);
    QVERIFY(display != nullptr);
    // Screen -1 stands for the screen the pointer is on. The button events carry no position, so
    // the pointer must be moved before the press.
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    // Waits until the server has handled the requests. The application has not seen the click yet
    // at this point: it arrives when the caller next runs the event loop, through played() or a
    // QTRY macro.
    XSync(display, False);
    XCloseDisplay(display);
}

QPoint centreOf(QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

} // namespace

// Each test builds its own Stage, with a new window, settings and show, so the tests do not depend
// on their order. The usual course is to write a show, start it with play(), wait with played()
// and then compare the end state. A slot ending in _data supplies the rows for the test of the
// same name.
class ShowPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A failure in initTestCase makes Qt Test skip all the other tests, so nothing runs on a
        // platform without the real cursor.
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
                 "the player moves the real cursor: run on an X server");
        // Set before the first Stage exists, so every player made in this process finds it.
        qputenv("VARNELL_SHOW_TIME_SCALE", kTimeScale);
    }

    void clickOnWhiteReferenceSelectsItsTool() {
        Stage stage;
        QVERIFY(stage.active);
        stage.click(snRefWhite, 8, 9);
        const QPoint target = stage.main->controls().btRefWhite->mapToGlobal(QPoint(8, 9));
        QVERIFY(stage.play());
        // Checked while the show is still playing, since play() returns after the start. The show
        // was never saved, hence "Untitled".
        QCOMPARE(stage.main->windowTitle(),
                 stage.main->baseCaption() + QStringLiteral(" - example Untitled"));
        QVERIFY(stage.played());
        QCOMPARE(stage.main->ToolMode(), kToolRefWhite);
        QVERIFY(stage.main->controls().btRefWhite->isChecked());
        // Compares the whole list: exactly one end was reported, and it was not an interruption.
        QCOMPARE(stage.finished, QList<bool>{false});
        // The player moves the real cursor and leaves it where the last command put it.
        QCOMPARE(QCursor::pos(), target);
        QCOMPARE(stage.main->windowTitle(), stage.main->baseCaption());
    }

    void dragMarksWhiteAndStartGivesTheEngineAnswer() {
        Stage stage;
        QVERIFY(stage.active);
        stage.show().AddOpenFile(stage.castPicture());
        stage.click(snRefWhite, 8, 9);
        const TIntRect white = CastScene::kWhite;
        // Positions on a picture are pixels of the picture and are not scaled, so the marked
        // region can be compared with kWhite itself.
        stage.mouse(E::MouseMove, snChildImage, white.Left, white.Top, 0);
        stage.mouse(E::LButtonDown, snChildImage, white.Left, white.Top, 0);
        // Right and Bottom lie just outside the rectangle, so the drag ends on the last pixel
        // inside it. With Left 10 and Right 20, the drag would run from 10 to 19.
        stage.mouse(E::MouseMove, snChildImage, white.Right - 1, white.Bottom - 1, 0);
        stage.mouse(E::LButtonUp, snChildImage, white.Right - 1, white.Bottom - 1, 0);
        // At the time scale of 0.02 this is a wait of 20 ms between the drag and Start.
        stage.show().AddDelay(1000);
        stage.click(snStart, 10, 10);
        stage.saveAndLoad();
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        QCOMPARE(stage.finished, QList<bool>{false});

        // The show's open command made window 0, and Start put its result into window 1.
        TfrmMDIChild* source = stage.child(0);
        TfrmMDIChild* result = stage.child(1);
        QVERIFY(source != nullptr && result != nullptr);
        const TRefRegion* region = source->Regions().ActiveRegion();
        QVERIFY(region != nullptr);
        QCOMPARE(region->Kind, TRefKind::White);
        QCOMPARE(region->Rect.Left, white.Left);
        QCOMPARE(region->Rect.Top, white.Top);

        // The expected picture comes from calling the engine directly with the inputs the window
        // should have used: the same source, the regions the drag left and the present state of
        // the Auto box.
        auto expected = test::BlankLike(source->Image());
        TRequestInputs in;
        // The request inputs hold plain pointers, so the source window and expected must stay
        // alive until the engine call has returned.
        in.Source = &source->Image();
        in.Result = expected.get();
        in.Regions = &source->Regions();
        in.AutoChecked = stage.main->controls().chbAuto->isChecked();
        in.Tone = 1.0;
        TCorrectionRequest request(TOperationCode::ImageCorrection, std::move(in));
        QCOMPARE(TNCDoImageOperation(0, &request.Params(), nullptr), TNC_OK);
        QVERIFY(SamePixels(result->Image(), *expected));
        // Guards the check above: had the correction changed nothing, equal pictures would prove
        // little.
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
        // The item at index 3 is the one that the second click, on snMenuOperationLayerFilling,
        // has to check.
        QVERIFY(stage.main->controls().operationItems[3]->isChecked());
        // The drop-down must also have closed again after the click on its item.
        QVERIFY(!stage.main->controls().mmnOperation->isVisible());
    }

    void moveWindowDragsTheImageWindow() {
        Stage stage;
        QVERIFY(stage.active);
        stage.show().AddOpenFile(stage.castPicture());
        // The drag starts here and ends at (420, 350). The window has to follow by the difference,
        // (120, 50), wherever it stood before.
        stage.mouse(E::MouseMove, snTopLeft, 300, 300);
        stage.show().AddDelay(10);
        stage.mouse(E::MoveWindow, snTopLeft, 420, 350);
        QPoint before;
        // The image window exists only once the show has opened the file, so its old place cannot
        // be read before play(). The delay command stands between the opening and the drag, and
        // its wait is the moment to read it.
        stage.player()->SetDelayFunction([&](int) { before = stage.child(0)->pos(); });
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        const QRect frame = stage.main->frameGeometry();
        // snTopLeft positions count from the top left corner of the main window's frame, title bar
        // included, not from its client area.
        QCOMPARE(QCursor::pos(), frame.topLeft() + QPoint(420, 350));
        QCOMPARE(stage.child(0)->pos(), before + QPoint(120, 50));
    }

    void noteIsShownBesideTheCursorForItsTime() {
        Stage stage;
        QVERIFY(stage.active);
        stage.mouse(E::MouseMove, snTopLeft, 200, 150);
        const QString text =
            QStringLiteral("A note long enough to wrap at the width of the note window");
        // Inserting at Count() appends the note behind the move, so the cursor is already in place
        // when the note appears.
        stage.show().InsertNote(text, 4000, stage.show().Count());
        struct Seen {
            // Stays -1 if the player never waited, which the first comparison after the show would
            // reveal.
            int milliseconds = -1;
            bool visible = false;
            QString text;
            QRect geometry;
        } seen;
        // The state is taken during the note's wait, because the note window is hidden again by
        // the time played() returns.
        stage.player()->SetDelayFunction([&](int milliseconds) {
            seen = {milliseconds, stage.player()->NoteWindow().isVisible(),
                    stage.player()->NoteWindow().text(), stage.player()->NoteWindow().geometry()};
        });
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        // With the scale of 0.02 the 4000 ms of the note come to about 80 ms.
        QCOMPARE(seen.milliseconds, ScaledWait(4000, stage.player()->TimeScale()));
        QVERIFY(seen.visible);
        QCOMPARE(seen.text, text);
        const QPoint cursor = stage.main->frameGeometry().topLeft() + QPoint(200, 150);
        QCOMPARE(seen.geometry.topLeft(), cursor + QPoint(TNoteWindow::kCursorOffset, 0));
        QVERIFY(seen.geometry.width() <= TNoteWindow::kMaxWidth);
        // Higher than one line of the tool tip font, so the text was wrapped and not cut off at
        // the maximum width.
        QVERIFY(seen.geometry.height() > QFontMetrics(QToolTip::font()).height());
        QVERIFY(!stage.player()->NoteWindow().isVisible());
    }

    void snapshotIsRestoredBeforeTheShow() {
        Stage stage;
        QVERIFY(stage.active);
        const MainControls& c = stage.main->controls();
        TPalettePanel& palette = stage.main->collections()->panel();
        const QStringList gammas = {QStringLiteral("1.10"), QStringLiteral("2.50")};
        // The state when the show was recorded.
        c.rbtBrightness->setChecked(true);
        c.chbAuto->setChecked(false);
        // Taking a null list leaves the palette empty, so "sky" becomes its only entry and the
        // count of 1 at the end is exact.
        palette.TakeList(nullptr);
        palette.Add(TPaletteList::NewEntry(0x00336699, QStringLiteral("sky")));
        stage.main->bottomPanel()->SetGammaTexts(gammas);
        // The buffer writes straight into the show's StateSnapshot; it is closed before the show
        // is played.
        QBuffer snapshot(&stage.show().StateSnapshot);
        QVERIFY(snapshot.open(QIODevice::WriteOnly));
        stage.main->shows()->WriteStateSnapshot(snapshot);
        snapshot.close();
        stage.show().AddDelay(10);
        // The user works on with other settings.
        c.rbtColor->setChecked(true);
        // Every setting put into the snapshot is now changed, so a part that is not restored fails
        // its own check below.
        c.chbAuto->setChecked(true);
        palette.TakeList(nullptr);
        stage.main->bottomPanel()->SetGammaTexts({QStringLiteral("1.40")});
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        QVERIFY(c.rbtBrightness->isChecked());
        // The button and the stored setting are checked separately, since a restored button alone
        // would not show that the configuration followed.
        QCOMPARE(stage.main->configSettings().ColorMode, 2);
        QVERIFY(!c.chbAuto->isChecked());
        QVERIFY(!stage.main->configSettings().AutoCorrection);
        QCOMPARE(palette.List().Count(), 1);
        QCOMPARE(palette.List().Items(0)->Comment, QStringLiteral("sky"));
        QCOMPARE(stage.main->bottomPanel()->GammaTexts(), gammas);
    }

    void languageAndWindowStateAreAskedFirst_data() {
        QTest::addColumn<int>("languageAnswer");
        QTest::addColumn<bool>("windowAnswer");
        QTest::addColumn<bool>("started");
        QTest::newRow("second language") << int(QDialog::Accepted) << true << true;
        // The window answer of this row is never used: after a cancelled language dialog no
        // message may appear.
        QTest::newRow("language cancelled") << int(QDialog::Rejected) << true << false;
        QTest::newRow("window state declined") << int(QDialog::Accepted) << false << false;
    }
    void languageAndWindowStateAreAskedFirst() {
        QFETCH(int, languageAnswer);
        QFETCH(bool, windowAnswer);
        QFETCH(bool, started);
        Stage stage;
        QVERIFY(stage.active);
        stage.show().InsertNote(QStringLiteral("first"), 100, 0);
        stage.show().AddLanguage(QStringLiteral("Deutsch"));
        // The note text goes to the language just added. The current language is then set back to
        // the first, so "zweite" can be shown only if the choice in the dialog takes effect.
        stage.show().SetNote(stage.show().Items(0), 100, QStringLiteral("zweite"));
        stage.show().SetCurrentLanguage(0);
        // Remains a null string if no wait is ever run, which is what the rows that do not start
        // expect.
        QString shown;
        stage.player()->SetDelayFunction([&](int) { shown = stage.player()->NoteWindow().text(); });
        stage.seam.modalAnswers.append([languageAnswer](QDialog& dialog) {
            auto& choice = dynamic_cast<TSelectLanguageForm&>(dialog);
            // An unexpected preselection is turned into a cancel, so the accepted rows then fail
            // at the comparisons that follow.
            if (choice.lstLanguages->currentRow() != 0)
                return int(QDialog::Rejected); // the current language is offered first
            choice.lstLanguages->setCurrentRow(1);
            return languageAnswer;
        });
        stage.seam.messageAnswers.append(windowAnswer ? MessageAnswer::Yes : MessageAnswer::No);
        QCOMPARE(stage.player()->PlayShow(TShowStarter::Dialog), started);
        // The language comes first and the window state second, so one message is expected exactly
        // when the language was accepted.
        QCOMPARE(stage.seam.messages.size(), languageAnswer == QDialog::Accepted ? 1 : 0);
        QVERIFY(stage.played());
        QCOMPARE(shown, started ? QStringLiteral("zweite") : QString());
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
        // Eight moves across the window keep the show busy long enough for the key to arrive while
        // it plays.
        for (int i = 0; i < 4; ++i) {
            stage.mouse(E::MouseMove, snTopLeft, 100, 100);
            stage.mouse(E::MouseMove, snTopLeft, 700, 600);
        }
        // Marks the end of the show: the black reference tool is selected only if the commands
        // after the question were run too.
        stage.click(snRefBlack, 5, 5);
        stage.seam.modalAnswers.append([answer](QDialog&) { return answer; });
        QVERIFY(stage.play());
        QTest::qWait(50);
        // Makes sure the show has not ended already; the key would then test nothing.
        QVERIFY(stage.player()->Playing());
        key(stage, Qt::Key_Escape);
        QTRY_COMPARE(stage.seam.modalDialogs, QStringList{QStringLiteral("BreakExampleForm")});
        QVERIFY(stage.played());
        QCOMPARE(stage.finished, QList<bool>{interrupted});
        // Compares two truth values: the tool is selected after Continue and not selected after
        // Break.
        QCOMPARE(stage.main->ToolMode() == kToolRefBlack, !interrupted);
    }

    void ctrlBreakHandsTheShowOverAtTheCommandLastRun() {
        Stage stage;
        QVERIFY(stage.active);
        stage.mouse(E::MouseMove, snTopLeft, 100, 100);
        stage.show().AddDelay(100);
        // With the move and the delay before them these make ten commands, indexes 0 to 9, which
        // leaves room to break off well before the end.
        for (int i = 0; i < 4; ++i) {
            stage.mouse(E::MouseMove, snTopLeft, 1000, 600);
            stage.mouse(E::MouseMove, snTopLeft, 100, 100);
        }
        QList<int> broken;
        QObject::connect(stage.player(), &TShowPlayer::playBroken,
                         [&](int index) { broken.append(index); });
        QVERIFY(stage.play());
        QVERIFY(QTest::qWaitFor([&] { return stage.player()->PlayIndex() > 2; }, kPlayTimeout));
        // The Break key reaches Qt as Key_Pause with the Control modifier.
        QTest::keyClick(stage.main->windowHandle(), Qt::Key_Pause, Qt::ControlModifier);
        QVERIFY(stage.played());
        QCOMPARE(broken.size(), 1);
        // PlayIndex() is already one ahead of the command last run: if it stands at 4, playBroken
        // must have reported 3.
        QCOMPARE(broken.first(), stage.player()->PlayIndex() - 1);
        // The wait above ended with the index past 2, so command 2 at least has run. The upper
        // limit of 9 proves that the show did not reach its last command.
        QVERIFY(broken.first() >= 2 && broken.first() < stage.show().Count() - 1);
        // A show handed over this way reports playBroken in place of playFinished, and it asks no
        // question as Escape does.
        QVERIFY(stage.finished.isEmpty());
        QCOMPARE(stage.main->windowTitle(), stage.main->baseCaption());
        QVERIFY(stage.seam.modalDialogs.isEmpty());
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
        // This variable hides the helper function of the same name, which is why the call below is
        // written ::key.
        QFETCH(int, key);
        QFETCH(int, after);
        Stage stage;
        QVERIFY(stage.active);
        // Set after the Stage is built, because its constructor sets the speed to the maximum.
        stage.main->localSettings().ShowSpeed = speed;
        stage.show().AddDelay(200);
        stage.show().AddDelay(200);
        QVERIFY(stage.play());
        ::key(stage, Qt::Key(key));
        QCOMPARE(stage.main->localSettings().ShowSpeed, after);
        // A speed key, or a key without a meaning here, must not stop the show.
        QVERIFY(stage.player()->Playing());
        QVERIFY(stage.played());
        QCOMPARE(stage.finished, QList<bool>{false});
    }

    void playAllCyclesUntilEscape() {
        Stage stage;
        QVERIFY(stage.active);
        QStringList files;
        for (int i = 1; i <= 3; ++i) {
            // Starts each file from an empty show, otherwise show2 would also hold the moves of
            // show1.
            stage.newShow();
            stage.mouse(E::MouseMove, snTopLeft, 100 * i, 100);
            stage.mouse(E::MouseMove, snTopLeft, 100 * i, 300);
            if (i == 1)
                std::ranges::copy(std::string_view("Brightness"),
                                  stage.show().Header.Title.begin());
            const QString name = QStringLiteral("show%1.shw").arg(i);
            stage.saveAndLoad(name);
            files << stage.show().FileName();
            if (i == 2) {
                // A file of the selection that is no show is left out of the list.
                QFile broken(QDir(stage.folder()).filePath(QStringLiteral("pictures/broken.shw")));
                QVERIFY(broken.open(QIODevice::WriteOnly));
                broken.write("KQSHO");
                // Placed between show2 and show3, so the list has to close the gap: four files are
                // offered, three are listed and show3 is at row 2.
                files << broken.fileName();
            }
        }
        TPlayShowDlg& dialog = stage.player()->PlayDialog();
        stage.seam.fileAnswers.append({true, files, 1});
        dialog.btLoadShow->click();
        QCOMPARE(stage.seam.fileRequests.last().folder,
                 QDir(stage.folder()).filePath(QStringLiteral("Images")));
        QCOMPARE(dialog.lstFileNames->count(), 3);
        // Only the first show has a title, so it is listed as title and file name, the others by
        // file name alone.
        QCOMPARE(dialog.lstFileNames->item(0)->text(), QStringLiteral("Brightness - show1.shw"));
        QCOMPARE(dialog.lstFileNames->item(2)->text(), QStringLiteral("show3.shw"));
        QCOMPARE(dialog.lstFileNames->currentRow(), 0);
        dialog.chbPlayCyclically->setChecked(true);
        QStringList played;
        // Notes the file at the start of each show, which gives the order in which they were
        // really played.
        QObject::connect(stage.player(), &TShowPlayer::playingChanged, [&](bool playing) {
            if (playing)
                played << QFileInfo(stage.show().FileName()).fileName();
        });
        for (int i = 0; i < 5; ++i)
            stage.seam.messageAnswers.append(MessageAnswer::Yes);
        dialog.btPlayAll->click();
        QVERIFY(!dialog.isVisible());
        // With three files, the fourth start is possible only if the list began again from the
        // top.
        QVERIFY(QTest::qWaitFor([&] { return played.size() >= 5; }, kPlayTimeout));
        // Queued only now, when the question after Escape is about to come; Rejected stands for
        // Break.
        stage.seam.modalAnswers.append([](QDialog&) { return int(QDialog::Rejected); });
        key(stage, Qt::Key_Escape);
        QTRY_VERIFY(dialog.isVisible());
        QVERIFY(!stage.player()->Playing());
        // Only the first five are compared, so another start before Escape takes effect does no
        // harm.
        QCOMPARE(played.mid(0, 5),
                 (QStringList{"show1.shw", "show2.shw", "show3.shw", "show1.shw", "show2.shw"}));
        QCOMPARE(stage.finished.last(), true);
        // Three times the scaled pause of 100 ms between two shows, so a next show that was still
        // pending would have started by now.
        QTest::qWait(300);
        QVERIFY(!stage.player()->Playing());
    }

    void missingAndUnreadableExamples() {
        Stage stage;
        QVERIFY(stage.active);
        // The folder exists, so the first failure is due to the missing file alone.
        QDir(stage.folder()).mkpath(QStringLiteral("Images"));
        QVERIFY(!stage.player()->PlayExampleFile(QStringLiteral("Example5")));
        QFile broken(QDir(stage.folder()).filePath(QStringLiteral("Images/Example6.shw")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a show at all");
        // Closed before the example is played, so that its bytes are in the file and not still in
        // the buffer.
        broken.close();
        QVERIFY(!stage.player()->PlayExampleFile(QStringLiteral("Example6")));
        QVERIFY(!stage.player()->Playing());
        const QStringList warnings = stage.seam.messageTexts(MessageKind::Warning);
        // The two failures are told apart by kind: a missing file gives a warning with its name
        // and folder, an unreadable one an error. One warning for two attempts is therefore right.
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(QStringLiteral("Example5.shw")));
        QVERIFY(warnings.first().contains(QStringLiteral("Images")));
        const QString unreadable =
            FormatText(stage.common(CommonText::ExampleCannotBeLoaded), {broken.fileName()});
        QVERIFY(stage.seam.messageTexts(MessageKind::Error).contains(unreadable));
    }

    void techniquesYesAtStartUpPlaysItsExample() {
        // The Techniques dialog shows technique 5 and moves on to 6; Yes plays Example5.
        Stage stage([](TfrmMDIVRParent& m) {
            m.localSettings().DisplayTips = true;
            m.localSettings().TipNumber = 5;
            // The window's own show serves as scratch space for writing the example file. It is
            // cleared again below, so what plays later must have come from the file.
            TShowList& example = m.shows()->Show();
            example.AddLanguage(QStringLiteral("English"));
            TShowCmdMouse click;
            click.Event = static_cast<uint8_t>(E::LButtonClick);
            click.Target = snRefGray;
            click.X = click.Y = 6;
            example.AddMouse(click);
            // Built with the program's own path functions, so the file lies where the start-up
            // will look for it.
            const QString path = ExampleFilePath(m.shows()->ProgramFolder(), ExampleName(5));
            QDir().mkpath(QFileInfo(path).path());
            example.SaveToFile(path);
            example.Clear();
            // This function runs while the Stage is still being constructed, so it reaches the
            // seam through the window it is given. The answers must be queued here because
            // start-up asks before the constructor ends.
            auto& seam = dynamic_cast<ScriptedDialogSeam&>(m.shows()->Seam());
            seam.modalAnswers.append([](QDialog&) { return int(QDialog::Accepted); });
            seam.messageAnswers.append(MessageAnswer::Yes); // the window-state question
        });
        QVERIFY(stage.active);
        QCOMPARE(stage.seam.modalDialogs, QStringList{QStringLiteral("TipBox")});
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
        // The position is worked out from the button's present place, so the point (8, 9) inside
        // it must come out exactly.
        QCOMPARE(stage.player()->GetTargetScreenPos(index), white->mapToGlobal(QPoint(8, 9)));
        const QPoint before = white->mapToGlobal(QPoint(0, 0));
        stage.main->resize(stage.main->width(), stage.main->height() - 150);
        // The new layout may arrive only with later events. Without this wait the next comparison
        // could be made against the old position and prove nothing.
        QTRY_VERIFY(white->mapToGlobal(QPoint(0, 0)) != before);
        QCOMPARE(stage.player()->GetTargetScreenPos(index), white->mapToGlobal(QPoint(8, 9)));
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        QCOMPARE(stage.main->ToolMode(), kToolRefWhite);
    }

    void showThatCannotGoOnEndsWithAMessage_data() {
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<QString>("message");
        // click() adds its move first, so the move is the command that fails; it has index 0 and
        // the message numbers it 1.
        QTest::newRow("image window gone") << false << QStringLiteral("1 MOUSEMOVE snChildImage");
        QTest::newRow("file gone") << true << QStringLiteral("gone.bmp");
    }
    void showThatCannotGoOnEndsWithAMessage() {
        QFETCH(bool, missingFile);
        QFETCH(QString, message);
        Stage stage;
        QVERIFY(stage.active);
        if (missingFile)
            stage.show().AddOpenFile(QDir(stage.folder()).filePath(QStringLiteral("gone.bmp")));
        else
            stage.click(snChildImage, 5, 5); // no image window 0 is open
        // A click that would work, placed behind the failing command. The tool mode must stay
        // kToolNone, which shows that the player stopped and did not skip ahead.
        stage.click(snRefWhite, 8, 9);
        QVERIFY(stage.play());
        QVERIFY(stage.played());
        QCOMPARE(stage.finished, QList<bool>{true});
        QCOMPARE(stage.main->ToolMode(), kToolNone);
        const QStringList errors = stage.seam.messageTexts(MessageKind::Error);
        QCOMPARE(errors.size(), 1);
        // Prints the real message if the expected part is not in it.
        QVERIFY2(errors.first().contains(message), qPrintable(errors.first()));
    }

    void usersClickDuringPlaybackIsSwallowed() {
        Stage stage;
        QVERIFY(stage.active);
        QToolButton* white = stage.main->controls().btRefWhite;
        // Two waits of 100 ms each after scaling, which leave time for the user's click to arrive
        // during the show.
        stage.show().AddDelay(5000);
        stage.show().AddDelay(5000);
        QVERIFY(stage.play());
        userClick(centreOf(white));
        QVERIFY(stage.played());
        // The click was delivered while played() ran the event loop. The second click, at the same
        // point, shows that the position was right and that only the playing show kept the first
        // from the button.
        QCOMPARE(stage.main->ToolMode(), kToolNone);
        // The same click after the show reaches the button.
        userClick(centreOf(white));
        QTRY_COMPARE(stage.main->ToolMode(), kToolRefWhite);
    }
};

// Provides main() with a QApplication and runs the test slots. The moc output has to be included
// after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(ShowPlayerTest)
#include "tst_show_player.moc"
