// The Example Master: which buttons a state enables, what each button tells the main window,
// its file dialogs and questions through the dialog seam, and its return after playback.

#include "app/core/shows/show_list.h"
#include "app/core/texts/language_text_source.h"
#include "app/core/texts/ycl_language.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/shows/master_form.h"
#include "tests/support/ui/scripted_dialog_seam.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace varnell;

namespace {

// The order here is the order enabled() reports, so each expected list in the data rows must
// follow it. btRecord is left out: the tests look at whether it is down, not at whether it is
// enabled.
const char* const kButtons[] = {"btStop", "btPlay", "btContinue", "btEdit",
                                "btOpen", "btSave", "btSaveAs"};

// A master over a show of its own, with every call to the main window written down.
struct Stage {
    // Members are built in the order of their declaration, so language exists before texts and
    // show take it, and seam and texts before messages.
    Stage() : texts(language, YclLanguage()), messages(seam, texts) {
        language.LoadFromFile(QStringLiteral(VARNELL_SOURCE_DIR "/data/Language/English.ini"));
        TMasterFormHost host;
        // The callbacks keep a pointer to this Stage, so it must stay where it was built for as
        // long as the master lives.
        host.onRecord = [this](bool c) { calls << (c ? "record continue" : "record"); };
        host.onPause = [this](bool p) { calls << (p ? "pause" : "resume"); };
        host.onStop = [this] { calls << "stop"; };
        host.onPlay = [this] { calls << "play"; };
        host.runEditor = [this](TShowList& edited) {
            calls << "edit " + QString::number(edited.Count());
            return editorAccepts;
        };
        host.folder = [this] { return dir.path(); };
        master = std::make_unique<TMasterForm>(show, messages, std::move(host));
    }
    // The lookup goes by object name and gives null for an unknown one, so the names in kButtons
    // and in the tests must match those the form sets.
    QToolButton* button(const char* name) const {
        return master->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    QStringList enabled() const {
        QStringList names;
        for (const char* name : kButtons)
            if (button(name)->isEnabled())
                names << QString::fromLatin1(name);
        return names;
    }
    // The commands go straight into the show and the master is not told. A test that needs fresh
    // buttons calls UpdateButtons or SetModified afterwards.
    void addCommands(int count) {
        for (int i = 0; i < count; ++i)
            show.AddDelay(1000);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    TLanguage language;
    LanguageTextSource texts;
    ScriptedDialogSeam seam;
    MessageFunctions messages;
    TShowList show{language};
    QStringList calls;
    bool editorAccepts = false;
    // Declared last and so destroyed first, while the show, the messages and the seam it works
    // with still exist.
    std::unique_ptr<TMasterForm> master;
};

} // namespace

class TestMasterForm : public QObject {
    Q_OBJECT
private slots:
    void buttonsFollowTheState_data();
    void buttonsFollowTheState();
    void recordContinueAndStopDriveTheMainWindow();
    void saveAndOpenGoThroughTheFileDialogs();
    void editPausesRecordingForTheEditor();
    void playbackReturnsToTheMaster();
    void closingStopsOffersToSaveAndEmptiesTheShow();
    void standsAboveTheBottomToolbarAtTheRight();
};

void TestMasterForm::buttonsFollowTheState_data() {
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("commands");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("caption");
    // SetModified(true) is asked for here, yet a show without commands has nothing to save, so
    // Save stays off and the test expects modified() to be false.
    QTest::newRow("empty") << false << 0 << true << "" << QStringList{"btOpen"} << "Example Master";
    QTest::newRow("recording an empty show")
        << true << 0 << false << "" << QStringList{"btStop", "btEdit"} << "Example Master";
    // With commands but no file name the caption says Untitled; the row above, without commands,
    // has the bare title.
    QTest::newRow("recording") << true << 3 << true << "" << QStringList{"btStop", "btEdit"}
                               << "Example Master: Untitled";
    QTest::newRow("stopped, changed")
        << false << 3 << true << "/shows/first.shw"
        << QStringList{"btPlay", "btContinue", "btEdit", "btOpen", "btSave", "btSaveAs"}
        << "Example Master: first.shw";
    // Differs from the row above only in the modified flag, and only btSave drops out; Save As
    // stays possible for a saved show.
    QTest::newRow("stopped, saved")
        << false << 3 << false << "/shows/first.shw"
        << QStringList{"btPlay", "btContinue", "btEdit", "btOpen", "btSaveAs"}
        << "Example Master: first.shw";
}

void TestMasterForm::buttonsFollowTheState() {
    QFETCH(bool, down);
    QFETCH(int, commands);
    QFETCH(bool, modified);
    QFETCH(QString, file);
    QFETCH(QStringList, enabled);
    QFETCH(QString, caption);
    Stage stage;
    stage.addCommands(commands);
    stage.show.SetFileName(file);
    // setChecked puts the button down without the clicked signal, which a real press would send.
    stage.button("btRecord")->setChecked(down);
    // Comes last, when the commands, the file name and the record button that decide the buttons
    // and the caption are in place.
    stage.master->SetModified(modified);
    QCOMPARE(stage.enabled(), enabled);
    QCOMPARE(stage.master->windowTitle(), caption);
    QCOMPARE(stage.master->modified(), modified && commands > 0);
}

void TestMasterForm::recordContinueAndStopDriveTheMainWindow() {
    Stage stage;
    stage.show.SetFileName(stage.path("old.shw"));
    stage.button("btRecord")->click();
    QVERIFY(stage.master->recording());
    QVERIFY(stage.button("btRecord")->isChecked());
    QCOMPARE(stage.show.FileName(), QString()); // a new recording has no file yet
    // These stand for what the main window would record between Record and Stop. SetModified is
    // not called in this test, so the modified flag below comes from the buttons alone.
    stage.addCommands(2);
    stage.button("btStop")->click();
    QVERIFY(!stage.master->recording());
    QVERIFY(!stage.button("btRecord")->isChecked());
    QVERIFY(stage.master->modified());
    stage.button("btContinue")->click();
    QVERIFY(stage.master->recording());
    QVERIFY(stage.button("btRecord")->isChecked());
    // Record and Continue reach the same callback; its argument, false for the first and true for
    // the second, makes the two different entries.
    QCOMPARE(stage.calls, (QStringList{"record", "stop", "record continue"}));
}

void TestMasterForm::saveAndOpenGoThroughTheFileDialogs() {
    Stage stage;
    stage.show.AddLanguage(QStringLiteral("English"));
    stage.addCommands(2);
    stage.master->SetModified(true);
    // Save without a file name is Save As; the dialog starts in the main window's folder.
    stage.seam.fileAnswers = {{true, {stage.path("first.shw")}, 1}};
    stage.button("btSave")->click();
    QCOMPARE(stage.seam.fileRequests.size(), 1);
    QCOMPARE(stage.seam.fileRequests[0].folder, stage.dir.path());
    QCOMPARE(stage.seam.fileRequests[0].defaultSuffix, QStringLiteral("shw"));
    QVERIFY(QFile::exists(stage.path("first.shw")));
    QVERIFY(!stage.master->modified());
    QVERIFY(!stage.button("btSave")->isEnabled());

    // A failed save keeps the show modified.
    stage.master->SetModified(true);
    // The dialog accepts a path whose folders do not exist, so the failure comes from writing the
    // file and not from the question.
    stage.seam.fileAnswers = {{true, {stage.path("missing/folder/x.shw")}, 1}};
    stage.button("btSaveAs")->click();
    QVERIFY(stage.master->modified());

    // Open with unsaved changes asks first; Yes saves (asking for a name, since the failed
    // save took it), then the chosen file is loaded.
    stage.show.AddDelay(5);
    stage.seam.messageAnswers = {MessageAnswer::Yes};
    // The answers are used up in order: the first names the file for the save, the second picks
    // the file to open.
    stage.seam.fileAnswers = {{true, {stage.path("second.shw")}, 1},
                              {true, {stage.path("first.shw")}, 1}};
    stage.button("btOpen")->click();
    QCOMPARE(stage.seam.messageTexts(),
             QStringList{stage.texts.text(QStringLiteral("Common"), 45)});
    QVERIFY(QFile::exists(stage.path("second.shw")));
    QCOMPARE(stage.show.Count(), 2);
    QCOMPARE(stage.show.FileName(), stage.path("first.shw"));
    QVERIFY(!stage.master->modified());
    QCOMPARE(stage.master->windowTitle(), QStringLiteral("Example Master: first.shw"));

    // A cancelled open dialog changes nothing.
    stage.button("btOpen")->click();
    // No file answer was left for this click, which makes it the cancelled dialog.
    QCOMPARE(stage.show.Count(), 2);
}

void TestMasterForm::editPausesRecordingForTheEditor() {
    Stage stage;
    stage.addCommands(1);
    // Needed because addCommands went past the master, and btEdit has to be enabled before the
    // click can do anything.
    stage.master->UpdateButtons();
    stage.button("btEdit")->click();
    // Nothing was being recorded, so there is no pause or resume around the editor.
    QCOMPARE(stage.calls, QStringList{"edit 1"});
    QVERIFY(!stage.master->modified()); // an editor closed with Cancel changes nothing

    stage.button("btRecord")->click();
    stage.calls.clear();
    stage.editorAccepts = true;
    stage.button("btStop")->click();
    // Stop marks a show with commands as modified, so the flag is cleared before the accepted edit
    // is tried.
    stage.master->SetModified(false);
    stage.button("btContinue")->click();
    stage.button("btEdit")->click();
    // The pause must come before the editor opens and the resume after it closes. The count is
    // still 1 because the master leaves the commands in place when recording starts.
    QCOMPARE(stage.calls, (QStringList{"stop", "record continue", "pause", "edit 1", "resume"}));
    QVERIFY(stage.master->modified());
}

void TestMasterForm::playbackReturnsToTheMaster() {
    Stage stage;
    stage.addCommands(5);
    stage.master->show();
    stage.button("btPlay")->click();
    QVERIFY(stage.master->isHidden());
    QVERIFY(stage.master->playing());
    stage.master->PlayFinished(true);
    QVERIFY(stage.master->isVisible());
    QVERIFY(!stage.master->playing());

    // Broken and answered No: the show stays whole and the master comes back idle.
    stage.button("btPlay")->click();
    // No answer is queued for the question, and the test counts on that meaning No.
    stage.master->PlayBroken(2);
    QCOMPARE(stage.show.Count(), 5);
    QVERIFY(stage.master->isVisible());
    QVERIFY(!stage.master->recording());

    // Broken and answered Yes: the commands from the break on go and recording goes on.
    stage.calls.clear();
    stage.button("btPlay")->click();
    stage.seam.messageAnswers = {MessageAnswer::Yes};
    stage.master->PlayBroken(2);
    // The argument is the index of the first command to drop: PlayBroken(2) on five commands keeps
    // 0 and 1 and removes 2, 3 and 4.
    QCOMPARE(stage.show.Count(), 2);
    QVERIFY(stage.master->isVisible());
    QVERIFY(stage.master->recording());
    QVERIFY(stage.button("btRecord")->isChecked());
    QCOMPARE(stage.calls, (QStringList{"play", "record continue"}));

    // A break of a playback the master did not start asks nothing.
    stage.button("btStop")->click();
    // The seam keeps the earlier questions, so the check compares with this number instead of
    // expecting an empty list.
    const qsizetype asked = stage.seam.messages.size();
    stage.master->PlayBroken(0);
    QCOMPARE(stage.seam.messages.size(), asked);
    // Had the break been taken as the master's own and answered Yes, an index of 0 would have left
    // no commands.
    QCOMPARE(stage.show.Count(), 2);
}

void TestMasterForm::closingStopsOffersToSaveAndEmptiesTheShow() {
    Stage stage;
    stage.show.AddLanguage(QStringLiteral("English"));
    stage.master->show();
    stage.button("btRecord")->click();
    stage.addCommands(3);
    stage.button("btStop")->click();
    stage.seam.messageAnswers = {MessageAnswer::Yes};
    // The new recording has no file name, so answering Yes to the save question leads on to the
    // Save As dialog.
    stage.seam.fileAnswers = {{true, {stage.path("closed.shw")}, 1}};
    stage.master->close();
    // The second stop comes from close(), which sends it even though btStop has already ended the
    // recording.
    QCOMPARE(stage.calls, (QStringList{"record", "stop", "stop"}));
    QVERIFY(QFile::exists(stage.path("closed.shw")));
    // The show is emptied only after the save, since closed.shw has to receive the three commands
    // first.
    QCOMPARE(stage.show.Count(), 0);
    QCOMPARE(stage.show.FileName(), QString());
    QVERIFY(!stage.master->recording());
}

void TestMasterForm::standsAboveTheBottomToolbarAtTheRight() {
    // The numbers work out as 100 + 1000 - 400 + 2 = 702 across and 800 - 30 - 2 = 768 down, so
    // the form's lower edge ends 2 pixels above 800.
    QCOMPARE(MasterFormPosition(100, 1000, 800, QSize(400, 30)), QPoint(702, 768));
}

QTEST_MAIN(TestMasterForm)
#include "tst_master_form.moc"
