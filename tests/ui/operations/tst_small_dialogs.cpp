// The numeric edit controls, the Options dialog, the gamma, contrast and tune dialogs, used
// through their controls as a user would.

#include "app/core/operations/contrast_scale.h"
#include "app/core/storage/folder_settings.h"
#include "app/core/storage/registry_settings.h"
#include "app/core/texts/language_files.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/int_edit.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/common/real_edit.h"
#include "app/ui/operations/contrast_form.h"
#include "app/ui/operations/correction_preview_form.h"
#include "app/ui/operations/gamma_form.h"
#include "app/ui/operations/options_form.h"
#include "app/ui/operations/progress_form.h"
#include "tests/support/table_texts.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/scripted_dialog_seam.h"
#include "tests/support/ui/shell_fixture.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace varnell;

// Works the numeric edits and the small dialogs through their child controls, found by object name
// or accessor, and checks what they show, signal and store. The dialogs get their surroundings
// from outside: settings objects, callbacks for the gamma field and the preview, and a settings
// store that belongs to the test. Modal dialogs block in exec, so a zero timer queued beforehand
// does the checking and closing from inside. Tests that need focus, mouse input or painting first
// wait until the window is active or exposed.
class SmallDialogsTest : public QObject {
    Q_OBJECT

    static void type(TNumericEdit& edit, const QString& text) {
        QLineEdit* field = edit.field();
        field->setFocus();
        // With everything selected, the first key replaces the old text. The keys arrive one by
        // one, so the edit judges the text after each of them.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

private slots:
    void intEditClampsAndRefusesText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("value");
        QTest::newRow("in range") << "42"
                                  << "42" << 42;
        // The 7 is taken first; with the 5 the text reads 75, above the range 0 to 59, and both
        // text and value become 59.
        QTest::newRow("above the range") << "75"
                                         << "59" << 59;
        // The 7 is the value the test sets before typing: text that is no number puts it back on
        // show.
        QTest::newRow("not a number keeps the value") << "x"
                                                      << "7" << 7;
        QTest::newRow("negative below the range") << "-3"
                                                  << "0" << 0;
    }

