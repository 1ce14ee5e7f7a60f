// The main window: its controls, start-up, opening files, windows, recent files and closing.

#include "app/core/storage/gamma_list.h"
#include "app/ui/common/help_viewer.h"
#include "app/ui/image_window/image_window_seam.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/operations/progress_form.h"
#include "tests/support/ui/shell_fixture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <QtTest>

using namespace varnell;

namespace {

// Reads the enabled state of whatever control() finds. A menu keeps the state its users see in its
// menuAction(), so it is asked there; actions and widgets both offer the "enabled" property. An
// object without that property gives an invalid variant and so reads as disabled. The object must
// not be null, since the last line dereferences it.
bool isEnabled(const QObject* object) {
    if (auto* menu = qobject_cast<const QMenu*>(object))
        return menu->menuAction()->isEnabled();
    return object->property("enabled").toBool();
}

// Finds a control by object name anywhere below root, since findChild searches recursively. Menus
// and widgets are reached by the second search. The result is null when neither search finds the
// name, which everyNamedControlExists relies on.
QObject* control(QObject* root, const QString& name) {
    // Actions first: a tool bar action and its button share the name.
    if (auto* action = root->findChild<QAction*>(name))
        return action;
    return root->findChild<QObject*>(name);
}

// Builds a new gray picture of 16 x 12 pixels on each call. NewUntitledWindow takes the picture
// over by unique_ptr, so a test that opens several windows must call this once for each.
std::unique_ptr<Picture> picture() {
    return test::SolidPicture(16, 12, test::Gray(128));
}

} // namespace

// QtTest runs the private slots in the order declared and feeds the rows of an "_data" slot to the
// slot of the same name. Every test builds its own ShellFixture, so settings, folder and recorded
// messages don't leak from one to the next. The fixture is declared before the window and is
// therefore destroyed after it, which matters because the window works through the fixture's seam.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void everyNamedControlExists_data();
    void everyNamedControlExists();
    void firstStartDefaults();
    void textsComeFromTheChosenLanguageFile_data();
    void textsComeFromTheChosenLanguageFile();
    void storedFileNotInTheFolderGivesTheFirstStartLanguage();
    void missingLanguageFileEndsTheProgram();
    void openingFiles_data();
    void openingFiles();
    void openDialogOpensEveryChosenFile();
    void recentFilesKeepOneEntryAndSeven();
    void recentFilesAreReadAndWritten();
    void droppedFilesCascade();
    void aDropFromAnotherWindowActivatesTheLastPicture();
    void cascadeWrapsAndCountersRestart();
    void enablingFollowsTheWindows();
    void closingAsksForEveryUnsavedPicture();
    void techniquesDialogAtStartUp();
    void handOverBringsTheFileIn();
    void settingsSurviveARestart();
    void malformedSettingsGiveTheDefaults();
    void helpOpensItsContexts_data();
    void helpOpensItsContexts();
    void privateMessages();
    void cancelledLoadOpensNothing();
    void keysRunTheirCommands_data();
    void keysRunTheirCommands();
    void ctrlWheelZooms();
    void noTwoCommandsShareAKey();
    void noMenuHasTwoItemsWithOneMnemonic_data();
    void noMenuHasTwoItemsWithOneMnemonic();
};

