// The main window's recording side without real input: how a recording starts (the header,
// the state snapshot, the refusal while a picture stays unsaved) and what the command handlers
// that the hook cannot see report to the recorder.

#include "app/core/shows/show_list.h"
#include "app/ui/main_window/main_recording.h"
#include "app/ui/main_window/main_shows.h"
#include "app/ui/shows/example_recorder.h"
#include "app/ui/shows/master_form.h"
#include "app/ui/shows/target_geometry.h"
#include "tests/support/show_lines.h"
#include "tests/support/ui/shell_fixture.h"

#include <QAction>
#include <QBuffer>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace varnell;

namespace {

struct Stage : ShellFixture {
    Stage() {
        setSetting(QStringLiteral("DirSection/LanguageFileName"), QStringLiteral("English.ini"));
        main = start({}, {QSize(1200, 800),
                          [](TfrmMDIVRParent& m) { m.localSettings().DisplayTips = false; }});
        picturePath = picture(QStringLiteral("one.bmp"));
    }
    TShowList& show() { return main->shows()->Show(); }
    TExampleRecorder& recorder() { return main->recording()->Recorder(); }
    TMasterForm& master() { return main->recording()->Master(); }
    QStringList lines(int from = 0) { return ShowCommandTexts(show(), from); }

    QString picturePath;
    std::unique_ptr<TfrmMDIVRParent> main;
};

} // namespace

class TestExampleRecorder : public QObject {
    Q_OBJECT
private slots:
    void startingWritesTheHeaderAndTheSnapshot();
    void anUnsavedPictureKeepsRecordingOff();
    void fileOpenIsRecordedAsTheFileItOpens();
    void handlersReportWhatTheHookCannotSee();
};

void TestExampleRecorder::startingWritesTheHeaderAndTheSnapshot() {
    Stage stage;
    stage.show().AddLanguage(QStringLiteral("English"));
    stage.show().AddDelay(5);
    stage.master().btRecordClick();
    QVERIFY(stage.recorder().Recording());
    QVERIFY(stage.main->Recording());
    QCOMPARE(stage.show().Count(), 0);
    QVERIFY(stage.show().Languages().isEmpty());
    const LiveTargetGeometry geometry(*stage.main->shows());
    QCOMPARE(stage.show().Header.RefWidth, geometry.ReferenceWidth());
    QCOMPARE(stage.show().Header.RefHeight, geometry.ReferenceHeight());
    QVERIFY(stage.show().Header.RefWidth > 0);
    QVERIFY(stage.show().Header.RefHeight > 0);
    QCOMPARE(stage.show().Header.ScreenWidth, geometry.ScreenSize().X);
    QCOMPARE(stage.show().Header.WindowState, uint8_t(0));
    QByteArray snapshot;
    QBuffer buffer(&snapshot);
    buffer.open(QIODevice::WriteOnly);
    stage.main->shows()->WriteStateSnapshot(buffer);
    QCOMPARE(stage.show().StateSnapshot, snapshot);
    // While recording, a picture cannot be saved under another name (the show needs it).
    QVERIFY(stage.main->OpenImageFile(stage.picturePath));
    QVERIFY(!stage.main->controls().tbSaveAs->isEnabled());
}

void TestExampleRecorder::anUnsavedPictureKeepsRecordingOff() {
    Stage stage;
    QVERIFY(stage.main->OpenImageFile(stage.picturePath));
    stage.main->activeImageWindow()->setSaved(false);
    stage.show().AddDelay(5);
    stage.seam.messageAnswers = {MessageAnswer::Cancel};
    stage.master().show();
    stage.master().findChild<QToolButton*>(QStringLiteral("btRecord"))->click();
    QVERIFY(!stage.recorder().Recording());
    QVERIFY(!stage.master().recording());
    QVERIFY(!stage.master().findChild<QToolButton*>(QStringLiteral("btRecord"))->isChecked());
    QCOMPARE(stage.main->imageWindows().size(), 1);
    QCOMPARE(stage.seam.messageTexts(MessageKind::Warning), QStringList{stage.common(47)});
    QCOMPARE(stage.show().Count(), 1); // the show is left as it was
}

void TestExampleRecorder::fileOpenIsRecordedAsTheFileItOpens() {
    Stage stage;
    stage.master().btRecordClick();
    // The movement to the Open button and its click, as the hook records them.
    TShowCmdMouse command;
    command.Target = snOpen;
    command.Event = static_cast<uint8_t>(TShowMouseEvent::MouseMove);
    stage.show().AddMouse(command);
    command.Event = static_cast<uint8_t>(TShowMouseEvent::LButtonClick);
    stage.show().AddMouse(command);
    stage.show().AddDelay(1000);
    // Cancelled: the click goes all the same, and nothing is opened.
    stage.main->controls().tbOpen->trigger();
    QCOMPARE(stage.lines(), QStringList{"MOUSEMOVE 9 (0,0) unscaled window -1"});
    stage.show().AddMouse(command);
    stage.seam.fileAnswers = {{true, {stage.picturePath}, 1}};
    stage.main->controls().mnOpen->trigger();
    QCOMPARE(stage.lines(),
             (QStringList{"MOUSEMOVE 9 (0,0) unscaled window -1", "open " + stage.picturePath}));
    QCOMPARE(stage.main->imageWindows().size(), 1);
    // Not recording: nothing is recorded.
    stage.master().btStopClick();
    stage.seam.fileAnswers = {{true, {stage.picturePath}, 1}};
    stage.main->controls().mnOpen->trigger();
    QCOMPARE(stage.show().Count(), 2);
}

void TestExampleRecorder::handlersReportWhatTheHookCannotSee() {
    Stage stage;
    stage.master().btRecordClick();
    QVERIFY(stage.main->OpenImageFile(stage.picturePath));
    const MainControls& c = stage.main->controls();
    // The Operation menu's items are clicks on themselves.
    c.operationItems[4]->trigger();
    QCOMPARE(stage.lines(), (QStringList{"MOUSEMOVE 63 (0,0) unscaled", "delay 1000",
                                         "LBUTTONCLICK 63 (0,0) unscaled", "delay 1000"}));
    // Copy, the image window's pop-up commands and the collection's commands are clicks at
    // the cursor, relative to the last mouse command.
    const QList<QAction*> reported = {
        c.mnImageCopy, c.popmnCopyImage, c.mnAddCollection,
        stage.main->activeImageWindow()->subWindow()->findChild<QAction*>(
            QStringLiteral("mnCopy"))};
    for (QAction* item : reported) {
        QVERIFY(item != nullptr);
        const int from = stage.show().Count();
        item->trigger();
        const QStringList added = stage.lines(from);
        QCOMPARE(added.size(), 4);
        QVERIFY2(added[0].startsWith("MOUSEMOVE 5 ") && added[2].startsWith("LBUTTONCLICK 5 "),
                 qPrintable(item->objectName()));
    }
    // After Stop the handlers report nothing.
    stage.master().btStopClick();
    const int count = stage.show().Count();
    c.operationItems[0]->trigger();
    c.mnImageCopy->trigger();
    QCOMPARE(stage.show().Count(), count);
}

QTEST_MAIN(TestExampleRecorder)
#include "tst_example_recorder.moc"