    void intEditClampsAndRefusesText() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, value);
        TIntEdit edit;
        // The range comes before the value because a new edit has limits of its own, with -10 as
        // the lowest value.
        edit.SetRange(0, 59);
        edit.SetValue(7);
        edit.show();
        type(edit, typed);
        QCOMPARE(edit.field()->text(), shown);
        QCOMPARE(edit.Value(), value);
    }

    void intEditArrowsStepAndFire() {
        TIntEdit edit;
        QCOMPARE(edit.Value(), 5);
        QCOMPARE(edit.Min(), -10);
        QSignalSpy changed(&edit, &TNumericEdit::valueChanged);
        edit.SetIncrement(0); // stored as 1
        QCOMPARE(edit.Increment(), 1);
        // From 5 in steps of 1 the fifth click reaches 10, the upper limit of a new edit. Clicks
        // six to eight stay there and send no signal, which gives the count of 5 below.
        for (int i = 0; i < 8; ++i)
            edit.upButton()->click();
        QCOMPARE(edit.Value(), 10);
        QCOMPARE(edit.field()->text(), QStringLiteral("10"));
        QCOMPARE(changed.count(), 5); // the last three clicks changed nothing
        edit.downButton()->click();
        QCOMPARE(edit.Value(), 9);
        edit.setEnabled(false);
        QVERIFY(!edit.field()->isEnabled());
        QVERIFY(!edit.upButton()->isEnabled());
    }

    void realEditShowsItsDigits() {
        TRealEdit edit;
        // A new edit starts at one half and shows two decimals. The checks below keep to that: 1
        // reads 1.00, and a step of 0.1 gives 1.10.
        QCOMPARE(edit.field()->text(), QStringLiteral("0.50"));
        edit.SetRange(0.01L, 9.99L);
        edit.SetValue(1);
        QCOMPARE(edit.field()->text(), QStringLiteral("1.00"));
        edit.SetIncrement(0.1L);
        edit.upButton()->click();
        QCOMPARE(edit.field()->text(), QStringLiteral("1.10"));
        QSignalSpy clicked(&edit, &TNumericEdit::clickEdit);
        QTest::mouseClick(edit.field(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void realEditRewritesItsTextWhenLeft() {
        QWidget window;
        auto* edit = new TRealEdit(&window);
        // The field's text is rewritten when it loses the focus, so a second control is needed to
        // take the focus over.
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        edit->SetRange(0.01L, 9.99L);
        window.show();
        window.activateWindow();
        // Keyboard focus moves between the controls of an active window; without this wait,
        // leaving the field might go unnoticed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        type(*edit, QStringLiteral("2.5"));
        // The value follows the typing at once, while the text is left alone so that it does not
        // change under the user's hands.
        QCOMPARE(double(edit->Value()), 2.5);
        QCOMPARE(edit->field()->text(), QStringLiteral("2.5")); // as typed while typing
        other->setFocus();
        QCOMPARE(edit->field()->text(), QStringLiteral("2.50"));
    }

    void optionsDialogShowsAndStoresTheSettings() {
        // Declared first, so that its files and settings store are there before a form reads them
        // and outlast both forms.
        ShellFixture home; // the language and help files and a settings store of its own
        test::TableTexts texts{test::TableTexts::Missing::NamedByPlace};
        TConfigSettings config;
        SetConfigDefaults(config);
        // Both values are set here so that the checks on the open dialog show that it reads this
        // object.
        config.FitWindowOnZoom = false;
        config.ProgressDelay = 4;
        TLocalSettings local;
        SetLocalDefaults(local);
        TDisplaySettings display;
        // Starts at a value the dialog does not report, so the check for 3 also proves that the
        // callback ran.
        int helpShown = -1;
        {
            // The form lives in a block of its own: what is checked afterwards is what it left in
            // the settings, not what its controls still show.
            TOptionsForm form(texts, config, local, display, home.folder(),
                              [&](int c) { helpShown = c; });
            QCOMPARE(form.windowTitle(), QStringLiteral("Options 0"));
            auto* adjust = form.findChild<QCheckBox*>(QStringLiteral("chbAdjustSize"));
            QVERIFY(!adjust->isChecked());
            auto* delay = form.findChild<TIntEdit*>(QStringLiteral("edtProgressDelay"));
            QCOMPARE(delay->Value(), 4);
            auto* languages = form.findChild<QComboBox*>(QStringLiteral("cmbLanguageFiles"));
            QCOMPARE(languages->count(), 2);
            // Nothing stored: the file the program starts with, that of the session's language.
            QCOMPARE(languages->currentText(),
                     QFileInfo(ChooseLanguageFile(home.folder(), std::nullopt)).fileName());
            languages->setCurrentIndex(languages->findText(QStringLiteral("English.ini")));
            QCOMPARE(form.findChild<QLabel*>(QStringLiteral("lbLanguage"))->text(),
                     QStringLiteral("English"));
            // The delay is stored at once, even when the dialog is then cancelled.
            delay->upButton()->click();
            // Check boxes are held by the form until OK, unlike the delay. Cancel below therefore
            // leaves both settings at false.
            adjust->setChecked(true);
            auto* allOperations =
                form.findChild<QCheckBox*>(QStringLiteral("chbShowAllOperations"));
            QVERIFY(!allOperations->isChecked());
            QCOMPARE(allOperations->text(), QStringLiteral("Options 14"));
            allOperations->setChecked(true);
            form.findChild<QPushButton*>(QStringLiteral("btHelp"))->click();
            form.findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
        }
        QCOMPARE(helpShown, 3);
        // The delay went from 4 to 5 with one click and keeps it in spite of Cancel.
        QCOMPARE(config.ProgressDelay, 5);
        QVERIFY(!config.FitWindowOnZoom);
        QVERIFY(!display.ShowAllOperations);
        const QString dir = QString::fromLatin1(kDirSection);
        QCOMPARE(ReadSettingString(dir, QStringLiteral("LanguageFileName"), QString()), QString());
        {
            // The same settings objects are used again, this time with OK. Help is not pressed
            // here, so an empty callback will do.
            TOptionsForm form(texts, config, local, display, home.folder(), {});
            form.findChild<QCheckBox*>(QStringLiteral("chbAdjustSize"))->setChecked(true);
            form.findChild<QCheckBox*>(QStringLiteral("chbShowAllOperations"))->setChecked(true);
            form.findChild<QCheckBox*>(QStringLiteral("chbDisplayPNGOptions"))->setChecked(false);
            auto* languages = form.findChild<QComboBox*>(QStringLiteral("cmbLanguageFiles"));
            languages->setCurrentIndex(languages->findText(QStringLiteral("English.ini")));
            auto* helps = form.findChild<QComboBox*>(QStringLiteral("cmbHelpFiles"));
            QCOMPARE(helps->currentText(),
                     QFileInfo(ChooseHtmlHelpFile(home.folder(), std::nullopt)).fileName());
            helps->setCurrentIndex(helps->findText(QStringLiteral("English.html")));
            form.findChild<QPushButton*>(QStringLiteral("btOK"))->click();
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        // The three boxes go to three different objects: config, local and display. The file names
        // go to the settings store.
        QVERIFY(config.FitWindowOnZoom);
        QVERIFY(!local.ShowPngOptions);
        QVERIFY(display.ShowAllOperations);
        QCOMPARE(ReadSettingString(dir, QStringLiteral("LanguageFileName"), QString()),
                 QStringLiteral("English.ini"));
        QCOMPARE(ReadSettingString(dir, QStringLiteral("HelpFileName"), QString()),
                 QStringLiteral("English.html"));
    }

    void gammaDialogListsAddsAndDeletes() {
        test::TableTexts texts{test::TableTexts::Missing::NamedByPlace};
        long double field = 1.0L;
        // The two functions stand for the gamma field of the program: a click in the list writes
        // through the first, and Add reads the value to be added through the second.
        TGammaForm form(
            texts, [&](long double v) { field = v; }, [&] { return field; });
        QCOMPARE(form.Texts(), (QStringList{"1.40", "1.70", "2.20"}));
        QCOMPARE(form.list()->currentRow(), 0);
        QCOMPARE(form.windowTitle(), QStringLiteral("Bottom Toolbar 26"));
        field = 1.55L;
        form.findChild<QPushButton*>(QStringLiteral("btAdd"))->click();
        // The new gamma goes to its place in rising order, between 1.40 and 1.70, and not to the
        // end.
        QCOMPARE(form.Texts(), (QStringList{"1.40", "1.55", "1.70", "2.20"}));
        form.list()->setCurrentRow(3);
        // Selecting a row from code is not a click, so the handler is called directly. Row 3 of
        // the four is 2.20, which then appears in the field.
        form.lstGammasClick();
        QCOMPARE(double(field), 2.2);
        form.findChild<QPushButton*>(QStringLiteral("btDelete"))->click();
        QCOMPARE(form.Texts(), (QStringList{"1.40", "1.55", "1.70"}));
        // After a deletion the selection goes back to the first row, not to a neighbour of the
        // deleted one.
        QCOMPARE(form.list()->currentRow(), 0);

        QBuffer stored;
        stored.open(QIODevice::ReadWrite);
        form.SaveList(stored);
        // Four bytes in front and ten for each gamma: three gammas take 34 bytes. Changing either
        // size would make stored lists unreadable.
        QCOMPARE(stored.size(), 4 + 3 * 10);
        // Saving left the position at the end of the buffer, and loading reads from the current
        // position.
        stored.seek(0);
        TGammaForm other(texts, {}, {});
        other.LoadList(stored);
        QCOMPARE(other.Texts(), form.Texts());
        QBuffer broken;
        // Five bytes are too few for even one gamma after the first four. The list then goes back
        // to the three gammas a new dialog has and does not keep those it had loaded.
        broken.setData(QByteArray("\x05\x00\x00\x00\x01", 5));
        broken.open(QIODevice::ReadOnly);
        other.LoadList(broken);
        QCOMPARE(other.Texts(), (QStringList{"1.40", "1.70", "2.20"}));
    }

    void contrastDialogScaleAndPress() {
        TContrastForm form(QStringLiteral("Light"), 255);
        form.resize(120, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.GetLevel(), 255);
        QCOMPARE(form.ReferenceLevel(), 128);
        // ScaleRect is given in the coordinates of the paint box, so the box itself is grabbed and
        // clicked, not the whole form.
        const QImage shot = form.paintBox()->grab().toImage();
        const QRect scale = form.ScaleRect();
        QVERIFY(scale.height() > 100);
        const QRgb top = shot.pixel(scale.center().x(), scale.top());
        const QRgb bottom = shot.pixel(scale.center().x(), scale.bottom());
        QVERIFY(qGray(top) > 245); // white at the top
        QVERIFY(qGray(bottom) < 10);
        const int row = scale.top() + scale.height() / 4;
        QTest::mouseClick(form.paintBox(), Qt::LeftButton, {}, QPoint(scale.center().x(), row));
        // The lower end is top plus height because QRect::bottom() lies one less, on the last row.
        // The dialog has to turn rows into levels with the same limits.
        QCOMPARE(form.GetLevel(), LevelAtRow(row, scale.top(), scale.top() + scale.height()));
        const uint8_t before = form.GetLevel();
        // Two pixels from the left edge lies outside the scale. The row differs from the first
        // click, so a press wrongly taken would change the level.
        QTest::mouseClick(form.paintBox(), Qt::LeftButton, {}, QPoint(2, row + 30)); // beside
        QCOMPARE(form.GetLevel(), before);
        form.SetLevel(17);
        // The level has two faces, the scale and the number, and setting it from code has to reach
        // both.
        QCOMPARE(form.intEdit()->Value(), 17);
        form.ShowReferenceLevel(-1);
        QCOMPARE(form.ReferenceLevel(), -1);
    }

    void contrastDialogsStepAsideWhileAModalDialogRuns() {
        QWidget main;
        main.show();
        TContrastForm light(QStringLiteral("Light"), 255, &main);
        TContrastForm dark(QStringLiteral("Dark"), 0, &main);
        light.show();
        QVERIFY(QTest::qWaitForWindowExposed(&light));
        QDialog options(&main);
        bool ran = false;
        // Starts at the value that fails the test, so it cannot pass if the timer does not run.
        bool lightShownMeanwhile = true;
        // Queued before exec, which blocks until the dialog is closed; accept in here is what ends
        // it.
        QTimer::singleShot(0, &options, [&] {
            ran = options.isVisible();
            lightShownMeanwhile = light.isVisible();
            options.accept();
        });
        QCOMPARE(options.exec(), int(QDialog::Accepted));
        QVERIFY(ran);
        QVERIFY(!lightShownMeanwhile);
        // The return may take a turn of the event loop after exec, so it is waited for and not
        // read at once.
        QTRY_VERIFY(light.isVisible());
        QVERIFY(!dark.isVisible()); // it was closed before: it stays closed
    }

    // A dialog that a modal dialog opens keeps the contrast dialog aside when it closes: it
    // comes back once the last modal dialog is gone.
    void contrastDialogWaitsForTheLastModalDialog() {
        QWidget main;
        main.show();
        TContrastForm light(QStringLiteral("Light"), 255, &main);
        light.show();
        QVERIFY(QTest::qWaitForWindowExposed(&light));
        QDialog options(&main);
        // A child of the first modal dialog, so the two are nested as in the program when a dialog
        // asks a question.
        QDialog question(&options);
        bool shownDuringQuestion = true;
        bool shownAfterQuestion = true;
        QTimer::singleShot(0, &options, [&] {
            // The inner timer is queued before the inner exec for the same reason: nothing after
            // that exec runs until the question is closed.
            QTimer::singleShot(0, &question, [&] {
                shownDuringQuestion = light.isVisible();
                question.accept();
            });
            question.exec();
            QTest::qWait(50); // room for a return that should not come
            shownAfterQuestion = light.isVisible();
            // With this the last modal dialog closes, and from here on the contrast dialog may
            // come back.
            options.accept();
        });
        QCOMPARE(options.exec(), int(QDialog::Accepted));
        QVERIFY(!shownDuringQuestion);
        QVERIFY(!shownAfterQuestion);
        QTRY_VERIFY(light.isVisible());
    }

    // The dialog watches its own windows only: input to the rest of the program passes it by,
    // while a press on its scale still chooses the level.
    void contrastDialogSeesOnlyItsOwnEvents() {
        class WatchedForm : public TContrastForm {
        public:
            using TContrastForm::TContrastForm;
            QSet<QObject*> watched;

        protected:
            bool eventFilter(QObject* object, QEvent* event) override {
                // Notes whose event arrives and then passes it on. Without the call to the base
                // class, the press on the scale would not choose a level.
                watched.insert(object);
                return TContrastForm::eventFilter(object, event);
            }
        };
        QWidget main;
        auto* field = new QLineEdit(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        WatchedForm form(QStringLiteral("Dark"), 0, &main);
        form.resize(120, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Input to a control of another window of the program: a filter set on the whole
        // application would put this field into the set.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("12"));
        const QRect scale = form.ScaleRect();
        const int row = scale.top() + scale.height() / 2;
        QTest::mouseClick(form.paintBox(), Qt::LeftButton, {}, QPoint(scale.center().x(), row));
        QCOMPARE(form.GetLevel(), LevelAtRow(row, scale.top(), scale.top() + scale.height()));
        // The whole set is compared, so one more object would fail the test just as a missing
        // paint box would.
        QCOMPARE(form.watched, QSet<QObject*>{form.paintBox()});
    }

    void tuneDialogPreviewFollowsTheTrackBar() {
        test::TableTexts texts{test::TableTexts::Missing::NamedByPlace};
        TConfigSettings settings;
        SetConfigDefaults(settings);
        TestHost host;
        ScriptedDialogSeam seam;
        MessageFunctions messages(seam, texts);
        TProgressForm progress(texts);
        // Built by hand in the order in which the parts need each other, since the preview is
        // worked out by a real runner on the window's regions.
        TOperationRunner runner(host, settings, messages, progress);
        TestWindow& w = host.add(CastPicture());
        // A colour region over a warm patch of the background is the active region.
        w.mark(TRefKind::Color, {10, 20, 70, 40});

        TColorCorrectionPreviewForm form(texts);
        int changes = 0;
        form.setChangeCallback([&](TColorCorrectionPreviewForm& f) {
            ++changes;
            // The preview is filled from the source before every correction, so a change starts
            // from the untouched piece of picture and not from the last preview.
            f.PreviewPicture().Assign(f.SourcePicture());
            runner.PreviewCorrection(f.Window(), f.TunedColor(), f.PreviewPicture());
        });
        form.SetBaseColor(200, 200, 200); // a neutral colour: the cast is taken out
        form.SetWindow(&w);
        // The region {10, 20, 70, 40} is 60 wide and 20 high. The width is cut to 45, and the
        // height fits and stays at 20.
        QCOMPARE(form.SourcePicture().Width(), 45); // cut to the preview box
        QCOMPARE(form.SourcePicture().Height(), 20);
        form.show();
        QVERIFY(changes > 0);
        QVERIFY(!SamePixels(form.PreviewPicture(), form.SourcePicture()));

        form.SetBaseColor(0, 0, 255);
        form.colorTrackBar()->setValue(0);
        const auto tuned = form.TunedColor();
        // At 0 the track bar takes the colour out of the base colour: pure blue, {0, 0, 255}, ends
        // with its first and last parts at most 1 apart.
        QVERIFY(std::abs(tuned[0] - tuned[2]) <= 1);
        // Taken after the moves above, so the later comparison shows that the new colour itself
        // called for a fresh preview.
        const int before = changes;
        form.SetBaseColor(10, 20, 30); // a new colour puts the track bar back to 100
        QCOMPARE(form.colorTrackBar()->value(), 100);
        QVERIFY(changes > before);
        form.SetMode(2);
        QVERIFY(!form.colorTrackBar()->isEnabled());
        // Without a window the dialog has nothing to tune: it hides itself and lets go of the
        // source picture.
        form.SetWindow(nullptr);
        QVERIFY(!form.isVisible());
        QVERIFY(form.SourcePicture().IsEmpty());
    }

    void messageBoxButtonsSpeakTheProgramsLanguage() {
        QtDialogSeam seam;
        // The texts for Yes, No and Cancel in that order; the last is left empty on purpose to see
        // what the box then shows.
        seam.setAnswerTexts(QStringLiteral("Da"), QStringLiteral("Net"), QString());
        QStringList captions;
        // The seam's call blocks until the box is answered and does not hand the box out, so the
        // timer finds it as the active modal widget.
        QTimer::singleShot(0, [&captions] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            // An ampersand in a caption marks the shortcut key and may be there or not, so it is
            // removed before comparing.
            for (QAbstractButton* b : box->buttons())
                captions << b->text().remove(QLatin1Char('&'));
            // The button is taken by its role, not by its caption: the translated text must not
            // change which answer comes back.
            box->button(QMessageBox::No)->click();
        });
        const MessageAnswer answer = seam.message(
            nullptr, MessageRequest{MessageKind::Question, QStringLiteral("Varnell"),
                                    QStringLiteral("Save?"), MessageButtons::YesNoCancel});
        QCOMPARE(answer, MessageAnswer::No);
        // The order of the buttons depends on the platform's style, so the captions are sorted
        // before they are compared.
        captions.sort();
        // An empty caption keeps Qt's own.
        QCOMPARE(captions, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Da"),
                                        QStringLiteral("Net")}));
    }
};

QTEST_MAIN(SmallDialogsTest)
#include "tst_small_dialogs.moc"