// Makes one row per object name, so a missing control fails under its own name and the rest are
// still tried. Renaming a control in the program means renaming it here, as control() matches the
// whole name.
void TestMainWindow::everyNamedControlExists_data() {
    QTest::addColumn<QString>("name");
    const char* names[] = {
        // menus and their items
        "mmnFile", "mnOpen", "mnSaveAs", "mnAcquire", "mnSelectSource", "mnOpenPalette",
        "mnSavePaletteAs", "CollectionManagerMenuItem", "mnOpenProcessing", "mnSaveProcessingAs",
        "mnFileBatchProcessing", "mnOpenReferences", "mnSaveReferencesAs", "mnPrint", "mnPrintAll",
        "mnSendTo", "mnSeparatorRecentFiles", "mnRecentFile1", "mnRecentFile2", "mnRecentFile3",
        "mnRecentFile4", "mnRecentFile5", "mnRecentFile6", "mnRecentFile7", "mnExit", "mmnImage",
        "mnImageCopy", "mnImagePaste", "mnImageInfo", "mnImageResize", "mnImageResolution",
        "mnImageRotate", "mnRotate90", "mnRotate180", "mnRotate270", "FlipMenuItem",
        "FlipHorizontalMenuItem", "FlipVerticalMenuItem", "mnImageConvertToGray",
        "InvertImageMenuItem", "mnImagePanorama", "mmnOperation", "mnOperationImageCorrection",
        "mnOperationLayerCorrection", "mnOperationLayerColorReplacement", "mnOperationLayerFilling",
        "mnOperationLayerTransfer", "mnOperationColorFilter", "NegativeCorrectionMenuItem",
        "mmnOptions", "mmnWindows", "mnWindowTile", "mnWindowCascade", "mnWindowCloseAll",
        "mnWindowFitToImage", "mnWindowFitImageToWindow", "mmnExamples", "mnExample1", "mnExample8",
        "mnExample15", "mnShowPlayer", "mnMakeExample", "mnTranslateExample", "mmnHelp",
        "mnHelpYourfirststep", "mnHelpContents", "mnHelpTechnicalSupport", "mnHelpAbout",
        // main tool bar
        "tbOpen", "tbSaveAs", "tbPrint", "tbPrintAll", "tbZoomIn", "tbZoom1to1", "tbZoomOut",
        "tbEyedropper", "tbFitImageToWindow", "tbCrop", "btExtHatchRectArea", "btIntHatchRectArea",
        "btExtHatchPolyArea", "btIntHatchPolyArea", "btDeleteHatchAreas", "tbStart", "tbRepeat",
        "cmbCreateNewImage", "tbNextWindow", "tbTile", "tbCloseAll",
        // bottom panel
        "RefNegativeButton", "btRefWhite", "btRefBlack", "btRefGray", "btRefColor", "btRefLight",
        "btRefDark", "chbAuto", "rbtColor", "rbtColorBrightness", "rbtBrightness", "lbBrightness",
        "lbContrast", "edtGamma", "btFromImage", "btViewPictures", "CollectionOrganizerSpeedButton",
        "cmpPalette", "edtLayerRange", "pnlFilter", "btFilterRegions", "lbFilterRange",
        "edtFilterRange", "lbFilterPasses", "edtFilterPasses", "StartButton", "RepeatButton",
        // pop-up menus
        "mnAddCollection", "mnEditCollection", "mnDeleteCollection", "CollectionMenuItem",
        "CollectionDivMenuItem", "CopyColorMenuItem", "PasteColorMenuItem", "TuneColorMenuItem",
        "TuneColorMenuItem1", "popmnCopyImage", "popmnPasteImage"};
    // The name serves both as the row's title in the test report and as its data.
    for (const char* name : names)
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Starts a new window for each row, then looks the name up through control(), which accepts an
// action, a menu or a widget alike.
void TestMainWindow::everyNamedControlExists() {
    QFETCH(QString, name);
    ShellFixture f;
    auto w = f.start();
    QVERIFY2(control(w.get(), name) != nullptr, qPrintable(name));
}

// Nothing is written to the settings before the start, so the values compared here are the ones
// the program chooses by itself.
void TestMainWindow::firstStartDefaults() {
    ShellFixture f;
    auto w = f.start();
    // created() tells whether the start was completed; it stays false when no language file can be
    // found, as missingLanguageFileEndsTheProgram shows.
    QVERIFY(w->created());
    // The collection folder is made beside the program and remembered.
    QCOMPARE(w->folders().PaletteDirectory, f.folder() + QStringLiteral("/Collection"));
    // The path alone would also match a folder that was merely named, so the folder itself is
    // looked for on disk.
    QVERIFY(QFileInfo(w->folders().PaletteDirectory).isDir());
    QCOMPARE(w->windowTitle(), QStringLiteral("Varnell 1.12"));
    QCOMPARE(w->ToolMode(), kToolNone);
    QVERIFY(w->controls().cmbCreateNewImage->isChecked());
    QVERIFY(w->controls().chbAuto->isChecked());
    QCOMPARE(w->controls().edtGamma->value(), 1.0);
    // Without a picture only Open, the collection commands and the example player work.
    for (const char* on :
         {"tbOpen", "mnOpen", "mnOpenPalette", "mnSavePaletteAs", "mnShowPlayer", "chbAuto"})
        QVERIFY2(isEnabled(control(w.get(), QString::fromLatin1(on))), on);
    // The opposite list: commands that need an open picture, a second one, or something to act on.
    // The plain C string is kept as the loop variable because QVERIFY2 takes it directly as its
    // failure message.
    for (const char* off :
         {"tbSaveAs", "tbPrint", "tbPrintAll", "tbZoomIn", "tbStart", "tbRepeat", "StartButton",
          "tbCrop", "tbTile", "tbCloseAll", "btDeleteHatchAreas", "mnSendTo", "mnImageRotate",
          "btFromImage", "mnEditCollection", "mnOpenReferences", "mnSaveReferencesAs"})
        QVERIFY2(!isEnabled(control(w.get(), QString::fromLatin1(off))), off);
    // The hidden layout: Operation menu, filter panel, example master; batch processing shows.
    QVERIFY(!w->controls().mmnOperation->menuAction()->isVisible());
    // QAction::isVisible() reports the action's own flag, so these checks don't depend on whether
    // the menu is open.
    QVERIFY(w->controls().mnFileBatchProcessing->isVisible());
    QVERIFY(!w->controls().mnMakeExample->isVisible());
    // Panorama has no command, and examples 14 and 15 no show: their items stay hidden.
    QVERIFY(!w->controls().mnImagePanorama->isVisible());
    // The index counts from 0 while the item names count from 1. With i = 12, example 13, the item
    // must be visible; with i = 13, example 14, it must be hidden.
    for (size_t i = 0; i < w->controls().mnExample.size(); ++i)
        QVERIFY2(w->controls().mnExample[i]->isVisible() == (i < 13),
                 qPrintable(w->controls().mnExample[i]->objectName()));
    // The menu item of this name was just found hidden, yet the command keeps its key through a
    // separate QShortcut with the same object name. Asking findChild for a QShortcut picks that
    // object and not the action.
    QVERIFY(w->findChild<QShortcut*>(QStringLiteral("mnMakeExample"))->isEnabled()); // Ctrl+M
    QVERIFY(!w->controls().mnSeparatorRecentFiles->isVisible());
    // isHidden() is used because it reports that the panel itself was hidden. A plain "not
    // visible" would also hold for a panel whose window has not been shown, and would prove
    // nothing.
    QVERIFY(w->controls().pnlFilter->isHidden());
    // Every tool button has an icon and a hint.
    for (QAction* a : w->controls().mainToolbar->actions())
        if (!a->isSeparator() && !a->objectName().isEmpty()) {
            // The object name is the failure message here, which is one reason to pass over
            // actions without a name.
            QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
            QVERIFY2(!a->toolTip().isEmpty(), qPrintable(a->objectName()));
        }
    // Checked last, so that a message raised by the start or by any of the steps above would be
    // noticed.
    QVERIFY(f.seam.messages.isEmpty());
}

// "stored" is the language file written to the settings; the other columns are texts expected in
// the window. An empty "invert" switches that one comparison off, as in the Russian row, and an
// empty "stored" would leave the setting unwritten.
void TestMainWindow::textsComeFromTheChosenLanguageFile_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("invert");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("untitled");
    QTest::newRow("Russian") << QStringLiteral("Russian.ini") << QStringLiteral("&Открыть...")
                             << QString() << QStringLiteral("Старт")
                             << QStringLiteral("Без имени 0");
    QTest::newRow("English") << QStringLiteral("English.ini") << QStringLiteral("&Open...")
                             << QStringLiteral("Invert") << QStringLiteral("Start")
                             << QStringLiteral("Untitled 0");
}

