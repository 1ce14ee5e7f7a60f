// The show editor and the example translator, used through their controls as an author and a
// translator would; what they leave is checked on the bytes of the show and its file.

#include "app/core/shows/show_list.h"
#include "app/core/texts/language_texts.h"
#include "app/ui/common/int_edit.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/shows/master_edit_form.h"
#include "app/ui/shows/translate_example_form.h"
#include "platform/core/ini_file.h"
#include "tests/core/shows/show_bytes.h"
#include "tests/support/full_disk.h"
#include "tests/support/table_texts.h"
#include "tests/support/ui/scripted_dialog_seam.h"
#include "tests/support/ui/shell_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace varnell;
using namespace show_bytes;

namespace {

// The shows the editor gets here load and save no files.
const TLanguage kNoTexts;

// Takes the rows from top to bottom as they are shown, so one comparison checks their texts, their
// order and their number.
QStringList lines(const QListWidget& list) {
    QStringList result;
    for (int i = 0; i < list.count(); ++i)
        result.append(list.item(i)->text());
    return result;
}

// A file that cannot be opened reads as empty bytes, so a missing file fails a comparison with a
// written show instead of stopping the test earlier.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure too. The file is closed when the function returns, so the
// caller can open it at once.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Two notes in English and Deutsch around a delay; the second note is not translated yet.
QByteArray tour() {
    // Each note holds one pair of time and text for each language, in the order of the language
    // list. A pair of 0 and an empty text is a note not translated yet.
    return showFile({"English", "Deutsch"}, {note({{3000, "Hello"}, {3500, "Hallo"}}), delay(1000),
                                             note({{2000, "Bye"}, {0, ""}})});
}

// A program folder with its examples folder, the texts of show file errors and the message
// functions on a scripted seam.
struct TranslatorFixture {
    TranslatorFixture() {
        // The translator's file dialog starts in this folder, and the examples are written into
        // it, so it must exist before the first open().
        QDir(home.path()).mkpath(QStringLiteral("Images"));
        QString ini = QStringLiteral("[Common]\n");
        // Fills t0 to t40 with empty texts, so that the ones that matter stand at their own
        // numbers, 41 and 44. The %s in them takes the path of the file.
        for (int i = 0; i < 41; ++i)
            ini += QStringLiteral("t%1=\n").arg(i);
        ini += QStringLiteral("t41=Not an example: %s\nt42=\nt43=\nt44=Cannot write %s\n");
        language.LoadFromIni(IniFile::fromText(ini.toStdString()));
    }
    QString example(const QString& name) const {
        return QDir(home.path()).filePath(QStringLiteral("Images/") + name);
    }
    // Writes the example and opens it in a new translator.
    std::unique_ptr<TTranslateExampleForm> open(const QString& name, const QByteArray& bytes) {
        // A null result tells that the example could not be written, so each test checks the form
        // before it uses it.
        if (!writeFile(example(name), bytes))
            return nullptr;
        // Queued before the form is made, because a new translator asks for its example while it
        // opens.
        seam.fileAnswers.append({true, {example(name)}, 1});
        auto form =
            std::make_unique<TTranslateExampleForm>(nullptr, messages, language, home.path());
        form->show();
        return form;
    }

    // The tests declare the fixture before the form, so the form goes first and the folder, the
    // language and the messages outlive it.
    QTemporaryDir home;
    TLanguage language;
    test::TableTexts texts;
    ScriptedDialogSeam seam;
    // Built from seam and texts, so it has to stay below them.
    MessageFunctions messages{seam, texts};
};

} // namespace

class TestShowForms : public QObject {
    Q_OBJECT
private slots:
    void editorReordersADelay();
    void editorAddsAndRemovesALanguage();
    void editorPutsNotesAndDelaysWhereTheSelectionIs();
    void editorTimersMeasureByHand();
    void editorCancelLeavesTheShow();
    void translatorTranslatesANoteAndSavesIt();
    void translatorLanguagesKeepTheirChoice();
    void translatorWarnsAboutAnExampleWithoutNotes();
    void translatorRefusesABrokenFile();
    void translatorTakesALanguageFromAnotherExample();
    void translatorAsksBeforeClosing_data();
    void translatorAsksBeforeClosing();
    void translatorFailedSaveKeepsTheOldFile();
    void menuOpensTheTranslator();
};

