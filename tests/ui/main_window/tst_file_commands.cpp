// Save as with the option dialogs of the formats, and Send image to.

#include "app/ui/common/picture_preview.h"
#include "app/ui/files/export_options_dialogs.h"
#include "app/ui/image_window/image_window_seam.h"
#include "tests/support/ui/shell_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace varnell;

namespace {

// Stands for work that has no file on disk yet; the caller owns the picture and hands it to
// NewUntitledWindow.
std::unique_ptr<Picture> picture() {
    return test::SolidPicture(20, 10, test::Gray(90));
}

// A stand-in mail program: records its arguments, one a line, stays open `seconds` as a
// composer does while the user writes, and ends with `code`.
QString fakeMailProgram(const QString& folder, int code, int seconds) {
    // The script bears the name xdg-email in a bin folder of its own, so a PATH that starts with
    // that folder finds it before an installed mail program.
    const QString path = folder + QStringLiteral("/bin/xdg-email");
    QDir().mkpath(folder + QStringLiteral("/bin"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // The arguments are written before the sleep, so a test can read mail-args while the composer
    // is still open. The placeholders are filled by number, not by their place in the text: code 1
    // and seconds 3 give "sleep 3" and then "exit 1".
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                                "\"%1/mail-args\"\nsleep %3\nexit %2\n")
                     .arg(folder)
                     .arg(code)
                     .arg(seconds)
                     .toLocal8Bit());
    // Closing writes out the buffered text; the script must be whole on disk before anything
    // starts it.
    script.close();
    // Without the execute bit the lookup on PATH would not take the script for a program.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The folder is returned, not the script's path, because the caller puts it into PATH.
    return folder + QStringLiteral("/bin");
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row, and cleanup also after a failed check,
    // so a PATH changed by one row of sendImageTo cannot reach the next.
    void init() { savedPath_ = qgetenv("PATH"); }
    void cleanup() { qputenv("PATH", savedPath_); }
    void saveAsAsksTheOptionsOfItsFormat_data();
    void saveAsAsksTheOptionsOfItsFormat();
    void saveAsGivesABareNameTheChosenFiltersSuffix_data();
    void saveAsGivesABareNameTheChosenFiltersSuffix();
    void optionDialogsStartFromTheSettings();
    void sendImageTo_data();
    void sendImageTo();
    void openDialogPreviewsThePicture();

private:
    QByteArray savedPath_;
};

// Rows with an empty dialog carry the answer 0, which nothing reads, since no option dialog opens
// to take it.
void TestFileCommands::saveAsAsksTheOptionsOfItsFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dialog"); // the option dialog asked, empty: none
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("png: OK") << "out.png"
                             << "PNGOptions" << kModalOk << true;
    QTest::newRow("png: Cancel") << "out.png"
                                 << "PNGOptions" << kModalCancel << false;
    // The suffix must be recognised whatever its case: JPG leads to the same options as jpg would.
    QTest::newRow("upper-case JPG") << "out.JPG"
                                    << "JPEGOptions" << kModalOk << true;
    QTest::newRow("tif") << "out.tif"
                         << "TIFFOptions" << kModalOk << true;
    QTest::newRow("pcx: no options") << "out.pcx"
                                     << "" << 0 << true;
    QTest::newRow("bmp: no options") << "out.bmp"
                                     << "" << 0 << true;
    // Unlike JPG, the suffix jpeg is turned down: no dialog, no file, and one message, which the
    // test compares with text 10 of INPUT_OUTPUT.
    QTest::newRow("jpeg refused") << "out.jpeg"
                                  << "" << 0 << false;
}

// The chosen filter decides the suffix only because the typed name has none. Filter 1 stands for
// all formats and names no single one, so bmp is expected there.
void TestFileCommands::saveAsGivesABareNameTheChosenFiltersSuffix_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("saved");
    QTest::newRow("all formats") << 1 << "out.bmp";
    QTest::newRow("bitmaps") << 2 << "out.bmp";
    QTest::newRow("pcx") << 6 << "out.pcx";
}

// No modal answer is queued here, as the expected formats, bmp and pcx, ask for no options.
void TestFileCommands::saveAsGivesABareNameTheChosenFiltersSuffix() {
    QFETCH(int, filter);
    QFETCH(QString, saved);
    ShellFixture f;
    auto w = f.start();
    ImageWindow* window = w->NewUntitledWindow(picture());
    const QString folder = f.folder() + QStringLiteral("/pictures/");
    // The answer has to be queued before the action is triggered, since the save dialog takes it
    // during the trigger.
    f.seam.fileAnswers.append(FileDialogAnswer{true, {folder + QStringLiteral("out")}, filter});
    w->controls().tbSaveAs->trigger();
    QVERIFY(QFileInfo::exists(folder + saved));
    QCOMPARE(window->fileName(), folder + saved);
}