// Mixes two kinds of expectation: literals from the row, which prove that the right file was read,
// and entries looked up in w->texts(), which prove that a control takes the right entry of that
// file.
void TestMainWindow::textsComeFromTheChosenLanguageFile() {
    QFETCH(QString, stored);
    QFETCH(QString, open);
    QFETCH(QString, invert);
    QFETCH(QString, start);
    QFETCH(QString, untitled);
    ShellFixture f;
    if (!stored.isEmpty())
        f.setSetting(QStringLiteral("DirSection/LanguageFileName"), stored);
    auto w = f.start();
    QCOMPARE(w->controls().mnOpen->text(), open);
    QCOMPARE(w->controls().tbStart->text(), start);
    // The hint is compared with the loaded text source and not with a literal, so one line serves
    // both languages. What it pins down is the section and the index: entry 0 of "Main Toolbar".
    QCOMPARE(w->controls().tbOpen->toolTip(), w->texts().text(QStringLiteral("Main Toolbar"), 0));
    QCOMPARE(w->controls().rbtColor->text(), w->texts().text(QStringLiteral("Bottom Toolbar"), 12));
    // Tag entries: caption and hint from "Common", escapes decoded.
    if (!invert.isEmpty())
        QCOMPARE(w->controls().InvertImageMenuItem->text(), invert);
    // The Rotate items keep their design texts, degree signs included.
    QCOMPARE(w->controls().mnRotate90->text(), QStringLiteral("90° CW"));
    // These two are the same in both rows, so a translation applied to them by accident would fail
    // in the Russian row.
    QCOMPARE(w->controls().mnRotate180->text(), QStringLiteral("180°"));
    QCOMPARE(w->controls().mnRotate270->text(), QStringLiteral("90° CCW"));
    QVERIFY(!w->controls().RefNegativeButton->toolTip().isEmpty());
    // No window has been opened before, so the counter in the name is still 0, which gives
    // "Untitled 0" in the English row.
    QCOMPARE(w->NewUntitledWindow(picture())->fileName(), untitled);
}

// Starts the program twice, once with no language stored and once with a file name that is not in
// the folder, and compares the texts of the two windows. The test therefore doesn't need to know
// which language a first start picks.
void TestMainWindow::storedFileNotInTheFolderGivesTheFirstStartLanguage() {
    QStringList firstStart;
    QStringList stored;
    // The loop runs over pointers to the two lists, and comparing the pointer with &stored tells
    // the passes apart. The fixture is created inside the loop, so the second pass doesn't see
    // settings the first one left behind.
    for (QStringList* texts : {&firstStart, &stored}) {
        ShellFixture f;
        if (texts == &stored)
            f.setSetting(QStringLiteral("DirSection/LanguageFileName"),
                         QStringLiteral("Klingon.ini"));
        auto w = f.start();
        QVERIFY(w->created());
        *texts << w->controls().mnOpen->text() << w->controls().tbStart->text()
               << w->controls().tbOpen->toolTip();
    }
    // A menu text, a button caption and a hint are compared as one list, in the order they were
    // added.
    QCOMPARE(stored, firstStart);
}

// With both files gone the start can't finish. The window object still exists, but created() is
// false and exactly one error has been shown.
void TestMainWindow::missingLanguageFileEndsTheProgram() {
    ShellFixture f;
    // Neither the session's file nor the last fallback, Russian.
    QVERIFY(QFile::remove(f.folder() + QStringLiteral("/Language/English.ini")));
    QVERIFY(QFile::remove(f.folder() + QStringLiteral("/Language/Russian.ini")));
    auto w = f.start();
    QVERIFY(!w->created());
    // QCOMPARE leaves the test when it fails, so the lines below may index messages[0] without
    // another check.
    QCOMPARE(f.seam.messages.size(), 1);
    QCOMPARE(f.seam.messages[0].kind, MessageKind::Error);
    QCOMPARE(f.seam.messages[0].caption, QString()); // no texts yet
    // The message names the last file tried, Russian.ini, and not the one the session would have
    // used first.
    QCOMPARE(f.seam.messages[0].text, QStringLiteral("Can't open file ") + f.folder() +
                                          QStringLiteral("/Language/Russian.ini"));
}

// On a row that must not open, "section" and "position" say which error text is expected. A
// position of 0 or more means exactly that entry; -1 accepts any of the first ten entries of the
// section. On a row that opens, neither column is used.
void TestMainWindow::openingFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("position"); // of the one error text, -1 none
    // QTest converts the plain string literals to QString as they are streamed, so they match the
    // QString columns.
    QTest::newRow("bmp") << "a.bmp" << true << "" << -1;
    QTest::newRow("png") << "a.png" << true << "" << -1;
    QTest::newRow("upper-case JPG") << "a.JPG" << true << "" << -1;
    QTest::newRow("jpeg refused") << "a.jpeg" << false << "INPUT_OUTPUT" << 10;
    QTest::newRow("missing") << "missing.bmp" << false << "Common" << 33;
    QTest::newRow("damaged") << "damaged.png" << false << "INPUT_OUTPUT" << -1;
    // The kit delivers every picture it reads with 24 bits per pixel.
    QTest::newRow("8 bits per pixel") << "gray8.bmp" << true << "" << -1;
    // A folder can carry a picture's extension. It exists, but it must be reported with the same
    // text as a file that is missing.
    QTest::newRow("a folder") << "folder.bmp" << false << "Common" << 33;
}

// Prepares the file the row asks for, opens it, and then follows one of two paths: a window with
// no message, or one message with no window.
void TestMainWindow::openingFiles() {
    QFETCH(QString, file);
    QFETCH(bool, opens);
    QFETCH(QString, section);
    QFETCH(int, position);
    ShellFixture f;
    QString path = f.folder() + QStringLiteral("/pictures/") + file;
    if (file == QStringLiteral("damaged.png")) {
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The bytes begin with the regular eight-byte PNG signature and go on as plain text, so
        // the file looks like a PNG until its contents are read. The QFile is closed at the end of
        // this block, before the program opens the path.
        damaged.write("\x89PNG\r\n\x1a\nnot really a picture");
    } else if (file == QStringLiteral("gray8.bmp")) {
        // An indexed format is asked for here; the other picture rows take the fixture's default
        // format.
        path = f.picture(file, 8, 8, QImage::Format_Indexed8);
    } else if (file == QStringLiteral("folder.bmp")) {
        QVERIFY(QDir().mkpath(path));
    } else if (file != QStringLiteral("missing.bmp")) {
        path = f.picture(file);
    }
    auto w = f.start();
    // Drops whatever the start may have reported, so the counts below concern this one open.
    f.seam.messages.clear();
    QCOMPARE(w->OpenImageFile(path), opens);
    QCOMPARE(w->imageWindows().size(), opens ? 1 : 0);
    if (opens) {
        QVERIFY(f.seam.messages.isEmpty());
        ImageWindow* window = w->imageWindows().first();
        QCOMPARE(window->fileName(), path);
        QVERIFY(window->saved());
        // Rows that open end here; everything below deals with the single error of a refused file.
        return;
    }
    QCOMPARE(f.seam.messages.size(), 1);
    QCOMPARE(f.seam.messages[0].kind, MessageKind::Error);
    QCOMPARE(f.seam.messages[0].caption, f.common(35));
    if (position < 0) { // one of the kit's error texts
        // The exact wording depends on how the damaged file fails, so the first ten entries of the
        // section are gathered and the message has to be one of them.
        QStringList kitTexts;
        for (int i = 0; i < 10; ++i)
            kitTexts << w->texts().text(section, i);
        QVERIFY2(kitTexts.contains(f.seam.messages[0].text), qPrintable(f.seam.messages[0].text));
        return;
    }
    QString expected = w->texts().text(section, position);
    // Entry 33 of "Common" has a place for the path, which must be filled in before comparing. For
    // missing.bmp the expected text therefore contains the full path, while entry 10 for a.jpeg is
    // compared as it stands.
    if (position == 33 && section == QStringLiteral("Common"))
        expected = FormatText(expected, {path});
    QCOMPARE(f.seam.messages[0].text, expected);
}