void TestShowForms::editorReordersADelay() {
    TShowList show{kNoTexts};
    // Kept as bytes, so that the show can be compared with its first state after the clicks in the
    // editor.
    const QByteArray original =
        showFile({"English"}, {note({{3000, "Hello"}}), mouse(10, 20), delay(700)});
    QVERIFY(load(show, original));
    TMasterEditForm form(nullptr, show);
    form.show();
    QCOMPARE(lines(*form.lstCommands),
             (QStringList{"Note: 3000 ms, Hello", "Mouse: LBUTTONCLICK, snZoomIn (10, 20)",
                          "Delay: 700 ms"}));
    // Row 2 is the last of three, so the delay can only go up.
    form.lstCommands->setCurrentRow(2);
    QCOMPARE(form.speDelay->value(), 700);
    QVERIFY(form.btMoveUp->isEnabled());
    QVERIFY(!form.btMoveDown->isEnabled());
    form.btMoveUp->click();
    // The selection travels with the command, from row 2 to 1 to 0, so the second click moves the
    // same delay again.
    form.btMoveUp->click();
    QCOMPARE(lines(*form.lstCommands), (QStringList{"Delay: 700 ms", "Note: 3000 ms, Hello",
                                                    "Mouse: LBUTTONCLICK, snZoomIn (10, 20)"}));
    QCOMPARE(form.lstCommands->currentRow(), 0);
    QVERIFY(!form.btMoveUp->isEnabled());
    QVERIFY(form.btMoveDown->isEnabled());
    QCOMPARE(saved(show), original); // until OK only the copy changes

    // OK is the step that carries the edited copy over to the show.
    form.btOK->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(saved(show),
             showFile({"English"}, {delay(700), note({{3000, "Hello"}}), mouse(10, 20)}));
}

void TestShowForms::editorAddsAndRemovesALanguage() {
    TShowList show{kNoTexts};
    QVERIFY(load(show, showFile({"English"}, {note({{3000, "Hello"}}), delay(5)})));
    TMasterEditForm form(nullptr, show);
    form.show();
    TLanguageGroup& group = form.languages;
    // There is no name in the edit field yet; Add waits for one.
    QVERIFY(!group.btAddLanguage->isEnabled());
    QVERIFY2(!group.btDeleteLanguage->isEnabled(), "one language only");
    // Typed key by key after whatever the field holds, so the field has to be empty here for the
    // name to come out as Deutsch.
    QTest::keyClicks(group.edtLanguage, QStringLiteral("Deutsch"));
    QVERIFY(group.btAddLanguage->isEnabled());
    group.btAddLanguage->click();
    QCOMPARE(group.Names(), (QStringList{"English", "Deutsch"}));
    QVERIFY(group.edtLanguage->text().isEmpty());

    // In the new language the note has no text yet; delays keep their line.
    group.lstLanguage->setCurrentRow(1);
    QCOMPARE(group.edtLanguage->text(), QStringLiteral("Deutsch"));
    QCOMPARE(lines(*form.lstCommands), (QStringList{"Note: 0 ms, ", "Delay: 5 ms"}));
    form.lstCommands->setCurrentRow(0);
    // The field still holds what the note has, so there is nothing to modify. The button comes on
    // when the text or the time differs, and goes off again once the change is stored.
    QVERIFY(!form.btModifyNote->isEnabled());
    form.memNote->setPlainText(QStringLiteral("Hallo"));
    form.speNoteDelay->setValue(2500);
    QVERIFY(form.btModifyNote->isEnabled());
    form.btModifyNote->click();
    QCOMPARE(form.lstCommands->item(0)->text(), QStringLiteral("Note: 2500 ms, Hallo"));
    QVERIFY(!form.btModifyNote->isEnabled());

    group.lstLanguage->setCurrentRow(0);
    // Modifying the note in Deutsch has left its English time and text alone, since each language
    // has its own pair.
    QCOMPARE(form.lstCommands->item(0)->text(), QStringLiteral("Note: 3000 ms, Hello"));
    QCOMPARE(form.memNote->toPlainText(), QStringLiteral("Hello"));
    QVERIFY(group.btDeleteLanguage->isEnabled());
    // Deleting English takes its pair out of the note as well, so Deutsch moves up to first place
    // and its 2500 ms and Hallo are all that is saved.
    group.btDeleteLanguage->click();
    QCOMPARE(group.Names(), QStringList{"Deutsch"});
    // The last language cannot be deleted, whichever one it is.
    QVERIFY(!group.btDeleteLanguage->isEnabled());

    form.btOK->click();
    QCOMPARE(saved(show), showFile({"Deutsch"}, {note({{2500, "Hallo"}}), delay(5)}));
}

