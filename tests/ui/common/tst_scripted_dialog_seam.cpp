// The tests' dialog seam gives the program what Qt's file dialog would: a name typed into a save
// dialog gets the default suffix as QFileDialog adds it (checked against the real dialog), and
// an open dialog lets the user pick only files its chosen filter lists.

#include "tests/support/ui/scripted_dialog_seam.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnell;

namespace {

// What Qt's own (widget) save dialog gives when the name is typed and the dialog accepted.
QString qtSaveDialogGives(const QString& folder, const QString& typed, const QString& suffix) {
    // The folder is the dialog's directory, so a relative typed name such as sub.d/photo is
    // resolved inside it.
    QFileDialog dialog(nullptr, QString(), folder);
    // A native dialog would take the suffix handling out of Qt's own widget code, which is what
    // the seam is compared with.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(typed);
    dialog.show();
    // QFileDialog makes accept() protected, so it is reached by name through the meta-object. The
    // call is direct in the same thread, so the result is set when it returns.
    QMetaObject::invokeMethod(&dialog, "accept");
    // accept() may leave the dialog open; the empty string then fails the caller's comparison.
    return dialog.result() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the _data ending first, to fill
// the rows the test is repeated for.
class TestScriptedDialogSeam : public QObject {
    Q_OBJECT
private slots:
    void defaultSuffix_data();
    void defaultSuffix();
    void filterLists_data();
    void filterLists();
    void saveAnswersGetTheRequestsSuffix();
    void openAnswersKeepOnlyListedFiles();
};

void TestScriptedDialogSeam::defaultSuffix_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no suffix") << "photo"
                               << "bmp"
                               << "photo.bmp";
    QTest::newRow("leading dot dropped") << "warm"
                                         << ".prs"
                                         << "warm.prs";
    QTest::newRow("no default suffix") << "photo"
                                       << ""
                                       << "photo";
    QTest::newRow("own suffix kept") << "photo.png"
                                     << "bmp"
                                     << "photo.png";
    QTest::newRow("other case kept") << "PHOTO.BMP"
                                     << "bmp"
                                     << "PHOTO.BMP";
    QTest::newRow("two suffixes kept") << "photo.tar.gz"
                                       << "bmp"
                                       << "photo.tar.gz";
    // A bare trailing dot already counts as a suffix, so the result is not photo..bmp or
    // photo.bmp.
    QTest::newRow("trailing dot kept") << "photo."
                                       << "bmp"
                                       << "photo.";
    // The leading dot counts as the start of a suffix too, so nothing is added.
    QTest::newRow("hidden name kept") << ".hidden"
                                      << "bmp"
                                      << ".hidden";
    // Only the last part of the path is looked at: the dot in sub.d is no suffix of photo.
    QTest::newRow("dotted folder") << "sub.d/photo"
                                   << "pdf"
                                   << "sub.d/photo.pdf";
}

void TestScriptedDialogSeam::defaultSuffix() {
    QFETCH(QString, typed);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // The dotted folder row names a file in this folder, so it exists before the real dialog sees
    // the path.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub.d")));
    const QString path = dir.filePath(typed);
    QCOMPARE(WithDefaultSuffix(path, suffix), dir.filePath(expected));
    // The same expected value is required of the seam and of Qt's dialog, so the two cannot drift
    // apart unnoticed.
    QCOMPARE(qtSaveDialogGives(dir.path(), typed, suffix), dir.filePath(expected));
}

void TestScriptedDialogSeam::filterLists_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("listed");
    // Filters are separated by two semicolons and counted from 1, so index 2 is the PNG filter and
    // index 9 falls back to the first.
    const QString pictures = QStringLiteral("All (*.bmp *.png);;PNG (*.png);;Everything (*)");
    QTest::newRow("first filter") << pictures << 1 << "/p/a.bmp" << true;
    QTest::newRow("other suffix") << pictures << 1 << "/p/a.jpg" << false;
    QTest::newRow("second filter") << pictures << 2 << "/p/a.bmp" << false;
    QTest::newRow("case ignored") << pictures << 2 << "/p/A.PNG" << true;
    // The folder p.png matches the pattern, but the file name a does not.
    QTest::newRow("only the name") << pictures << 2 << "/p.png/a" << false;
    QTest::newRow("star") << pictures << 3 << "/p/a" << true;
    QTest::newRow("out of range: first") << pictures << 9 << "/p/a.png" << true;
    QTest::newRow("pattern without a name") << "*.col" << 1 << "/p/a.col" << true;
    QTest::newRow("name in another script") << "Все форматы (*.bmp)" << 1 << "/p/a.bmp" << true;
    QTest::newRow("no filter") << "" << 1 << "/p/a.txt" << true;
}

void TestScriptedDialogSeam::filterLists() {
    QFETCH(QString, filter);
    QFETCH(int, index);
    QFETCH(QString, file);
    QFETCH(bool, listed);
    QCOMPARE(FilterLists(filter, index, file), listed);
}

// The scripted answer /p/a with the suffix col comes back as /p/a.col, while the chosen filter
// number 2 passes through unchanged.
void TestScriptedDialogSeam::saveAnswersGetTheRequestsSuffix() {
    ScriptedDialogSeam seam;
    seam.fileAnswers = {FileDialogAnswer{true, {QStringLiteral("/p/a")}, 2}};
    FileDialogRequest request;
    request.defaultSuffix = QStringLiteral("col");
    const FileDialogAnswer answer = seam.saveFile(nullptr, request);
    QVERIFY(answer.accepted);
    QCOMPARE(answer.files, QStringList{QStringLiteral("/p/a.col")});
    QCOMPARE(answer.filterIndex, 2);
    QCOMPARE(seam.fileRequests.size(), 1);
    // The one scripted answer was used up by the first call, so this call finds none left.
    QVERIFY(!seam.saveFile(nullptr, request).accepted); // unscripted: cancelled
}

// Both answers choose filter 2, which lists only PNG files: the first loses b.bmp and keeps a.png,
// the second is left with no file and turns into a cancel.
void TestScriptedDialogSeam::openAnswersKeepOnlyListedFiles() {
    ScriptedDialogSeam seam;
    const QStringList picked = {QStringLiteral("/p/a.png"), QStringLiteral("/p/b.bmp")};
    seam.fileAnswers = {FileDialogAnswer{true, picked, 2}, FileDialogAnswer{true, {picked[1]}, 2}};
    FileDialogRequest request;
    request.filter = QStringLiteral("All (*.bmp *.png);;PNG (*.png)");
    const FileDialogAnswer answer = seam.openFiles(nullptr, request);
    QVERIFY(answer.accepted);
    QCOMPARE(answer.files, QStringList{picked[0]});
    // With nothing listed picked the user can only cancel.
    QVERIFY(!seam.openFiles(nullptr, request).accepted);
    // b.bmp was dropped once in each call, and the list keeps both entries. The parentheses keep
    // the comma in the braces from splitting the macro's arguments.
    QCOMPARE(seam.unlistedFiles, (QStringList{picked[1], picked[1]}));
}

// The macro creates the application object that the widgets need.
QTEST_MAIN(TestScriptedDialogSeam)
#include "tst_scripted_dialog_seam.moc"