// Drives the open command through the seam: an answer is queued in fileAnswers, the command is
// triggered, and fileRequests then shows what the dialog was asked with.
void TestMainWindow::openDialogOpensEveryChosenFile() {
    ShellFixture f;
    // All three are PNG files, listed by the PNG filter the user chooses.
    const QString a = f.picture(QStringLiteral("a.png"));
    const QString c = f.picture(QStringLiteral("c.png"));
    const QString missing = f.folder() + QStringLiteral("/pictures/b.png");
    f.setSetting(QStringLiteral("DirSection/ImageDirectory"), QDir::tempPath());
    f.setSetting(QStringLiteral("DirSection/LanguageFileName"), QStringLiteral("Russian.ini"));
    auto w = f.start();
    // The answer reads: accepted, these three files, filter 5. The missing file stands between the
    // two good ones, so a loop that gave up at the first failure would leave c.png closed and be
    // caught.
    f.seam.fileAnswers.append(FileDialogAnswer{true, {a, missing, c}, 5});
    w->controls().tbOpen->trigger();
    QCOMPARE(f.seam.fileRequests.size(), 1);
    QCOMPARE(f.seam.fileRequests[0].folder, QDir::tempPath());
    QCOMPARE(f.seam.fileRequests[0].filterIndex, 1);
    QVERIFY(f.seam.fileRequests[0].filter.startsWith(QStringLiteral("Все форматы")));
    // Qt separates the filters of a file dialog with ";;", so splitting there counts them.
    QCOMPARE(f.seam.fileRequests[0].filter.split(QStringLiteral(";;")).size(), 6);
    // The first and third open; the second is reported once.
    QCOMPARE(w->imageWindows().size(), 2);
    QCOMPARE(f.seam.messageTexts(), QStringList{FormatText(f.common(33), {missing})});
    // The newest file comes first: a.png was opened, then c.png, which gives c, a. The file that
    // failed to open doesn't enter the list.
    QCOMPARE(w->recentFiles().files(), (QStringList{c, a}));
    QCOMPARE(w->folders().ImageDirectory, QFileInfo(a).absolutePath());
    QCOMPARE(w->localSettings().OpenFilterIndex, 5);
    // The next dialog starts where the last one ended, with the filter chosen then.
    w->controls().mnOpen->trigger();
    // The queue holds no answer for this second dialog; it is opened just to see the folder and
    // filter it starts with.
    QCOMPARE(f.seam.fileRequests[1].folder, QFileInfo(a).absolutePath());
    QCOMPARE(f.seam.fileRequests[1].filterIndex, 5);
}

// Covers the three rules of the list: a file already in it is not entered again, the newest comes
// first, and the eighth pushes out the oldest.
void TestMainWindow::recentFilesKeepOneEntryAndSeven() {
    ShellFixture f;
    auto w = f.start();
    QStringList files;
    for (int i = 0; i < 9; ++i)
        files << f.picture(QStringLiteral("p%1.bmp").arg(i));
    f.seam.fileAnswers.append(FileDialogAnswer{true, {files[0], files[1]}, 1});
    // File 0 is already listed behind file 1. Opening it again leaves it there and doesn't move it
    // to the front, so the order stays 1, 0.
    f.seam.fileAnswers.append(FileDialogAnswer{true, {files[0]}, 1}); // again: no change
    w->controls().mnOpen->trigger();
    w->controls().mnOpen->trigger();
    QCOMPARE(w->recentFiles().files(), (QStringList{files[1], files[0]}));
    // Adds seven more names to the two already there. Nine don't fit in seven places, so the list
    // ends as files 8 down to 2, and files 1 and 0 drop off the end.
    for (int i = 2; i < 9; ++i)
        w->AddRecentFile(files[i]);
    QCOMPARE(w->recentFiles().count(), 7);
    QCOMPARE(w->recentFiles().files().first(), files[8]);
    QCOMPARE(w->recentFiles().files().last(), files[2]);
    const MainControls& c = w->controls();
    QVERIFY(c.mnSeparatorRecentFiles->isVisible());
    // The item shows its place counted from 1, with "&" making the digit the key that picks it in
    // the open menu.
    QCOMPARE(c.mnRecentFile[0]->text(), QStringLiteral("&1 ") + files[8]);
    QCOMPARE(c.mnRecentFile[6]->text(), QStringLiteral("&7 ") + files[2]);
    // A click opens the entry; a vanished file is reported and stays listed.
    QVERIFY(QFile::remove(files[7]));
    f.seam.messages.clear();
    // The two dialogs above have already opened windows, so the number is noted here and only the
    // difference is compared.
    const int before = static_cast<int>(w->imageWindows().size());
    c.mnRecentFile[1]->trigger();
    QCOMPARE(f.seam.messageTexts(), QStringList{FormatText(f.common(33), {files[7]})});
    // The failed entry stayed in the list, so item 0 is still file 8, which exists and opens.
    c.mnRecentFile[0]->trigger();
    QCOMPARE(static_cast<int>(w->imageWindows().size()), before + 1);
    QCOMPARE(w->recentFiles().count(), 7);
}