void TestShowForms::editorPutsNotesAndDelaysWhereTheSelectionIs() {
    TShowList show{kNoTexts};
    QVERIFY(load(show, showFile({"English"}, {mouse(10, 20), delay(1000), note({{1, "A"}}),
                                              delay(500), mouse(1, 2)})));
    TMasterEditForm form(nullptr, show);
    form.show();

    // Without a selected line a note can be added at the end, not inserted.
    form.memNote->setPlainText(QStringLiteral("Last"));
    QVERIFY(form.btAddNote->isEnabled());
    QVERIFY(!form.btInsertNote->isEnabled());
    form.btAddNote->click();
    QCOMPARE(form.lstCommands->count(), 6);
    // The show had five commands, so the added note is row 5. It is selected at once, and its time
    // is 0 because the time field was not touched.
    QCOMPARE(form.lstCommands->currentRow(), 5);
    QCOMPARE(form.lstCommands->item(5)->text(), QStringLiteral("Note: 0 ms, Last"));
    form.lstCommands->setCurrentRow(1);
    form.speNoteDelay->setValue(400);
    form.memNote->setPlainText(QStringLiteral("Before the delay"));
    // Insert puts the note in front of the selected row: it becomes row 1 and the delay of 1000 ms
    // moves to row 2.
    form.btInsertNote->click();
    QCOMPARE(form.lstCommands->item(1)->text(), QStringLiteral("Note: 400 ms, Before the delay"));

    form.lstCommands->setCurrentRow(2);
    QCOMPARE(form.speDelay->value(), 1000);
    // Selecting the delay has put its own 1000 into the field, so Modify stays off until another
    // value is entered.
    QVERIFY(!form.btModifyDelay->isEnabled());
    form.speDelay->setValue(250);
    form.btModifyDelay->click();
    QCOMPARE(form.lstCommands->item(2)->text(), QStringLiteral("Delay: 250 ms"));

    form.lstCommands->setCurrentRow(0);
    QCOMPARE(form.edtMouseX->Value(), 10);
    QVERIFY(!form.btModifyMousePos->isEnabled());
    // Only the X field changes; the 20 in the line below shows that Y is kept.
    form.edtMouseX->SetValue(120);
    QVERIFY(form.btModifyMousePos->isEnabled());
    form.btModifyMousePos->click();
    QCOMPARE(form.lstCommands->item(0)->text(),
             QStringLiteral("Mouse: LBUTTONCLICK, snZoomIn (120, 20)"));
    // Five commands, one added and one inserted make seven; the modified ones keep their rows.
    QCOMPARE(form.lstCommands->count(), 7);

    // Lines 2, 3 and 5 selected together go, and only they.
    form.lstCommands->clearSelection();
    // The rows hold the inserted note, the delay of 250 and the delay of 500. Taking out row 1
    // moves the rows below it up, so going on with the old number 2 would hit the note A.
    for (int row : {1, 2, 4})
        form.lstCommands->item(row)->setSelected(true);
    // Moving works on a single command, so both buttons are off while several are selected.
    QVERIFY(!form.btMoveUp->isEnabled());
    QVERIFY(!form.btMoveDown->isEnabled());
    form.btDeleteCommand->click();
    QCOMPARE(lines(*form.lstCommands),
             (QStringList{"Mouse: LBUTTONCLICK, snZoomIn (120, 20)", "Note: 1 ms, A",
                          "Mouse: LBUTTONCLICK, snZoomIn (1, 2)", "Note: 0 ms, Last"}));
    // The deletion leaves no row selected, so a second click cannot remove more.
    QVERIFY(!form.btDeleteCommand->isEnabled());

    form.btOK->click();
    QCOMPARE(saved(show), showFile({"English"}, {mouse(120, 20), note({{1, "A"}}), mouse(1, 2),
                                                 note({{0, "Last"}})}));
}