// Queues one answer for the file dialog and one for the option dialog, triggers Save as, then
// compares what was asked, written, stored and said with the row.
void TestFileCommands::saveAsAsksTheOptionsOfItsFormat() {
    QFETCH(QString, name);
    QFETCH(QString, dialog);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    ShellFixture f;
    auto w = f.start();
    ImageWindow* window = w->NewUntitledWindow(picture());
    // Kept because a cancelled or refused save must leave the window under its former name.
    const QString untitled = window->fileName();
    const QString path = f.folder() + QStringLiteral("/pictures/") + name;
    f.seam.messages.clear();
    f.seam.modalDialogs.clear(); // the Techniques dialog of the start
    // Filter 3 goes with each of the names, so the rows also show that a suffix in the name wins
    // over the filter.
    f.seam.fileAnswers.append(FileDialogAnswer{true, {path}, 3});
    // Runs in place of the user while the option dialog is open. The click makes the dialog's own
    // OK or Cancel code run, which decides whether the check box is stored; the returned value
    // only tells the caller how the dialog ended.
    f.seam.modalAnswers.append([answer](QDialog& d) {
        // The user turns the dialog off for the next time.
        if (auto* box = d.findChild<QCheckBox*>(QStringLiteral("chbDisplay")))
            box->setChecked(false);
        const char* button = answer == kModalOk ? "btOK" : "btCancel";
        if (auto* b = d.findChild<QPushButton*>(QString::fromLatin1(button)))
            b->click();
        return answer;
    });
    w->controls().tbSaveAs->trigger();
    QCOMPARE(f.seam.fileRequests.size(), 1);
    // A row without a dialog expects an empty list, which is not the same as a list holding one
    // empty name.
    QCOMPARE(f.seam.modalDialogs, dialog.isEmpty() ? QStringList{} : QStringList{dialog});
    QCOMPARE(QFileInfo::exists(path), saved);
    QCOMPARE(window->saved(), saved);
    QCOMPARE(window->fileName(), saved ? path : untitled);
    // The filter is remembered once the file dialog is accepted, even in the rows where the save
    // is then cancelled or refused.
    QCOMPARE(w->localSettings().SaveFilterIndex, 3);
    if (name.endsWith(QStringLiteral(".jpeg")))
        QCOMPARE(f.seam.messageTexts(),
                 QStringList{w->texts().text(QStringLiteral("INPUT_OUTPUT"), 10)});
    else
        QVERIFY(f.seam.messages.isEmpty());
    // OK stored the check box: the next save of that format does not ask.
    if (dialog == QStringLiteral("PNGOptions"))
        QCOMPARE(w->localSettings().ShowPngOptions, answer != kModalOk);
}

// The option dialogs get the settings by reference: they show the stored value when built and
// write it back on OK. They are never shown here; clicking a button is enough to run its code and
// set the result.
void TestFileCommands::optionDialogsStartFromTheSettings() {
    ShellFixture f;
    auto w = f.start();
    TLocalSettings& s = w->localSettings();
    {
        TJPEGOptions d(w->texts(), s.JpegQuality, s.ShowJpegOptions);
        QCOMPARE(d.cmbQuality->count(), 9);
        QCOMPARE(d.cmbQuality->currentText(), QStringLiteral("80%")); // default step 8
        QCOMPARE(d.windowTitle(), w->texts().text(QStringLiteral("INPUT_OUTPUT"), 12));
        // Quality counts from 1 and the list from 0, so index 2 is stored as 3, and the default
        // step 8 is the entry at index 7.
        d.cmbQuality->setCurrentIndex(2);
        d.btOK->click();
        QCOMPARE(d.result(), kModalOk);
        QCOMPARE(s.JpegQuality, 3);
    }
    {
        // Set before the dialog is built, because the constructor picks the radio button from it.
        s.TiffCompression = 1;
        TTIFFOptions d(w->texts(), s.TiffCompression, s.ShowTiffOptions);
        QVERIFY(d.rbtPackbits->isChecked());
        d.rbtUncompressed->setChecked(true);
        d.btCancel->click(); // Cancel stores nothing
        QCOMPARE(d.result(), kModalCancel);
        QCOMPARE(s.TiffCompression, 1);
        QCOMPARE(d.btCancel->text(), f.common(64));
    }
    {
        // Starting from false makes sure the true found at the end can only come from OK.
        s.PngInterlaced = false;
        TPNGOptions d(w->texts(), s.PngInterlaced, s.ShowPngOptions);
        QVERIFY(d.rbtNoninterlaced->isChecked());
        d.rbtInterlaced->setChecked(true);
        d.btOK->click();
        QVERIFY(s.PngInterlaced);
    }
}