// Checks both directions: which stored entries a start takes over, and which ones closing the
// window writes back.
void TestMainWindow::recentFilesAreReadAndWritten() {
    ShellFixture f;
    f.setSetting(QStringLiteral("Recent File List/File1"), QStringLiteral("/x/one.bmp"));
    f.setSetting(QStringLiteral("Recent File List/File2"), QStringLiteral("/x/two.bmp"));
    f.setSetting(QStringLiteral("Recent File List/File3"), QString()); // ends the list
    f.setSetting(QStringLiteral("Recent File List/File4"), QStringLiteral("/x/four.bmp"));
    // Lies behind the empty File3, so it is not read. It is there to show, at the end of the test,
    // that writing three entries leaves this one alone.
    f.setSetting(QStringLiteral("Recent File List/File6"), QStringLiteral("/x/six.bmp"));
    {
        auto w = f.start();
        QCOMPARE(w->recentFiles().files(),
                 (QStringList{QStringLiteral("/x/one.bmp"), QStringLiteral("/x/two.bmp")}));
        // Two entries were read, so the third item, index 2, has nothing to show and must be
        // hidden.
        QVERIFY(!w->controls().mnRecentFile[2]->isVisible());
        w->AddRecentFile(QStringLiteral("/x/new.bmp"));
        // Closing is part of the test, as the settings are compared after it. The inner block also
        // destroys the window before anything is read back.
        QVERIFY(w->close());
    }
    QCOMPARE(f.setting(QStringLiteral("Recent File List/File1")).toString(),
             QStringLiteral("/x/new.bmp"));
    // The list is now new, one, two, so "two" has moved from File2 to File3 and replaces the empty
    // value that ended the list before.
    QCOMPARE(f.setting(QStringLiteral("Recent File List/File3")).toString(),
             QStringLiteral("/x/two.bmp"));
    // Values beyond the count stay as they were.
    QCOMPARE(f.setting(QStringLiteral("Recent File List/File6")).toString(),
             QStringLiteral("/x/six.bmp"));
    QCOMPARE(f.setting(QStringLiteral("DirSection/PaletteDirectory")).toString(),
             f.folder() + QStringLiteral("/Collection"));
}

// Passes the mime data straight to OpenDroppedFiles, with no drag and no drop event involved.
void TestMainWindow::droppedFilesCascade() {
    ShellFixture f;
    auto w = f.start();
    QMimeData mime;
    QList<QUrl> urls;
    for (const char* name : {"d1.bmp", "d2.png", "d3.bmp"})
        urls << QUrl::fromLocalFile(f.picture(QString::fromLatin1(name)));
    urls << QUrl(QStringLiteral("https://example.org/remote.bmp")); // not a local file
    mime.setUrls(urls);
    w->OpenDroppedFiles(&mime);
    // Creation order makes subs[i] belong to urls[i]. The other orders of QMdiArea depend on
    // stacking and activation, which change as windows open.
    const QList<QMdiSubWindow*> subs = w->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    QVERIFY2(f.seam.messages.isEmpty(), qPrintable(f.seam.messageTexts().join(QLatin1Char('|'))));
    QCOMPARE(subs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each new window sits 22 pixels further right and down than the one before: (0, 0), (22,
        // 22), (44, 44).
        QCOMPARE(subs[i]->pos(), QPoint(22 * i, 22 * i));
        QCOMPARE(imageWindowOf(subs[i])->fileName(), urls[i].toLocalFile());
        QCOMPARE(imageWindowOf(subs[i])->creationNumber(), i);
    }
}

void TestMainWindow::aDropFromAnotherWindowActivatesTheLastPicture() {
    ShellFixture f;
    auto w = f.start();
    // The drag comes from another program: its window is the active one while the drop lands.
    QWidget source;
    // The other window must really be active before the drop; otherwise the main window might be
    // active already and the test would show nothing.
    source.show();
    source.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&source));
    QMimeData mime;
    const QString first = f.picture(QStringLiteral("first.bmp"));
    const QString last = f.picture(QStringLiteral("last.bmp"));
    mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(last)});
    w->OpenDroppedFiles(&mime);
    // While a window outside the MDI area is active, QMdiArea has no active subwindow. The test
    // therefore waits for the main window first and asks for the active picture afterwards.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY(w->activeImageWindow() != nullptr);
    QCOMPARE(w->activeImageWindow()->fileName(), last);
    for (QAction* command : {w->controls().tbStart, w->controls().tbSaveAs})
        QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
}

// Opens nine windows, because the position starts over after eight while the number in the name
// goes on counting.
void TestMainWindow::cascadeWrapsAndCountersRestart() {
    ShellFixture f;
    auto w = f.start();
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names << w->NewUntitledWindow(picture())->fileName();
    const QList<QMdiSubWindow*> subs = w->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    // The eighth window is the last before the wrap: 7 * 22 = 154.
    QCOMPARE(subs[7]->pos(), QPoint(154, 154));
    QCOMPARE(subs[8]->pos(), QPoint(0, 0)); // the ninth starts again at the top
    QCOMPARE(names[0], FormatText(f.common(0), {0LL}));
    QCOMPARE(names[8], FormatText(f.common(0), {8LL}));
    // The counter holds the number the next untitled window would get: 0 to 8 are used, so it
    // stands at 9.
    QCOMPARE(w->UntitledCounter(), 9);
    QVERIFY(w->CloseAll(false));
    QVERIFY(w->imageWindows().isEmpty());
    // A window opened while none is open restarts names, offsets and numbers at 0.
    ImageWindow* again = w->NewUntitledWindow(picture());
    QCOMPARE(again->fileName(), names[0]);
    QCOMPARE(again->subWindow()->pos(), QPoint(0, 0));
    QCOMPARE(again->creationNumber(), 0);
}

// Goes through no window, one window, two windows and back to none, as some commands need one
// picture, some need two, and the example player works only while none is open.
void TestMainWindow::enablingFollowsTheWindows() {
    ShellFixture f;
    auto w = f.start();
    w->NewUntitledWindow(picture());
    QVERIFY(isEnabled(w->controls().tbSaveAs));
    QVERIFY(isEnabled(w->controls().tbStart));
    QVERIFY(isEnabled(w->controls().mnImageRotate));
    QVERIFY(!isEnabled(w->controls().tbPrintAll));
    QVERIFY(!isEnabled(w->controls().mnShowPlayer));
    w->NewUntitledWindow(picture());
    QVERIFY(isEnabled(w->controls().tbPrintAll));
    // Like Print All, the step to the next window is checked with two pictures open.
    QVERIFY(isEnabled(w->controls().tbNextWindow));
    // The menu items that carry the keys follow the commands they run.
    QCOMPARE(w->controls().mnImageRepeat->isEnabled(), w->controls().tbRepeat->isEnabled());
    for (const QAction* item :
         {w->controls().mnImageStart, w->controls().mnWindowZoomIn, w->controls().mnWindowZoom1to1})
        QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
    // Closing all must undo the enabling: the same three menu items that were on a moment ago are
    // checked again, now for being off.
    QVERIFY(w->CloseAll(false));
    QVERIFY(!isEnabled(w->controls().tbSaveAs));
    for (const QAction* item :
         {w->controls().mnImageStart, w->controls().mnWindowZoomIn, w->controls().mnWindowZoom1to1})
        QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
    QVERIFY(isEnabled(w->controls().mnShowPlayer));
    // Tool buttons: one is down at a time, the tool's status text appears.
    w->NewUntitledWindow(picture());
    // The first tool is a button of the bottom panel and the second an action of the main tool
    // bar. Choosing one must therefore release the other across two different kinds of control.
    w->controls().btRefWhite->click();
    QCOMPARE(w->ToolMode(), kToolRefWhite);
    w->controls().tbCrop->trigger();
    QCOMPARE(w->ToolMode(), kToolCrop);
    QVERIFY(w->controls().tbCrop->isChecked());
    QVERIFY(!w->controls().btRefWhite->isChecked());
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(), f.common(7));
}