void TestShowForms::editorTimersMeasureByHand() {
    TShowList show{kNoTexts};
    TMasterEditForm form(nullptr, show);
    // Comes to 36000000 ms since midnight, well within the range of int.
    int now = ((10 * 60) * 60) * 1000; // 10:00:00.000
    // The clock holds a reference to now, so adding to the variable lets time pass in the form
    // without any waiting.
    form.SetClock([&now] { return now; });
    form.show();
    form.btTimer->click();
    QCOMPARE(form.btTimer->text(), QStringLiteral("Stop Timer"));
    now += 3250;
    form.btTimer->click();
    QCOMPARE(form.btTimer->text(), QStringLiteral("Start Timer"));
    // The second press writes the time between the two, 3250 ms, into the delay field.
    QCOMPARE(form.speDelay->value(), 3250);

    // The two buttons are one group: pressing one releases the other without a measurement.
    form.btNoteTimer->click();
    form.btTimer->click();
    QVERIFY(!form.btNoteTimer->isChecked());
    QCOMPARE(form.btNoteTimer->text(), QStringLiteral("Start Timer"));
    // The note timer was released by the other button and not by its own second press, so its
    // field keeps 0.
    QCOMPARE(form.speNoteDelay->value(), 0);
    now += 1500;
    form.btTimer->click();
    // Counted from the press that released the note timer: now has not moved since then except for
    // these 1500 ms, and the earlier 3250 is replaced.
    QCOMPARE(form.speDelay->value(), 1500);
}

void TestShowForms::editorCancelLeavesTheShow() {
    TShowList show{kNoTexts};
    // The show has no language at all, the case in which the editor has to supply one itself.
    const QByteArray original = showFile({}, {delay(100)});
    QVERIFY(load(show, original));
    ScriptedDialogSeam seam;
    // Makes a script for the seam from a pointer to one of the form's buttons, so the same steps
    // can end with Cancel or with OK.
    auto addNoteThen = [](QPushButton* TMasterEditForm::*button) {
        return [button](QDialog& dialog) {
            // The cast holds because RunShowEditor, the only call here that opens a dialog, shows
            // a TMasterEditForm.
            auto& form = static_cast<TMasterEditForm&>(dialog);
            form.show();
            // A show without a language is edited in English.
            if (form.languages.Names() != QStringList{"English"})
                return -1;
            form.memNote->setPlainText(QStringLiteral("Hi"));
            form.btAddNote->click();
            (form.*button)->click();
            // Handed back as the outcome of the modal dialog: Accepted after OK, Rejected after
            // Cancel. The -1 above is neither of them.
            return form.result();
        };
    };
    // The seam takes these in order, so the first run of the editor is cancelled and the second is
    // accepted.
    seam.modalAnswers << addNoteThen(&TMasterEditForm::btCancel)
                      << addNoteThen(&TMasterEditForm::btOK);
    QVERIFY(!RunShowEditor(nullptr, seam, show));
    QCOMPARE(saved(show), original);
    // English was there for the editing only; after Cancel the show is still without a language.
    QVERIFY(show.Languages().isEmpty());
    QVERIFY(RunShowEditor(nullptr, seam, show));
    // With OK the supplied language is stored too. The note stands after the delay, since Add puts
    // it at the end.
    QCOMPARE(saved(show), showFile({"English"}, {delay(100), note({{0, "Hi"}})}));
}