// A mail program that ends with 0 stays unmentioned; one that ends with 1 gives text 53, whether
// at once or after 3 seconds.
void TestFileCommands::sendImageTo_data() {
    QTest::addColumn<int>("mailer");  // -1: no mail program, else its exit code
    QTest::addColumn<int>("seconds"); // how long the mail program stays open
    QTest::addColumn<bool>("savedFile");
    QTest::addColumn<int>("text"); // "Common" text shown, -1 none
    QTest::newRow("sent") << 0 << 0 << true << -1;
    QTest::newRow("composer stays open") << 0 << 30 << true << -1;
    QTest::newRow("no mail program") << -1 << 0 << true << 52;
    QTest::newRow("not saved") << 0 << 0 << false << 78;
    QTest::newRow("mail program fails") << 1 << 0 << true << 53;
    QTest::newRow("fails after a while") << 1 << 3 << true << 53;
}

void TestFileCommands::sendImageTo() {
    QFETCH(int, mailer);
    QFETCH(int, seconds);
    QFETCH(bool, savedFile);
    QFETCH(int, text);
    ShellFixture f;
    qputenv("PATH", mailer < 0 ? QByteArray("/nonexistent")
                               : fakeMailProgram(f.folder(), mailer, seconds).toLocal8Bit() + ':' +
                                     savedPath_);
    auto w = f.start();
    // The blank in the name is what puts the argument passing to the test.
    const QString path = f.picture(QStringLiteral("send me.bmp"));
    if (savedFile)
        QVERIFY(w->OpenImageFile(path));
    else
        w->NewUntitledWindow(picture());
    f.seam.messages.clear();
    QElapsedTimer clock;
    clock.start();
    w->controls().mnSendTo->trigger();
    // The window never waits for the mail program: nothing is said while it is open.
    QVERIFY(clock.elapsed() < 2000);
    // In the row that fails after 3 seconds this half second ends well before the failure, so
    // silence is expected there too.
    if (text < 0 || seconds > 0) {
        QTest::qWait(500);
        QVERIFY(f.seam.messages.isEmpty());
    }
    if (text < 0) {
        QFile args(f.folder() + QStringLiteral("/mail-args"));
        // The mail program runs on its own, so its output is polled for; the shell creates the
        // file empty, hence the check of its size.
        QTRY_VERIFY(args.size() > 0);
        QVERIFY(args.open(QIODevice::ReadOnly));
        // One argument for the whole name, blanks included: no shell in between.
        QCOMPARE(
            QString::fromLocal8Bit(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList{QStringLiteral("--attach"), path}));
        return;
    }
    // The wait must outlast the slowest failing row, which sleeps 3 seconds. Comparing the whole
    // list also rules out a second message.
    QTRY_COMPARE_WITH_TIMEOUT(f.seam.messageTexts(), QStringList{f.common(text)}, 10000);
    QCOMPARE(f.seam.messages[0].kind, text == 53 ? MessageKind::Error : MessageKind::Information);
}

void TestFileCommands::openDialogPreviewsThePicture() {
    ShellFixture f;
    const QString path = f.picture(QStringLiteral("preview.png"), 300, 150);
    const TLanguage texts;
    FilePictureKit kit(texts);
    QFileDialog dialog(nullptr, QString(), f.folder() + QStringLiteral("/pictures"));
    // A native dialog has no Qt child widgets, so the preview labels could not be attached or
    // found.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The callback holds a reference to kit, which is declared before the dialog and so outlives
    // it.
    attachPicturePreview(dialog, [&kit](const QString& p) { return kit.preview(p); });
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("PreviewPicture"));
    auto* size = dialog.findChild<QLabel*>(QStringLiteral("PreviewSize"));
    QVERIFY(picture != nullptr && size != nullptr);
    // The dialog is never shown; the signal is sent by hand as if the user had moved to the file.
    emit dialog.currentChanged(path);
    QVERIFY(!picture->pixmap().isNull());
    QCOMPARE(size->text(), QStringLiteral("300 \u00d7 150"));
    // The picture is scaled down to fit the label, while the text above still gives the size in
    // the file.
    QVERIFY(picture->pixmap().width() <= picture->width());
    // A folder or a file the kit cannot read shows nothing.
    emit dialog.currentChanged(f.folder());
    QVERIFY(picture->pixmap().isNull());
    QFile broken(f.folder() + QStringLiteral("/pictures/broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // The suffix promises a JPEG but the content cannot be read, so the preview must go by the
    // content.
    emit dialog.currentChanged(broken.fileName());
    QVERIFY(picture->pixmap().isNull());
    QVERIFY(size->text().isEmpty());
}

QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