// The seam takes the queued answers in order, one for each question, so the test can steer a close
// that asks several times.
void TestMainWindow::closingAsksForEveryUnsavedPicture() {
    ShellFixture f;
    auto w = f.start();
    w->show();
    w->NewUntitledWindow(picture());
    w->NewUntitledWindow(picture());
    f.seam.messages.clear();
    // The first question concerns picture number 1, the one opened last, as the text check below
    // shows. "No" closes it unsaved; "Cancel" for picture 0 then stops the closing, so one window
    // is left.
    f.seam.messageAnswers = {MessageAnswer::No, MessageAnswer::Cancel};
    QVERIFY(!w->close()); // the second question is cancelled
    QCOMPARE(f.seam.messages.size(), 2);
    QCOMPARE(f.seam.messages[0].buttons, MessageButtons::YesNoCancel);
    QCOMPARE(f.seam.messages[0].caption, QStringLiteral("Varnell"));
    QVERIFY(f.seam.messages[0].text.contains(FormatText(f.common(0), {1LL})));
    QCOMPARE(w->imageWindows().size(), 1); // the first one closed as answered
    // Yes saves through the save dialog; a cancelled dialog still lets the window close.
    f.seam.messages.clear();
    f.seam.messageAnswers = {MessageAnswer::Yes};
    // One picture remains, hence one question and one save dialog. No answer is queued for that
    // dialog.
    QVERIFY(w->close());
    QCOMPARE(f.seam.fileRequests.size(), 1);
    QCOMPARE(f.seam.messages.size(), 1);
}

// Builds the main window directly and not through f.start(), because the dialog's answer and the
// signal connection must be in place before the start-up actions run.
void TestMainWindow::techniquesDialogAtStartUp() {
    ShellFixture f;
    // -1 is no technique's number, so the variable shows whether the signal came at all.
    int played = -1;
    {
        auto w = std::make_unique<TfrmMDIVRParent>(
            MainWindowServices{&f.seam, &f.windows, f.folder(), {}});
        connect(w.get(), &TfrmMDIVRParent::examplePlayRequested, this,
                [&played](int n) { played = n; });
        f.seam.modalAnswers.append([](QDialog&) { return int(QDialog::Accepted); });
        // The start-up actions wait as a posted event. Sending just this event type for this
        // window runs them now, without an event loop and without other pending events.
        QCoreApplication::sendPostedEvents(w.get(), mainWindowEventType(kStartupActions));
        QCOMPARE(f.seam.modalDialogs, QStringList{QStringLiteral("TipBox")});
        QCOMPARE(played, 1); // technique 1 was shown
        // The technique number moved from 1 to 2, so the next start offers the next one.
        QCOMPARE(w->localSettings().TipNumber, 2);
    }
    // With a file on the command line the dialog does not appear; the file opens.
    f.seam.modalDialogs.clear();
    // This second start uses the settings of the same fixture; what differs is the file it is
    // given.
    auto w = f.start({f.picture(QStringLiteral("start.bmp"))});
    QVERIFY(f.seam.modalDialogs.isEmpty());
    QCOMPARE(w->imageWindows().size(), 1);
}

void TestMainWindow::handOverBringsTheFileIn() {
    ShellFixture f;
    auto w = f.start();
    w->HandOver(QString()); // no file: only brought to the front
    QVERIFY(w->imageWindows().isEmpty());
    w->HandOver(f.picture(QStringLiteral("handed.bmp")));
    QCOMPARE(w->imageWindows().size(), 1);
}

// Both starts share one fixture and therefore one set of settings. Filter index 4, no prompt to
// save and no new image all differ from the defaults seen in the other tests, so a start that
// ignored the stored values would be caught.
void TestMainWindow::settingsSurviveARestart() {
    ShellFixture f;
    {
        auto w = f.start();
        w->setGeometry(120, 90, 900, 640);
        w->localSettings().OpenFilterIndex = 4;
        w->configSettings().PromptToSave = false;
        w->controls().rbtBrightness->setChecked(true);
        w->controls().cmbCreateNewImage->setChecked(false);
        // The first window has to be closed, and then destroyed by the end of the block, before
        // the second one reads the settings.
        QVERIFY(w->close());
    }
    auto w = f.start();
    QCOMPARE(w->geometry(), QRect(120, 90, 900, 640));
    QCOMPARE(w->localSettings().OpenFilterIndex, 4);
    QCOMPARE(w->localSettings().TipNumber, 3); // each start's Techniques dialog moved it on
    QVERIFY(!w->configSettings().PromptToSave);
    QVERIFY(w->controls().rbtBrightness->isChecked());
    QVERIFY(!w->controls().cmbCreateNewImage->isChecked());
    QCOMPARE(w->gammaList(), DefaultGammaTexts());
}