void TestShowForms::translatorTranslatesANoteAndSavesIt() {
    TranslatorFixture f;
    const auto form = f.open(QStringLiteral("tour.shw"), tour());
    QVERIFY(form);
    QCOMPARE(f.seam.fileRequests.first().folder, QDir(f.home.path()).filePath("Images"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Translate Example: tour.shw"));
    // Only notes are listed and numbered, so Bye is number 2 although a delay stands between the
    // two in the show.
    QCOMPARE(lines(*form->lstNotes), (QStringList{"1) 3000 ms, Hello", "2) 2000 ms, Bye"}));
    QCOMPARE(form->memFirstLanguage->toPlainText(), QStringLiteral("Hello"));
    QVERIFY(!form->btSave->isEnabled());

    // Index 1 is Deutsch, as the boxes list the languages in the order of the file.
    form->cmbSecondLanguage->setCurrentIndex(1);
    QCOMPARE(form->memSecondLanguage->toPlainText(), QStringLiteral("Hallo"));
    form->lstNotes->setCurrentRow(1);
    QCOMPARE(form->memFirstLanguage->toPlainText(), QStringLiteral("Bye"));
    QCOMPARE(form->lbDisplayTime1->text(), QStringLiteral("Display time: 2000 ms"));
    QCOMPARE(form->memSecondLanguage->toPlainText(), QString());
    // An untranslated note offers the time of the first language.
    QCOMPARE(form->edtSecondTime->Value(), 2000);

    form->memSecondLanguage->setPlainText(QStringLiteral("Tschüss"));
    form->btModifySecond->click();
    QVERIFY(form->Modified());
    QVERIFY(form->btSave->isEnabled());
    // The list shows the English side, so a changed translation does not alter its lines.
    QCOMPARE(lines(*form->lstNotes), (QStringList{"1) 3000 ms, Hello", "2) 2000 ms, Bye"}));
    form->btSave->click();
    QVERIFY(!form->Modified());
    // The new pair has 2000 ms although no time was entered: the offered value is stored with the
    // text. The delay between the notes is kept.
    QCOMPARE(
        readFile(f.example("tour.shw")),
        showFile({"English", "Deutsch"}, {note({{3000, "Hello"}, {3500, "Hallo"}}), delay(1000),
                                          note({{2000, "Bye"}, {2000, "Tschüss"}})}));
    QVERIFY(f.seam.messages.isEmpty());
}

void TestShowForms::translatorLanguagesKeepTheirChoice() {
    TranslatorFixture f;
    const auto form = f.open(QStringLiteral("tour.shw"), tour());
    QVERIFY(form);
    TLanguageGroup& group = form->languages;
    group.lstLanguage->setCurrentRow(1);
    QCOMPARE(group.edtLanguage->text(), QStringLiteral("Deutsch"));
    // The list of notes follows the language chosen in the group, so the untranslated note shows 0
    // ms and no text.
    QCOMPARE(lines(*form->lstNotes), (QStringList{"1) 3500 ms, Hallo", "2) 0 ms, "}));
    // Both boxes are put on Deutsch, the language that is renamed and later deleted below.
    form->cmbFirstLanguage->setCurrentIndex(1);
    form->cmbSecondLanguage->setCurrentIndex(1);

    // Renamed, the language stays chosen in both boxes under its new name.
    group.edtLanguage->setText(QStringLiteral("German"));
    group.btRenameLanguage->click();
    QCOMPARE(form->cmbFirstLanguage->currentText(), QStringLiteral("German"));
    QCOMPARE(form->cmbSecondLanguage->currentText(), QStringLiteral("German"));
    QVERIFY(form->Modified());

    group.edtLanguage->setText(QStringLiteral("Svenska"));
    group.btAddLanguage->click();
    QCOMPARE(group.Names(), (QStringList{"English", "German", "Svenska"}));
    QCOMPARE(form->cmbSecondLanguage->count(), 3);
    // Adding a language refills the boxes, and the choice must survive that.
    QCOMPARE(form->cmbSecondLanguage->currentText(), QStringLiteral("German"));

    group.lstLanguage->setCurrentRow(1);
    group.btDeleteLanguage->click();
    QCOMPARE(group.Names(), (QStringList{"English", "Svenska"}));
    // The chosen language is gone, so the box falls back to the first one.
    QCOMPARE(form->cmbSecondLanguage->currentText(), QStringLiteral("English"));
    QCOMPARE(lines(*form->lstNotes), (QStringList{"1) 3000 ms, Hello", "2) 2000 ms, Bye"}));

    form->btSave->click();
    // German has left with its texts, and Svenska, which got no translation, is written with a
    // pair of 0 and an empty text in each note.
    QCOMPARE(readFile(f.example("tour.shw")),
             showFile({"English", "Svenska"}, {note({{3000, "Hello"}, {0, ""}}), delay(1000),
                                               note({{2000, "Bye"}, {0, ""}})}));
}

void TestShowForms::translatorWarnsAboutAnExampleWithoutNotes() {
    TranslatorFixture f;
    const auto form = f.open(QStringLiteral("quiet.shw"), showFile({"English"}, {delay(10)}));
    QVERIFY(form);
    // The warning comes while the example is opened; the form stays usable.
    QCOMPARE(f.seam.messageTexts(MessageKind::Warning), QStringList{"Example has no notes."});
    QCOMPARE(form->lstNotes->count(), 0);
    QVERIFY(!form->btModifySecond->isEnabled());
    form->languages.edtLanguage->setText(QStringLiteral("Deutsch"));
    // Languages can still be added to an example without notes, though there is nothing to
    // translate.
    QVERIFY(form->languages.btAddLanguage->isEnabled());
}

void TestShowForms::translatorRefusesABrokenFile() {
    TranslatorFixture f;
    // A good example is opened first, so that the form has a title, notes and languages to lose.
    const auto form = f.open(QStringLiteral("tour.shw"), tour());
    QVERIFY(form);
    const QString broken = f.example(QStringLiteral("broken.shw"));
    QVERIFY(writeFile(broken, "KQSHOX"));
    f.seam.fileAnswers.append({true, {broken}, 1});
    form->btOpen->click();
    // This is text 41 of the fixture with its %s replaced by the full path.
    QCOMPARE(f.seam.messageTexts(MessageKind::Error), QStringList{"Not an example: " + broken});
    QCOMPARE(form->windowTitle(), QStringLiteral("Translate Example"));
    QCOMPARE(form->lstNotes->count(), 0);
    QCOMPARE(form->cmbSecondLanguage->count(), 0);
    // The refused file has taken the place of the earlier example, and the emptied form has no
    // change to save.
    QVERIFY(!form->Modified());
}

void TestShowForms::translatorTakesALanguageFromAnotherExample() {
    TranslatorFixture f;
    const auto form = f.open(QStringLiteral("tour.shw"), tour());
    QVERIFY(form);
    // Hidden is not disabled: click() still works on a button that is not shown, which is how
    // btAddFromFile is used below.
    QVERIFY(form->btAddFromFile->isHidden());
    QVERIFY(form->btCopy->isHidden());
    const QString other = f.example(QStringLiteral("other.shw"));
    const QString single = f.example(QStringLiteral("single.shw"));
    // Has two notes, as many as the tour, so its texts can be matched to them one by one.
    QVERIFY(writeFile(other, showFile({"Suomi", "Svenska"}, {note({{11, "Hei"}, {12, "Hej"}}),
                                                             note({{21, "Moi"}, {22, "Adjö"}})})));
    QVERIFY(writeFile(single, showFile({"Svenska"}, {note({{1, "Hej"}})})));
    // Keeps -1 for as long as the chooser is not called, since a real call stores the number of
    // languages.
    int offered = -1;
    // Takes the place of the question which language to add. It answers 1, the index of Svenska in
    // other.shw.
    form->SetLanguageChooser([&offered](QWidget*, const TShowList& show) {
        offered = static_cast<int>(show.Languages().size());
        return std::optional<int>(1);
    });
    f.seam.fileAnswers.append({true, {single}, 1});
    form->btAddFromFile->click();
    QCOMPARE(f.seam.messageTexts(MessageKind::Error),
             QStringList{"The number of notes (1) is not equal."});
    // The number of notes is checked before any language is offered, so the chooser was not
    // reached.
    QCOMPARE(offered, -1);

    f.seam.fileAnswers.append({true, {other}, 1});
    form->btAddFromFile->click();
    QCOMPARE(offered, 2);
    QCOMPARE(form->languages.Names(), (QStringList{"English", "Deutsch", "Svenska"}));
    QCOMPARE(form->cmbSecondLanguage->count(), 3);
    QVERIFY(form->Modified());
    form->btSave->click();
    // The notes are paired by their order: 12 and Hej go to the first, 22 and Adjö to the second.
    // The delay of the tour does not count, and Suomi is not taken.
    QCOMPARE(readFile(f.example("tour.shw")),
             showFile({"English", "Deutsch", "Svenska"},
                      {note({{3000, "Hello"}, {3500, "Hallo"}, {12, "Hej"}}), delay(1000),
                       note({{2000, "Bye"}, {0, ""}, {22, "Adjö"}})}));
}

void TestShowForms::translatorAsksBeforeClosing_data() {
    // The answer travels as an int and is turned back into a MessageAnswer in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Cancel keeps the form and the change")
        << int(MessageAnswer::Cancel) << true << false;
    QTest::newRow("Yes saves and closes") << int(MessageAnswer::Yes) << false << true;
    QTest::newRow("No closes without saving") << int(MessageAnswer::No) << false << false;
}

void TestShowForms::translatorAsksBeforeClosing() {
    QFETCH(int, answer);
    QFETCH(bool, staysOpen);
    QFETCH(bool, saved);
    TranslatorFixture f;
    const auto form = f.open(QStringLiteral("tour.shw"), tour());
    QVERIFY(form);
    // Adding a language is enough to make the example modified, without touching a note.
    form->languages.edtLanguage->setText(QStringLiteral("Svenska"));
    form->languages.btAddLanguage->click();
    f.seam.messageAnswers << MessageAnswer(answer);
    form->btExit->click();
    QCOMPARE(f.seam.messageTexts(MessageKind::Question),
             QStringList{"Example was modified. Save it?"});
    QCOMPARE(f.seam.messages.first().caption, QStringLiteral("Varnell"));
    QCOMPARE(form->isVisible(), staysOpen);
    // The flag is cleared by a save and by nothing else here: after No the form is closed with its
    // change still marked.
    QCOMPARE(form->Modified(), !saved);
    // Only Yes may alter the file; after Cancel and No it must hold the same bytes as before.
    QCOMPARE(readFile(f.example("tour.shw")) != tour(), saved);
}

void TestShowForms::translatorFailedSaveKeepsTheOldFile() {
    TranslatorFixture f;
    const auto form = f.open(QStringLiteral("tour.shw"), tour());
    QVERIFY(form);
    form->memSecondLanguage->setPlainText(QStringLiteral("Servus"));
    form->btModifySecond->click();
    {
        // The fault lasts to the end of this block, so it hits the save and leaves the reading of
        // the file below alone.
        const test::ScopedSaveFault fault("rename");
        form->btSave->click();
    }
    QCOMPARE(f.seam.messageTexts(MessageKind::Error),
             QStringList{"Cannot write " + f.example("tour.shw")});
    // The save broke off at the rename, and the example on disk still has all its old bytes.
    QCOMPARE(readFile(f.example("tour.shw")), tour());
    QCOMPARE(form->windowTitle(), QStringLiteral("Translate Example"));
    // The translation was not written, so it stays marked as a change to save, although the title
    // has lost the file name.
    QVERIFY(form->Modified());
}

void TestShowForms::menuOpensTheTranslator() {
    ShellFixture shell;
    const auto main = shell.start();
    // Ends the translator at once with the result it already has, so the test does not wait in a
    // modal dialog.
    shell.seam.modalAnswers << [](QDialog& dialog) { return dialog.result(); };
    const QStringList before = shell.seam.modalDialogs; // the start-up dialogs
    main->controls().mnTranslateExample->trigger();
    // Exactly one more dialog must have opened after those of the start-up.
    QCOMPARE(shell.seam.modalDialogs, before + QStringList{"TranslateExampleForm"});
    // The last request is the translator's own, and it starts in the Images folder of the program
    // folder.
    QCOMPARE(shell.seam.fileRequests.last().folder, QDir(shell.folder()).filePath("Images"));
}

QTEST_MAIN(TestShowForms)
#include "tst_show_forms.moc"