// Each stored value is wrong in its own way, and all of them are present at once. The start must
// still succeed, show no message and fall back to the default for each.
void TestMainWindow::malformedSettingsGiveTheDefaults() {
    ShellFixture f;
    // The size entry agrees with the 126 bytes stored below it, so comparing lengths is not enough
    // to turn this block down; its contents have to be checked as well.
    f.setSetting(QStringLiteral("ConfigSettingsSize"), 126);
    f.setSetting(QStringLiteral("ConfigSettings"), QByteArray(126, '\x7f'));
    f.setSetting(QStringLiteral("LocalSettings"), QByteArray("short"));
    // Claims 1000 bytes although the buffer below holds four, so a reader that relied on this
    // number would run past the end of the data.
    f.setSetting(QStringLiteral("GammasBufSize"), 1000);
    f.setSetting(QStringLiteral("GammasBuffer"), QByteArray("\xff\xff\xff\x7f"));
    // A list where a single path is expected; the next line stores a number in place of a file
    // name.
    f.setSetting(QStringLiteral("DirSection/ImageDirectory"), QStringList{"a", "b"});
    f.setSetting(QStringLiteral("Recent File List/File1"), 42);
    auto w = f.start();
    QVERIFY(w->created());
    QVERIFY(f.seam.messages.isEmpty());
    QVERIFY(w->configSettings().PromptToSave);
    QCOMPARE(w->localSettings().OpenFilterIndex, 1);
    QCOMPARE(w->gammaList(), DefaultGammaTexts());
    // Either outcome is allowed: no folder at all, or one that really exists.
    QVERIFY(w->folders().ImageDirectory.isEmpty() ||
            QFileInfo(w->folders().ImageDirectory).isDir());
    QVERIFY(w->width() >= 640); // a first size of its own
    // The offscreen screen (800 x 600) is narrower than the panel wants: the whole width,
    // maximised.
    QCOMPARE(w->width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    QVERIFY(w->startsMaximized());
}

// The anchor is the fragment of the help page's address. It is empty for the contents, where the
// page opens without a place to jump to, and QUrl returns an empty string for a missing fragment.
void TestMainWindow::helpOpensItsContexts_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("first steps") << "mnHelpYourfirststep"
                                 << "context-7";
    QTest::newRow("technical support") << "mnHelpTechnicalSupport"
                                       << "context-13";
    QTest::newRow("contents") << "mnHelpContents"
                              << "";
}

void TestMainWindow::helpOpensItsContexts() {
    QFETCH(QString, item);
    QFETCH(QString, anchor);
    ShellFixture f;
    // Only a file name is stored; the check of helpFile() below shows that it is completed with
    // the program's folder.
    f.setSetting(QStringLiteral("DirSection/HelpFileName"), QStringLiteral("Russian.html"));
    auto w = f.start();
    QCOMPARE(w->helpFile(), f.folder() + QStringLiteral("/Russian.html"));
    w->findChild<QAction*>(item)->trigger();
    QVERIFY(w->helpViewer() != nullptr);
    QTextBrowser* browser = w->helpViewer()->browser();
    QCOMPARE(browser->source().fileName(), QStringLiteral("Russian.html"));
    QCOMPARE(browser->source().fragment(), anchor);
    // The address alone says nothing about the text, so a phrase from the page is looked for to
    // show that it was loaded. The umbrella test on visibility follows for the viewer window
    // itself.
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Первые шаги")));
    QVERIFY(w->helpViewer()->isVisible());
}

void TestMainWindow::cancelledLoadOpensNothing() {
    ShellFixture f;
    const QString big = f.picture(QStringLiteral("big.bmp"), 3000, 2000);
    auto w = f.start();
    f.seam.messages.clear();
    // The user presses Cancel in the progress box while the file is read.
    QTimer::singleShot(0, w.get(), [&w] { w->bottomPanel()->progressForm().btCancelClick(); });
    QVERIFY(!w->OpenImageFile(big));
    QVERIFY(w->imageWindows().isEmpty());
    QVERIFY(f.seam.messages.isEmpty());
    // A cancelled load must give up the busy state as well; the open below also shows that the
    // cancel request was not kept for the next file.
    QVERIFY(!w->Busy());
    // The next open is not cancelled.
    QVERIFY(w->OpenImageFile(big));
}

// The events live on the stack and go through sendEvent, which runs the handler before it returns
// and doesn't take ownership. Results can be compared on the next line; postEvent would need
// events made with new.
void TestMainWindow::privateMessages() {
    ShellFixture f;
    auto w = f.start();
    // Of 0x1205 the low byte 0x05 selects the tool, here kToolRefGray, and the 0x12 above it is
    // ignored.
    MainWindowMessage tool(kToolModeMessage, 0x1205); // the low byte is the tool
    QCoreApplication::sendEvent(w.get(), &tool);
    QCOMPARE(w->ToolMode(), kToolRefGray);
    QVERIFY(w->controls().btRefGray->isChecked());
    // 0x40 is no tool's number, so the request is dropped and the gray reference tool stays
    // chosen.
    MainWindowMessage bad(kToolModeMessage, 0x40);
    QCoreApplication::sendEvent(w.get(), &bad);
    QCOMPARE(w->ToolMode(), kToolRefGray);
    uint32_t added = 0;
    connect(w.get(), &TfrmMDIVRParent::colorAdded, this, [&added](uint32_t c) { added = c; });
    MainWindowMessage color(kAddColorMessage, 0x7F102030);
    QCoreApplication::sendEvent(w.get(), &color);
    // The top byte 0x7F is cut off and the three colour bytes 10, 20, 30 arrive unchanged.
    QCOMPARE(added, 0x00102030u);
    // A save request of a window of this frame runs the save dialog; of a gone one, nothing.
    ImageWindow* window = w->NewUntitledWindow(picture());
    MainWindowMessage save(kSaveImageRequest, 0, window->subWindow());
    QCoreApplication::sendEvent(w.get(), &save);
    QCOMPARE(f.seam.fileRequests.size(), 1);
    QObject stranger;
    // The sender is an object that is no window of this frame, so the number of save dialogs stays
    // at 1.
    MainWindowMessage stray(kSaveImageRequest, 0, &stranger);
    QCoreApplication::sendEvent(w.get(), &stray);
    QCOMPARE(f.seam.fileRequests.size(), 1);
}

// "command" names the action that must run, which need not be the action that carries the key:
// some menu items hold a key and pass it on to a tool bar command.
void TestMainWindow::keysRunTheirCommands_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("zoom"); // the picture's zoom after the key, from 2:1; 0: not checked
    QTest::newRow("Ctrl++") << int(Qt::Key_Plus) << "mnWindowZoomIn" << 3;
    QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << "mnWindowZoomOut" << 1;
    QTest::newRow("Ctrl+0") << int(Qt::Key_0) << "tbZoom1to1" << 1;
    QTest::newRow("Ctrl+9") << int(Qt::Key_9) << "mnWindowFitImageToWindow" << 0;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << "tbStart" << 0;
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << "tbRepeat" << 0;
}

void TestMainWindow::keysRunTheirCommands() {
    QFETCH(int, key);
    QFETCH(QString, command);
    QFETCH(int, zoom);
    ShellFixture f;
    auto w = f.start();
    auto* child = dynamic_cast<TfrmMDIChild*>(w->NewUntitledWindow(picture()));
    QVERIFY(child != nullptr);
    // Starting at 2 gives the zoom keys something to change: in leads to 3, out to 1, and Ctrl+0
    // to 1. From 1 the last one would show no difference.
    child->SetZoom(2);
    if (command == QStringLiteral("tbRepeat")) {
        // Repeat stays disabled until a correction has run, and a disabled action doesn't answer
        // to its key.
        w->controls().tbStart->trigger(); // a correction to repeat
        QVERIFY(w->controls().tbRepeat->isEnabled());
    }
    w->activateWindow(); // window shortcuts work in the active window
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* action = w->findChild<QAction*>(command);
    QVERIFY(action != nullptr);
    // The spy is set up after the preparations, so it counts what the key press causes. Exactly
    // one run is demanded: 0 means the key is lost, 2 that it is handled twice.
    QSignalSpy ran(action, &QAction::triggered);
    QTest::keyClick(w.get(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(ran.count(), 1);
    if (zoom != 0)
        QCOMPARE(child->Zoom().Zoom(), zoom);
}

// Sends wheel events straight to the picture's viewport and follows the zoom up one step, back in
// two halves, and then below 1:1.
void TestMainWindow::ctrlWheelZooms() {
    ShellFixture f;
    auto w = f.start();
    auto* child = dynamic_cast<TfrmMDIChild*>(w->NewUntitledWindow(picture()));
    QVERIFY(child != nullptr);
    QWidget* view = child->findChild<QWidget*>(QStringLiteral("ImageView"));
    QVERIFY(view != nullptr);
    // A scroll area receives wheel events through its viewport. The cast is unchecked, so
    // "ImageView" has to remain a QAbstractScrollArea.
    QWidget* viewport = static_cast<QAbstractScrollArea*>(view)->viewport();
    // Turns the wheel by delta, in Qt's angle units, at the middle of the view. The pixel delta
    // stays empty, as with an ordinary mouse wheel.
    const auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    // One notch is 120 units and takes the zoom from 1 to 2. Nothing may be left over from it, or
    // the halves below would not add up as expected.
    turn(QWheelEvent::DefaultDeltasPerStep, Qt::ControlModifier);
    QCOMPARE(child->Zoom().Zoom(), 2);
    // Parts of a notch add up to a step.
    turn(-QWheelEvent::DefaultDeltasPerStep / 2, Qt::ControlModifier);
    QCOMPARE(child->Zoom().Zoom(), 2);
    // The second -60 completes the notch: -60 and -60 make -120, one step from 2 back to 1.
    turn(-QWheelEvent::DefaultDeltasPerStep / 2, Qt::ControlModifier);
    QCOMPARE(child->Zoom().Zoom(), 1);
    turn(-QWheelEvent::DefaultDeltasPerStep, Qt::ControlModifier);
    QCOMPARE(child->Zoom().Zoom(), TZoomModel::ZoomedOut(1));
    // Without Ctrl the wheel does not zoom.
    turn(QWheelEvent::DefaultDeltasPerStep, Qt::NoModifier);
    QCOMPARE(child->Zoom().Zoom(), TZoomModel::ZoomedOut(1));
}

// When two enabled commands hold the same key, Qt treats it as ambiguous and runs neither, so a
// clash silently disables both. The test enters every key with its owner in one map and fails on a
// second claim.
void TestMainWindow::noTwoCommandsShareAKey() {
    ShellFixture f;
    auto w = f.start();
    w->NewUntitledWindow(picture()); // its window's actions count too
    QMap<QString, QString> owners;   // key -> the command that has it
    const auto claim = [&](const QString& name, const QList<QKeySequence>& keys) {
        for (const QKeySequence& key : keys) {
            const QString text = key.toString(QKeySequence::PortableText);
            // Inside the lambda a failure leaves just the lambda. The test is marked as failed,
            // and the remaining commands are still examined.
            QVERIFY2(!owners.contains(text),
                     qPrintable(text + QStringLiteral(": ") + owners.value(text) + " and " + name));
            owners.insert(text, name);
        }
    };
    // Name and text are joined so that an action without an object name can still be recognised in
    // the failure message.
    for (const QAction* a : w->findChildren<QAction*>())
        claim(a->objectName() + a->text(), a->shortcuts());
    for (const QShortcut* s : w->findChildren<QShortcut*>())
        claim(s->objectName(), s->keys());
    // Without this check the test would also pass if no keys were found at all.
    for (const char* expected : {"Ctrl++", "Ctrl+-", "Ctrl+0", "Ctrl+9", "Ctrl+Return", "Ctrl+R"})
        QVERIFY2(owners.contains(QLatin1String(expected)), expected);
}

void TestMainWindow::noMenuHasTwoItemsWithOneMnemonic_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("English.ini");
    QTest::newRow("Russian") << QStringLiteral("Russian.ini");
}

// Two visible items with the same mnemonic make that key merely move between them instead of
// running one, so each menu may use a letter once. The same letter in different menus is fine.
void TestMainWindow::noMenuHasTwoItemsWithOneMnemonic() {
    QFETCH(QString, language);
    ShellFixture f;
    f.setSetting(QStringLiteral("DirSection/LanguageFileName"), language);
    auto w = f.start();
    w->NewUntitledWindow(picture()); // items some windows fill in, such as the recent files
    // The menu bar and the program's own menus (Qt's window menus are named by nobody).
    QList<const QWidget*> menus{w->menuBar()};
    for (QMenu* popup : w->findChildren<QMenu*>())
        if (!popup->objectName().isEmpty())
            menus << popup;
    QStringList clashes;
    for (const QWidget* menu : menus) {
        // Created anew for every menu, which keeps the comparison within one menu.
        QMap<int, QString> taken; // mnemonic key -> the item that has it
        for (const QAction* a : menu->actions()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
            if (!a->isVisible() || mnemonic.isEmpty())
                continue;
            // The mnemonic comes as Alt plus a key, and key() drops the Alt: "&Open..." gives
            // Alt+O and is entered as O.
            const int key = mnemonic[0].key();
            if (taken.contains(key))
                clashes << menu->objectName() + QStringLiteral(": ") + taken.value(key) +
                               QStringLiteral(" and ") + a->text();
            // After a clash the later item replaces the earlier one, so a third item with this key
            // would be reported against the second.
            taken.insert(key, a->text());
        }
    }
    // Clashes are gathered over all menus and reported together, so one run shows the whole list.
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
}

// Supplies main() with the application object the widgets need. The moc include below must stay,
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
