// Colour collections in the program: the palette strip, the collection commands of the main
// window, the colour dialog, the collection organizer and the clipboard exchange of entries.

#include "app/core/collections/collection_chunks.h"
#include "app/core/collections/collection_texts.h"
#include "app/core/marks/ref_region_list.h"
#include "app/core/storage/folder_settings.h"
#include "app/core/storage/program_folder.h"
#include "app/core/texts/language_text_source.h"
#include "app/ui/collections/col_select.h"
#include "app/ui/collections/collection_commands.h"
#include "app/ui/collections/collection_organizer.h"
#include "app/ui/collections/palette_panel.h"
#include "app/ui/image_window/tool_context.h"
#include "app/ui/main_window/main_actions.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/operations/correction_preview_form.h"
#include "tests/support/fifo.h"
#include "tests/support/full_disk.h"
#include "tests/support/ui/shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

using namespace varnell;

namespace {

// The clipboard format name that the tests look for and also give to the organizer's clipboard
// object. It must be the same in both places, or an entry copied by one side would not be offered
// for pasting by the other.
const QString kFormat = QString::fromLatin1(kCollectionClipboardFormat);

// VARNELL_SOURCE_DIR must be a string literal, since it is joined with "/data/" at compile time.
// The result ends the folder part with a slash, so the name is given relative to the data folder,
// such as "Language/English.ini".
QString sourceData(const QString& name) {
    return QStringLiteral(VARNELL_SOURCE_DIR "/data/") + name;
}

// The English texts, for forms made without the main window.
struct EnglishTexts {
    TLanguage table;
    TYclLanguage tags{QStringLiteral(VARNELL_SOURCE_DIR "/data")};
    // Members are constructed in the order they are declared, and source is made from table and
    // tags, so it has to stay below both. The files are read in the constructor body, after all
    // three exist.
    LanguageTextSource source{table, tags};
    EnglishTexts() {
        table.LoadFromFile(sourceData(QStringLiteral("Language/English.ini")));
        tags.LoadLanguage(sourceData(QStringLiteral("Language/English.ini")));
    }
    QString common(int position) const {
        return table.GetString(QStringLiteral("Common"), position);
    }
};

std::unique_ptr<TPaletteEntry> entry(uint32_t color, const QString& comment = {},
                                     const QByteArray& picture = {}) {
    // SetPicture is called even without a picture, with a size of 0. Such an entry counts as
    // having none: panelDeleteAndReplace replaces an entry by one made here and expects
    // HasPicture() to be false.
    auto e = TPaletteList::NewEntry(color, comment);
    e->SetPicture(reinterpret_cast<const uint8_t*>(picture.constData()),
                  static_cast<size_t>(picture.size()));
    return e;
}

// A packed 24-bit DIB of one colour.
QByteArray dibBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    // The arguments come as red, green, blue and are turned round, because a 24-bit DIB stores
    // each pixel as blue, green, red. dibBytes(12, 8, 10, 10, 250) passes {250, 10, 10} and is
    // painted as the blue QColor(10, 10, 250).
    auto picture = test::SolidPicture(width, height, {b, g, r});
    const MemoryBlock* block = picture->Block();
    // The picture, and its block with it, goes at the end of the function. This QByteArray
    // constructor copies the bytes, so the result stays valid.
    return QByteArray(reinterpret_cast<const char*>(block->data()),
                      static_cast<qsizetype>(block->size()));
}

// An entry without a picture gives an empty array instead of reading through Picture, so a lost
// picture shows up as a failed comparison and not as a crash.
QByteArray pictureOf(const TPaletteEntry& e) {
    return e.HasPicture()
               ? QByteArray(reinterpret_cast<const char*>(e.Picture->data()), e.PictureSize)
               : QByteArray();
}

// Entry i gets the red value 10 * i and the comment i, so that a test can tell by colour or by
// comment where an entry went. The entries go straight into the list and not through panel.Add(),
// which leaves Modified() false; the Refresh() then lets the panel take account of them. Up to 25
// entries keep distinct colours in order, as 10 * 26 no longer fits a byte.
void fill(TPalettePanel& panel, int count) {
    for (int i = 0; i < count; ++i)
        panel.List().Add(entry(PackColor(uint8_t(10 * i), 0, 0), QString::number(i)));
    panel.Refresh();
}

// A copy of the colours in list order. Taken before a change, it stays as it was and can be
// compared with the list afterwards, which checks order and count at once.
QList<uint32_t> colors(const TPaletteList& list) {
    QList<uint32_t> c;
    for (int i = 0; i < list.Count(); ++i)
        c << list.Items(i)->Color;
    return c;
}

// False when the file cannot be opened or takes fewer bytes than given. The QFile is closed on
// return, so the bytes are in the file before the program under test reads it.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that
// compares two results should know that one of them has content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A colour dialog answer: the colour and comment typed in, then OK.
std::function<int(QDialog&)> colorAnswer(int r, int g, int b, const QString& comment) {
    // The values are captured by copy, because the answer runs later, when the program opens the
    // dialog and the arguments of this call are gone. The fields are found by object name and used
    // without a check, so a renamed field stops the test right here.
    return [=](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edtR"))->setText(QString::number(r));
        d.findChild<QLineEdit*>(QStringLiteral("edtG"))->setText(QString::number(g));
        d.findChild<QLineEdit*>(QStringLiteral("edtB"))->setText(QString::number(b));
        d.findChild<QPlainTextEdit*>(QStringLiteral("Memo"))->setPlainText(comment);
        // The OK button is not pressed: the returned code alone is the answer the seam hands on as
        // the result of the dialog.
        return int(QDialog::Accepted);
    };
}

std::array<int, 3> rgbOf(const TfrmColor& d) {
    return {d.Red(), d.Green(), d.Blue()};
}

// A text of the colour dialog in the language the main window took.
QString colorDialogText(const TfrmMDIVRParent& w, int position) {
    // Position 0 is the caption when a colour is added and position 1 the caption when one is
    // edited. The text is taken from the window, so the tests hold for whichever language start()
    // chose.
    return w.texts().text(QStringLiteral("Color Dialog"), position);
}

// The reference is good only as long as the window. Tests that start the program twice therefore
// ask for the panel again after each start.
TPalettePanel& panelOf(TfrmMDIVRParent& w) {
    return *qobject_cast<TPalettePanel*>(w.controls().cmpPalette);
}

} // namespace

// QtTest runs the private slots in the order declared here, and a slot named like another with
// _data at its end supplies that one's rows. The tests first drive the strip by itself, then the
// main window, the colour dialog and the organizer. Each builds its own objects, but the
// clipboard, VARNELL_HOME and the QSettings path belong to the whole process: every ShellFixture
// sets the last two anew, while the clipboard still holds what an earlier test left there.
class TestCollections : public QObject {
    Q_OBJECT
private slots:
    void panelSelectionAndPositionAreClamped();
    void panelAddScrollsToTheNewEntry();
    void panelMoveCurrent_data();
    void panelMoveCurrent();
    void panelDeleteAndReplace();
    void panelMouse();
    void panelPaintsColoursAndPictures();

    void startUpScalesTheStripAndLoadsTheCollection();
    void startUpIsNotHeldByANamedPipe();
    void shippedCollectionsAreOfferedInThePopupMenu();
    void anInstalledProgramWritesTheUsersCopiesOfItsCollections();
    void selectionGivesTheHintAndTheCurrentColour();
    void addEditAndDeleteThroughTheColourDialog();
    void doubleClickAddsOrEdits();
    void fromImageTakesTheRegionsColourAndPicture();
    void fromImageInTheMainWindow();
    void copyAndPasteThroughTheClipboard();
    void pasteWithoutCollectionDataAddsNothing();
    void loadErrorsShowTheirMessages_data();
    void loadErrorsShowTheirMessages();
    void saveErrorsShowTheirMessage();
    void failedSavesSayItAndKeepTheFile_data();
    void failedSavesSayItAndKeepTheFile();
    void openAndSaveCollectionFiles();
    void eightBitCommentsReadInTheProgramsLanguage_data();
    void eightBitCommentsReadInTheProgramsLanguage();
    void closingSavesOrAsks();
    void viewPicturesToggles();

    void colorDialogLinksItsFields();
    void colorDialogSystemPalette();

    void organizerEnabling();
    void organizerCopyToAndPasteFrom();
    void organizerCutCopyPasteDeleteAndEdit();
    void organizerOpenAndCaption();
    void organizerRunsFromTheMainWindow();
};

void TestCollections::panelSelectionAndPositionAreClamped() {
    TPalettePanel panel;
    QSignalSpy changed(&panel, &TPalettePanel::ColorChanged);
    // Selecting in an empty strip gives -1, and the signal is sent all the same: listeners hear of
    // it even when there is no colour to show.
    panel.SetSelected(3);
    QCOMPARE(panel.PressedButton(), -1); // empty
    QCOMPARE(changed.count(), 1);
    fill(panel, 8);
    // Beyond the end the last entry is taken, 8 - 1 = 7. It has no right neighbour, so the arrow
    // that would move it right is disabled.
    panel.SetSelected(20);
    QCOMPARE(panel.PressedButton(), 7);
    QVERIFY(panel.arrowButton(TPalettePanel::Arrow::MoveLeft)->isEnabled());
    QVERIFY(!panel.arrowButton(TPalettePanel::Arrow::MoveRight)->isEnabled());
    panel.SetSelected(-5);
    QCOMPARE(panel.PressedButton(), 0);
    QVERIFY(!panel.arrowButton(TPalettePanel::Arrow::MoveLeft)->isEnabled());
    QVERIFY(panel.arrowButton(TPalettePanel::Arrow::MoveRight)->isEnabled());
    // One signal for each of the three SetSelected() calls so far, the one on the empty strip
    // included. Filling and refreshing the panel sent none.
    QCOMPARE(changed.count(), 3);
    panel.SetPosition(10);
    QCOMPARE(panel.Position(), 3); // 8 - 5
    QVERIFY(panel.arrowButton(TPalettePanel::Arrow::ScrollLeft)->isEnabled());
    QVERIFY(!panel.arrowButton(TPalettePanel::Arrow::ScrollRight)->isEnabled());
    panel.SetPosition(-1);
    QCOMPARE(panel.Position(), 0);
    QVERIFY(!panel.arrowButton(TPalettePanel::Arrow::ScrollLeft)->isEnabled());
    QVERIFY(panel.arrowButton(TPalettePanel::Arrow::ScrollRight)->isEnabled());
    // Selecting and scrolling do not count as changes to the collection, so they never lead to a
    // question about saving it.
    QVERIFY(!panel.Modified());
    panel.arrowButton(TPalettePanel::Arrow::ScrollRight)->click();
    QCOMPARE(panel.Position(), 1);
    // Sizes below 11 become 10.
    panel.SetButtonWidth(4);
    QCOMPARE(panel.ButtonWidth(), 10);
}

void TestCollections::panelAddScrollsToTheNewEntry() {
    TPalettePanel panel;
    QSignalSpy changed(&panel, &TPalettePanel::ColorChanged);
    for (int i = 0; i < 7; ++i) {
        panel.Add(entry(PackColor(1, 2, uint8_t(i))));
        QCOMPARE(panel.PressedButton(), i);
        // Five entries are visible, so a new entry i sits in the last visible place when the strip
        // starts at i - 4. For i = 6 the strip shows entries 2 to 6; up to i = 4 it need not
        // scroll at all.
        QCOMPARE(panel.Position(), std::max(0, i - 4));
    }
    QVERIFY(panel.Modified());
    // Each Add() selects its new entry and reports that once, even though it may also scroll.
    QCOMPARE(changed.count(), 7);
    TPaletteEntry current;
    QVERIFY(panel.GetCurrent(current));
    QCOMPARE(current.Color, PackColor(1, 2, 6));
    // Reset goes back to the first entry and leaves the entries alone; an emptied panel would have
    // -1 selected.
    panel.Reset();
    QCOMPARE(panel.PressedButton(), 0);
    QCOMPARE(panel.Position(), 0);
}

void TestCollections::panelMoveCurrent_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("newSelected");
    QTest::addColumn<int>("newPosition");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("swapped");
    // Eight entries, five shown.
    QTest::newRow("first left") << 0 << 0 << -1 << 0 << 0 << false << false;
    // With position 3 the strip shows entries 3 to 7. Entry 7 has nowhere to go, so nothing is
    // swapped and the collection does not become modified.
    QTest::newRow("last right") << 7 << 3 << +1 << 7 << 3 << false << false;
    QTest::newRow("inside") << 2 << 0 << +1 << 3 << 0 << true << true;
    // Entries 0 to 4 are visible. Entry 4 becomes entry 5, and the strip scrolls by one to show 1
    // to 5, so the moved entry stays in sight.
    QTest::newRow("past the last visible") << 4 << 0 << +1 << 5 << 1 << true << true;
    // The same at the other edge: 3 to 7 are visible, entry 3 becomes entry 2 and the strip steps
    // back to position 2.
    QTest::newRow("before the first visible") << 3 << 3 << -1 << 2 << 2 << true << true;
}

void TestCollections::panelMoveCurrent() {
    QFETCH(int, selected);
    QFETCH(int, position);
    QFETCH(int, delta);
    QFETCH(int, newSelected);
    QFETCH(int, newPosition);
    QFETCH(bool, modified);
    QFETCH(bool, swapped);
    TPalettePanel panel;
    fill(panel, 8);
    panel.SetSelected(selected);
    // The position is set after the selection, so that the move starts from the row's position
    // whatever selecting did to it.
    panel.SetPosition(position);
    const QList<uint32_t> before = colors(panel.List());
    panel.MoveCurrent(delta);
    QCOMPARE(panel.PressedButton(), newSelected);
    QCOMPARE(panel.Position(), newPosition);
    QCOMPARE(panel.Modified(), modified);
    // The expected order is worked out from the old one by exchanging two neighbours. In the row
    // "inside" the reds 0, 10, 20, 30 become 0, 10, 30, 20; a move that copied an entry or lost
    // one would differ from this.
    QList<uint32_t> expected = before;
    if (swapped)
        expected.swapItemsAt(selected, newSelected);
    QCOMPARE(colors(panel.List()), expected);
}

void TestCollections::panelDeleteAndReplace() {
    TPalettePanel panel;
    panel.DeleteCurrent(); // empty: nothing
    QVERIFY(!panel.Modified());
    fill(panel, 6);
    panel.SetSelected(5);
    panel.SetPosition(1);
    // The last of six entries goes. The selection falls back to the new last one, 4, and the
    // position from 1 to 0, because five entries fill the strip exactly and leave nothing to
    // scroll.
    panel.DeleteCurrent();
    QCOMPARE(panel.List().Count(), 5);
    QCOMPARE(panel.PressedButton(), 4);
    QCOMPARE(panel.Position(), 0);
    QVERIFY(panel.Modified());
    // The three bytes are no DIB. This panel is never shown, and only whether a picture is there
    // matters here.
    panel.List().Items(4)->SetPicture(reinterpret_cast<const uint8_t*>("abc"), 3);
    // The whole entry is exchanged, not just its colour and comment, so the old entry's picture
    // goes with it.
    panel.ReplaceCurrent(entry(0x00ABCDEF, QStringLiteral("new")));
    QCOMPARE(panel.PressedButton(), 4);
    QCOMPARE(panel.List().Items(4)->Color, 0x00ABCDEFu);
    QVERIFY(!panel.List().Items(4)->HasPicture());
    // This ends only if DeleteCurrent() removes an entry each time, which needs a valid selection
    // to be left after every deletion.
    while (!panel.IsEmpty())
        panel.DeleteCurrent();
    QCOMPARE(panel.PressedButton(), -1);
    QVERIFY(panel.Current() == nullptr);
}

void TestCollections::panelMouse() {
    TPalettePanel panel;
    panel.SetButtonWidth(45);
    panel.SetButtonHeight(40);
    fill(panel, 8);
    panel.SetSelected(0);
    // Position 2 scrolls the selected entry 0 out of sight. The clicks below then have to add the
    // position to the slot under the mouse.
    panel.SetPosition(2);
    panel.show();
    QSignalSpy clicks(&panel, &TPalettePanel::ColorClick);
    QSignalSpy doubles(&panel, &TPalettePanel::DblClick);
    QTest::mouseClick(panel.strip(), Qt::LeftButton, {}, QPoint(100, 20)); // 100 div 45 + 2
    QCOMPARE(panel.PressedButton(), 4);
    QCOMPARE(clicks.count(), 1);
    QTest::mouseDClick(panel.strip(), Qt::LeftButton, {}, QPoint(100, 20));
    QCOMPARE(doubles.count(), 1);
    // This point lies in slot 0, which is entry 2. A right button that selected would therefore
    // show up as 2 instead of 4.
    QTest::mouseClick(panel.strip(), Qt::RightButton, {}, QPoint(10, 20));
    QCOMPARE(panel.PressedButton(), 4); // only the left button selects
    // The entry that was number 4 is now number 5 and is still the selected one. Its comment "4",
    // given by fill(), shows that the entry itself moved and not just the selection.
    panel.arrowButton(TPalettePanel::Arrow::MoveRight)->click();
    QCOMPARE(panel.PressedButton(), 5);
    QCOMPARE(panel.List().Items(5)->Comment, QStringLiteral("4"));
}

void TestCollections::panelPaintsColoursAndPictures() {
    TPalettePanel panel;
    panel.SetButtonWidth(45);
    panel.SetButtonHeight(40);
    panel.List().Add(entry(PackColor(200, 10, 10)));
    panel.List().Add(entry(PackColor(10, 200, 10), QString(), dibBytes(12, 8, 10, 10, 250)));
    panel.Refresh();
    panel.SetSelected(0);
    panel.show();
    const TPaletteGeometry& g = panel.Geometry();
    // Paints the strip anew at each call and reads the centre of a slot's inner rectangle. Whether
    // the slot is selected has to be passed in, as the inner rectangle depends on it.
    auto pixel = [&](int slot, bool selected) {
        const QImage strip = panel.strip()->grab().toImage();
        const QPoint centre = InnerRect(CellRect(slot, g), selected).center();
        return QColor(strip.pixel(centre));
    };
    QCOMPARE(pixel(0, true), QColor(200, 10, 10));
    QCOMPARE(pixel(1, false), QColor(10, 200, 10)); // pictures not drawn
    panel.SetDrawPictures(true);
    QCOMPARE(pixel(1, false), QColor(10, 10, 250));
    // The picture is centred: the corner of the inner rectangle shows the strip behind it.
    const QImage strip = panel.strip()->grab().toImage();
    // The picture is only 12 by 8 pixels in a 45 by 40 button, so the corner of the inner
    // rectangle must not have its colour. A picture stretched over the cell would.
    const QRect inner = InnerRect(CellRect(1, g), false);
    QVERIFY(QColor(strip.pixel(inner.topLeft())) != QColor(10, 10, 250));
    // The selected cell is a checkerboard of two colours.
    const QRect cell = CellRect(0, g);
    // Two pixels side by side near the edge of the cell differ, which a frame of one colour would
    // not give.
    QVERIFY(strip.pixel(cell.left() + 2, cell.top() + 2) !=
            strip.pixel(cell.left() + 3, cell.top() + 2));
}

void TestCollections::startUpScalesTheStripAndLoadsTheCollection() {
    ShellFixture f;
    const QString file = f.folder() + QStringLiteral("/start.col");
    TPaletteList list;
    list.Add(entry(PackColor(1, 2, 3), QStringLiteral("first")));
    list.Add(entry(PackColor(4, 5, 6)));
    QVERIFY(list.SaveToFile(file));
    // The setting has to be stored before start(), since the collection is loaded while the main
    // window starts up.
    f.setSetting(QStringLiteral("DirSection/PaletteFileName"), file);
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    QCOMPARE(panel.List().Count(), 2);
    QVERIFY(!panel.Modified());
    QCOMPARE(panel.PressedButton(), 0);
    // Loading selects the first entry, and that selection also makes it the program's current
    // colour.
    QCOMPARE(w->configSettings().CurrentColor, (std::array<uint8_t, 3>{1, 2, 3}));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The expected size is computed with the screen's own resolution, so the test holds on any
    // display. The width goes by the horizontal value and the height by the vertical one.
    QCOMPARE(panel.ButtonWidth(), ScaleByResolution(45, screen->logicalDotsPerInchX()));
    QCOMPARE(panel.ButtonHeight(), ScaleByResolution(40, screen->logicalDotsPerInchY()));
    QVERIFY(panel.MoveLeft());
    QVERIFY(panel.DrawPictures());
    QVERIFY(w->findChild<QAction*>(QStringLiteral("mnEditCollection"))->isEnabled());
    // A collection file that is gone: no message, no file name.
    ShellFixture g;
    g.setSetting(QStringLiteral("DirSection/PaletteFileName"), g.folder() + "/gone.col");
    // The first window is still open, but the second fixture has already pointed VARNELL_HOME and
    // QSettings at its own folder, so this window starts with g's settings.
    auto w2 = g.start();
    QVERIFY(g.seam.messages.isEmpty());
    QVERIFY(w2->folders().PaletteFileName.isEmpty());
    QVERIFY(panelOf(*w2).IsEmpty());
    QVERIFY(!w2->findChild<QAction*>(QStringLiteral("mnEditCollection"))->isEnabled());
}

// A named pipe stored as the collection file is not waited for: the program comes up with an
// empty collection, as for a file that is gone, and opening the pipe by hand does the same.
void TestCollections::startUpIsNotHeldByANamedPipe() {
    ShellFixture f;
    const QString pipe = f.folder() + QStringLiteral("/pipe.col");
    QVERIFY(test::makeFifo(QFile::encodeName(pipe).toStdString()));
    f.setSetting(QStringLiteral("DirSection/PaletteFileName"), pipe);
    // Opening a named pipe for reading normally waits until something opens it for writing. The
    // guard is therefore in place before the first attempt, and it lives to the end of the test,
    // so it also covers the load by hand below.
    const test::HangGuard guard;
    auto w = f.start();
    QVERIFY(f.seam.messages.isEmpty());
    QVERIFY(w->folders().PaletteFileName.isEmpty());
    QVERIFY(panelOf(*w).IsEmpty());
    QVERIFY(!w->collections()->LoadCollection(pipe));
    QVERIFY(panelOf(*w).IsEmpty());
}

void TestCollections::shippedCollectionsAreOfferedInThePopupMenu() {
    ShellFixture f;
    auto w = f.start();
    const QString folder = w->folders().PaletteDirectory;
    QVERIFY(QFileInfo(folder).isDir());
    QMenu* popup = w->controls().PopupMenuCollection;
    QMenu* files = w->controls().CollectionMenuItem;
    // The popup menu is brought up to date by this signal. Sending it by hand does the same work
    // without putting a menu on the screen.
    emit popup->aboutToShow();
    QVERIFY(!files->menuAction()->isVisible()); // no collection files yet
    for (const char* name : {"Colour checker.col", "Everyday colours.col"})
        QVERIFY(QFile::copy(sourceData(QStringLiteral("Collection/")) + QLatin1String(name),
                            folder + QLatin1Char('/') + QLatin1String(name)));
    emit popup->aboutToShow();
    QVERIFY(files->menuAction()->isVisible());
    QVERIFY(w->controls().CollectionDivMenuItem->isVisible());
    QStringList captions;
    for (QAction* a : files->actions())
        captions << a->text();
    QCOMPARE(captions, (QStringList{"Colour checker.col", "Everyday colours.col"}));
    // The strip is still empty, so there is no current entry to copy; once a collection is loaded
    // the item is enabled.
    QVERIFY(!w->controls().CopyColorMenuItem->isEnabled());
    files->actions().first()->trigger();
    TPalettePanel& panel = panelOf(*w);
    QCOMPARE(panel.List().Count(), 24);
    QCOMPARE(w->folders().PaletteFileName, folder + QStringLiteral("/Colour checker.col"));
    QCOMPARE(panel.toolTip(), QStringLiteral("dark skin\nR:115, G:82, B:68"));
    emit popup->aboutToShow();
    QVERIFY(w->controls().CopyColorMenuItem->isEnabled());
    // A changed collection is saved (Yes) before the other one is loaded.
    panel.DeleteCurrent();
    f.seam.messageAnswers << MessageAnswer::Yes;
    // The answer Yes writes the 23 entries left after the deletion to the old file, and then the
    // new collection of 19 replaces them in the strip. Loading first would put the wrong entries
    // into the old file, which is why the old file is read back below.
    files->actions().at(1)->trigger();
    QCOMPARE(f.seam.messageTexts(), QStringList{f.common(1)});
    QCOMPARE(panel.List().Count(), 19);
    TPaletteList saved;
    QVERIFY(saved.LoadFromFile(folder + QStringLiteral("/Colour checker.col")));
    QCOMPARE(saved.Count(), 23);
}

// A program folder that the install rules marked, writable as it is for root: the strip shows
// the user's copy of the shipped colour checker in the user's data folder, a change is saved
// there at the end, and the shipped file stays as it was, even when the user opens it.
void TestCollections::anInstalledProgramWritesTheUsersCopiesOfItsCollections() {
    ShellFixture f;
    const QDir program(f.folder());
    QVERIFY(program.mkpath(QStringLiteral("Collection")));
    const QString name = QStringLiteral("/Colour checker.col");
    const QString shipped = program.filePath(QStringLiteral("Collection")) + name;
    QVERIFY(QFile::copy(sourceData(QStringLiteral("Collection")) + name, shipped));
    // The marker is created empty: its being there is what makes the program treat the folder as
    // an installed one.
    QFile marker(program.filePath(QLatin1String(kInstalledMarkerName)));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    const QString dataHome = program.filePath(QStringLiteral("user-data"));
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // The user's data folder is moved into the temporary folder before the program starts, so that
    // the test does not touch the real collections of whoever runs it.
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    // QVERIFY and QCOMPARE leave the function when they fail, so the variable is put back by a
    // guard and not by a last statement. An empty saved value is taken to mean that it was not
    // set.
    const auto restore = qScopeGuard([&] {
        if (savedDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome);
    });
    // Asked for after XDG_DATA_HOME has been changed, because the location is derived from it. The
    // next check makes sure of this before the program writes anything.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                        QStringLiteral("/Collection");
    QVERIFY(own.startsWith(dataHome));
    {
        auto w = f.start();
        QCOMPARE(w->folders().PaletteDirectory, own);
        QCOMPARE(w->folders().PaletteFileName, own + name);
        QCOMPARE(panelOf(*w).List().Count(), 24);
        // With this setting the collection is saved on closing without a question, so no message
        // needs an answer here.
        w->configSettings().SaveCollectionOnExit = true;
        panelOf(*w).DeleteCurrent();
        w->close();
    }
    TPaletteList user;
    QVERIFY(user.LoadFromFile(own + name));
    // 24 shipped entries less the one deleted. The window has been destroyed at the end of the
    // block, so the file is read after all its closing work is done.
    QCOMPARE(user.Count(), 23);
    // The shipped file opened by the user and changed is saved as the user's copy too.
    {
        auto w = f.start();
        // Loading the shipped file by hand brings back all 24 entries, not the 23 of the user's
        // copy. Two deletions and the save on closing then leave 22 in the user's copy, while the
        // shipped file keeps its 24.
        QVERIFY(w->collections()->LoadCollection(shipped));
        QCOMPARE(panelOf(*w).List().Count(), 24);
        panelOf(*w).DeleteCurrent();
        panelOf(*w).DeleteCurrent();
        w->close();
    }
    QVERIFY(user.LoadFromFile(own + name));
    QCOMPARE(user.Count(), 22);
    TPaletteList untouched;
    QVERIFY(untouched.LoadFromFile(shipped));
    QCOMPARE(untouched.Count(), 24);
}

void TestCollections::selectionGivesTheHintAndTheCurrentColour() {
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    w->collections()->AddColor(7, 8, 9, QStringLiteral("ab\ncd"), nullptr);
    // The hint takes only the first line of a comment, "ab" of "ab\ncd", and puts the three values
    // on a line of their own.
    QCOMPARE(panel.toolTip(), QStringLiteral("ab\nR:7, G:8, B:9"));
    QCOMPARE(w->configSettings().CurrentColor, (std::array<uint8_t, 3>{7, 8, 9}));
    // The tune dialog's base colour, blue, green, red.
    QCOMPARE(w->bottomPanel()->tuneForm().BaseColor(), (std::array<uint8_t, 3>{9, 8, 7}));
    // The colour-picking tool's message.
    QCoreApplication::postEvent(w.get(), new MainWindowMessage(kAddColorMessage, 0x00030201));
    // Delivers the message at once, without an event loop. Red is in the lowest byte of the packed
    // colour, so 0x00030201 is R 1, G 2, B 3.
    QCoreApplication::sendPostedEvents(w.get());
    QCOMPARE(panel.List().Count(), 2);
    // Without a comment the hint is the values alone, with no empty line above them.
    QCOMPARE(panel.toolTip(), QStringLiteral("R:1, G:2, B:3"));
    QCOMPARE(panel.List().Items(1)->Comment, QString());
    QVERIFY(!panel.List().Items(1)->HasPicture());
    QVERIFY(panel.Modified());
}

void TestCollections::addEditAndDeleteThroughTheColourDialog() {
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    const MainControls& c = w->controls();
    w->configSettings().CurrentColor = {50, 60, 70};
    // Add: the dialog starts from the current colour with an empty comment.
    QStringList seen;
    // The answer notes what the dialog shows before colorAnswer() types over it. The list is
    // captured by reference, and it is filled by the time trigger() returns, because the seam
    // answers the dialog during that call.
    f.seam.modalAnswers << [&seen](QDialog& d) {
        seen << d.windowTitle() << d.findChild<QLineEdit*>(QStringLiteral("edtG"))->text()
             << d.findChild<QPlainTextEdit*>(QStringLiteral("Memo"))->toPlainText();
        return colorAnswer(10, 20, 30, QStringLiteral("new"))(d);
    };
    c.mnAddCollection->trigger();
    QCOMPARE(seen, (QStringList{colorDialogText(*w, 0), "60", ""}));
    QCOMPARE(panel.List().Count(), 1);
    QCOMPARE(panel.List().Items(0)->Color, PackColor(10, 20, 30));
    QCOMPARE(panel.List().Items(0)->Comment, QStringLiteral("new"));
    QVERIFY(c.mnEditCollection->isEnabled());

    // Edit without a new colour: the comment changes, the picture stays.
    const QByteArray picture = dibBytes(4, 3, 1, 2, 3);
    // The block is built in a lambda that is called on the spot, so that a filled copy of the
    // bytes can be passed as the picture. The array picture itself stays for the comparison below.
    w->collections()->AddColor(1, 2, 3, QStringLiteral("old"), [&] {
        auto b = MemoryBlock::create(size_t(picture.size()));
        memcpy(b->data(), picture.constData(), b->size());
        return b;
    }());
    // Adding the entry has set the flag. It is cleared so that the check below can only be met by
    // the edit of the comment.
    panel.SetModified(false);
    // The colour typed is the one the entry has already, and that is what decides that the picture
    // is kept.
    f.seam.modalAnswers << colorAnswer(1, 2, 3, QStringLiteral("renamed"));
    c.mnEditCollection->trigger();
    QCOMPARE(panel.List().Items(1)->Comment, QStringLiteral("renamed"));
    QCOMPARE(pictureOf(*panel.List().Items(1)), picture);
    QVERIFY(panel.Modified()); // a changed comment is kept by the next save
    QCOMPARE(panel.toolTip(), QStringLiteral("renamed\nR:1, G:2, B:3"));

    // Edit with a new colour: a new entry without the picture.
    f.seam.modalAnswers << colorAnswer(9, 9, 9, QStringLiteral("gray"));
    c.mnEditCollection->trigger();
    QCOMPARE(panel.List().Items(1)->Color, PackColor(9, 9, 9));
    // The picture went with the old colour 1, 2, 3. A changed colour gives a new entry in the same
    // place, so the count stays at two.
    QVERIFY(!panel.List().Items(1)->HasPicture());
    QCOMPARE(panel.List().Items(1)->Comment, QStringLiteral("gray"));

    // Cancel changes nothing.
    f.seam.modalAnswers << [](QDialog&) { return int(QDialog::Rejected); };
    c.mnEditCollection->trigger();
    QCOMPARE(panel.List().Items(1)->Color, PackColor(9, 9, 9));

    c.mnDeleteCollection->trigger();
    c.mnDeleteCollection->trigger();
    QVERIFY(panel.IsEmpty());
    QVERIFY(!c.mnEditCollection->isEnabled());
    QVERIFY(!c.mnDeleteCollection->isEnabled());
    // One dialog for the addition and three for the edits, the cancelled one included. Deleting
    // opens none.
    QCOMPARE(f.seam.modalDialogs.count(QStringLiteral("frmColor")), 4);
}

void TestCollections::doubleClickAddsOrEdits() {
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    QString caption;
    // Notes the caption and cancels, so the first double click leaves the strip empty. The entry
    // that turns the second one into an edit comes from AddColorMessage() alone.
    auto remember = [&caption](QDialog& d) {
        caption = d.windowTitle();
        return int(QDialog::Rejected);
    };
    f.seam.modalAnswers << remember;
    emit panel.DblClick();
    QCOMPARE(caption, colorDialogText(*w, 0));
    w->collections()->AddColorMessage(0x123456);
    f.seam.modalAnswers << remember;
    emit panel.DblClick();
    QCOMPARE(caption, colorDialogText(*w, 1));
}

void TestCollections::fromImageTakesTheRegionsColourAndPicture() {
    EnglishTexts texts;
    ScriptedDialogSeam seam;
    MessageFunctions messages(seam, texts.source);
    QWidget window;
    // The panel is a child of the window and is deleted with it. The commands object is declared
    // later, so it is destroyed before the window and the panel it works on.
    auto* panel = new TPalettePanel(&window);
    MainControls controls;
    Folders folders;
    TConfigSettings config;
    auto picture = test::SolidPicture(100, 80, test::Gray(60)); // gray 60
    std::optional<TRegionSample> region;
    // The hook captures region by reference, so the value assigned further down is what the second
    // click sees. The other hooks are left null, as this test uses only the region.
    CollectionCommands commands(&window, controls, *panel, folders, config, messages,
                                {nullptr, [&region] { return region; }, nullptr, nullptr, nullptr});
    commands.FromImageClick(); // no region: nothing
    QVERIFY(panel->IsEmpty());
    // The region is 90 by 14 pixels. Only its width is over the limit of 37, so the picture taken
    // is 37 by 14: each side is cut by itself, and nothing is scaled to keep the proportions.
    region = TRegionSample{picture.get(), TRect{5, 6, 95, 20}};
    commands.FromImageClick();
    QCOMPARE(panel->List().Count(), 1);
    const TPaletteEntry& e = *panel->List().Items(0);
    QCOMPARE(e.Color, PackColor(60, 60, 60));
    QVERIFY(e.HasPicture());
    TDIBImage taken;
    // Attach() is given a copy of the block, so that the entry in the list keeps its own.
    QVERIFY(taken.Attach(e.Picture->clone()));
    // Each side cut to the picture box width (37), the top-left corner kept.
    QCOMPARE(taken.Width(), 37);
    QCOMPARE(taken.Height(), 14);
    QCOMPARE(e.PictureSize, int32_t(e.Picture->size()));
}

void TestCollections::fromImageInTheMainWindow() {
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    // A disabled button ignores click(), so this holds whether the button is disabled or its
    // command finds no picture.
    w->controls().btFromImage->click(); // no picture: nothing
    QVERIFY(panel.IsEmpty());
    ImageWindow* window = w->NewUntitledWindow(test::SolidPicture(64, 48, test::Gray(90)));
    QVERIFY(window != nullptr);
    // The region list is reached through the tool interface that the image window is expected to
    // implement as well. The cast gives null if it does not, hence the check.
    auto* tools = dynamic_cast<ToolContext*>(window);
    QVERIFY(tools != nullptr);
    tools->Regions().Insert(TIntRect{2, 3, 12, 9}, TRefKind::White);
    // The region was put straight into the list, past the tools, so the main window is told to
    // work out again which commands are enabled.
    w->UpdateControls();
    QVERIFY(w->controls().btFromImage->isEnabled());
    w->controls().btFromImage->click();
    QCOMPARE(panel.List().Count(), 1);
    QCOMPARE(panel.List().Items(0)->Color, PackColor(90, 90, 90));
    TDIBImage taken;
    QVERIFY(taken.Attach(panel.List().Items(0)->Picture->clone()));
    // From 2 to 12 and from 3 to 9 is 10 by 6: the right and bottom edges are not part of the
    // region.
    QCOMPARE(QSize(taken.Width(), taken.Height()), QSize(10, 6));
}

void TestCollections::copyAndPasteThroughTheClipboard() {
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    const QByteArray picture = dibBytes(5, 4, 200, 100, 50);
    auto block = MemoryBlock::create(size_t(picture.size()));
    memcpy(block->data(), picture.constData(), block->size());
    w->collections()->AddColor(200, 100, 50, QStringLiteral("with\npicture"), std::move(block));
    w->controls().CopyColorMenuItem->trigger();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Clipboard contents pass through the window system and may arrive after the call returns, so
    // the test waits for them. mimeData() is checked first because it can be null.
    QTRY_VERIFY(clipboard->mimeData() && clipboard->mimeData()->hasFormat(kFormat));
    const TPaletteEntry* entries[] = {panel.Current()};
    // The data must equal, byte for byte, what the collection writer gives for this one entry, so
    // picture and comment are covered before anything is pasted.
    QCOMPARE(clipboard->mimeData()->data(kFormat), CollectionChunkBytes(entries));
    emit w->controls().PopupMenuCollection->aboutToShow();
    QVERIFY(w->controls().PasteColorMenuItem->isEnabled());

    w->controls().PasteColorMenuItem->trigger();
    QCOMPARE(panel.List().Count(), 2);
    const TPaletteEntry& pasted = *panel.List().Items(1);
    QCOMPARE(pasted.Color, PackColor(200, 100, 50));
    QCOMPARE(pasted.Comment, QStringLiteral("with\npicture"));
    QCOMPARE(pictureOf(pasted), picture);
    // The pasted entry is added at the end and becomes the selected one.
    QCOMPARE(panel.PressedButton(), 1);
}

void TestCollections::pasteWithoutCollectionDataAddsNothing() {
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    // The clipboard may still hold the entry copied by another test. Plain text replaces it, and
    // the wait below makes sure that the change has arrived.
    QGuiApplication::clipboard()->setText(QStringLiteral("just text"));
    QTRY_VERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(kFormat));
    emit w->controls().PopupMenuCollection->aboutToShow();
    QVERIFY(!w->controls().PasteColorMenuItem->isEnabled());
    // The menu item is disabled and could not be triggered, so its handler is called directly: it
    // has to cope with unsuitable data by itself.
    w->collections()->PasteColorMenuItemClick();
    QVERIFY(panel.IsEmpty());
    // Data of the format without a collection group.
    auto data = new QMimeData;
    data->setData(kFormat, QByteArray("COLR\xFF\xFF\xFF\xFF", 8));
    QGuiApplication::clipboard()->setMimeData(data);
    // Now the format is announced but its content is unusable. A check for the format name alone
    // would let this through, so the paste has to look into the data too.
    QTRY_VERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(kFormat));
    w->collections()->PasteColorMenuItemClick();
    QVERIFY(panel.IsEmpty());
}

void TestCollections::loadErrorsShowTheirMessages_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("text");
    // The lengths are given because the bytes contain zeros, at which a plain literal would end.
    // The rows vary this 8-byte start: one has another signature, one has 7 where the version
    // stands, and one stops after five bytes.
    QByteArray header("KQPAL\0\0\0", 8);
    QByteArray v3 = header + QByteArray("\3\0\0\0", 4) + QByteArray(20, '\0');
    QTest::newRow("signature") << QByteArray("NOTAPAL") + QByteArray(40, '\0') << 38;
    QTest::newRow("version") << header + QByteArray("\7\0\0\0", 4) + QByteArray(24, '\0') << 39;
    // The start is valid, but the data ends too soon. It gets the same text as a file that is too
    // short for its header.
    QTest::newRow("truncated") << v3 + QByteArray("\5\0\0\0", 4) + QByteArray(10, '\0') << 24;
    QTest::newRow("short header") << QByteArray("KQPAL") << 24;
}

void TestCollections::loadErrorsShowTheirMessages() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, text);
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    w->collections()->AddColor(1, 1, 1, QStringLiteral("kept"), nullptr);
    const QString good = f.folder() + QStringLiteral("/good.col");
    // Saving gives the program a file name. Without this the empty name checked after the failed
    // load would prove nothing, as it would have been empty all along.
    QVERIFY(w->collections()->SaveCollection(good));
    const QString bad = f.folder() + QStringLiteral("/bad.col");
    QVERIFY(writeFile(bad, bytes));
    QVERIFY(!w->collections()->LoadCollection(bad));
    QCOMPARE(f.seam.messageTexts(), QStringList{f.common(text)});
    QCOMPARE(f.seam.messages.first().kind, MessageKind::Error);
    QVERIFY(w->folders().PaletteFileName.isEmpty());
    // The collection shown until now is still there.
    QCOMPARE(panel.List().Count(), 1);
    QCOMPARE(panel.List().Items(0)->Comment, QStringLiteral("kept"));
    // A file that cannot be opened: no message, no file name, nothing else changes.
    f.seam.messages.clear();
    // Saved again to get a file name back, since the failed load above cleared it. The missing
    // file must then clear it once more, this time without a message.
    QVERIFY(w->collections()->SaveCollection(good));
    QVERIFY(!w->collections()->LoadCollection(f.folder() + QStringLiteral("/missing.col")));
    QVERIFY(f.seam.messages.isEmpty());
    QVERIFY(w->folders().PaletteFileName.isEmpty());
    QCOMPARE(panel.List().Count(), 1);
}

void TestCollections::eightBitCommentsReadInTheProgramsLanguage_data() {
    QTest::addColumn<QString>("languageFile");
    QTest::addColumn<QString>("comment");
    // The same bytes, C0 F0 E1 F3 E7: Cyrillic under Russian, Western under English.
    QTest::newRow("Russian") << QStringLiteral("Russian.ini") << QStringLiteral(u"Арбуз");
    QTest::newRow("English") << QStringLiteral("English.ini") << QStringLiteral(u"Àðáóç");
}

// A collection of an earlier Windows version holds its comments in the code page of the
// program's language; the panel reads them so and saves them back unchanged.
void TestCollections::eightBitCommentsReadInTheProgramsLanguage() {
    QFETCH(QString, languageFile);
    QFETCH(QString, comment);
    ShellFixture f;
    // Stored before start(), because the language, and with it the code page for old comments, is
    // chosen when the program starts.
    f.setSetting(QStringLiteral("DirSection/LanguageFileName"), languageFile);
    const QString path = f.folder() + QStringLiteral("/old.col");
    const QByteArray stored("\xC0\xF0\xE1\xF3\xE7");
    {
        // Written in Windows-1251, so that the list keeps the comment's bytes as they are.
        TPaletteList old;
        old.SetCodePage(TCodePage::Windows1251);
        auto entry = TPaletteList::NewEntry(PackColor(200, 40, 40),
                                            DecodeStoredText(stored, TCodePage::Windows1251));
        // The original bytes are set beside the decoded text, so the file gets exactly these five
        // bytes in either row of the test.
        entry->CommentBytes = stored;
        old.Add(std::move(entry));
        QVERIFY(old.SaveToFile(path));
    }
    const QByteArray bytes = readFile(path);
    // Makes sure that the file really holds the 8-bit form. It also rules out an empty result from
    // readFile(), with which the last comparison could pass for nothing.
    QVERIFY(bytes.contains(stored));
    auto w = f.start();
    QVERIFY(w->collections()->LoadCollection(path));
    TPalettePanel& panel = panelOf(*w);
    QCOMPARE(panel.List().Count(), 1);
    QCOMPARE(panel.List().Items(0)->Comment, comment);
    const QString again = f.folder() + QStringLiteral("/again.col");
    QVERIFY(w->collections()->SaveCollection(again));
    // The whole file is compared, not just the comment: loading and saving must not convert the
    // bytes, whichever language they were read in.
    QCOMPARE(readFile(again), bytes);
}

void TestCollections::saveErrorsShowTheirMessage() {
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    w->collections()->AddColorMessage(0x00FFFFFF);
    // The folder does not exist and saving does not create it. After the failure the collection
    // still counts as changed and no file name is taken over, so nothing looks saved that is not.
    QVERIFY(!w->collections()->SaveCollection(f.folder() + QStringLiteral("/no/such/a.col")));
    QCOMPARE(f.seam.messageTexts(), QStringList{f.common(25)});
    QVERIFY(panel.Modified());
    QVERIFY(w->folders().PaletteFileName.isEmpty());
}

void TestCollections::failedSavesSayItAndKeepTheFile_data() {
    QTest::addColumn<QByteArray>("fault");
    // One row for each way of failing, named after it, so that a failed run says which one it was.
    for (const char* fault : test::kSaveFaults)
        QTest::newRow(fault) << QByteArray(fault);
}

// A collection that cannot be written completely (a full disk) is not saved, neither by a
// command nor when the program closes: the user is told, the file stays as it was and nothing
// is left beside it.
void TestCollections::failedSavesSayItAndKeepTheFile() {
    QFETCH(QByteArray, fault);
    ShellFixture f;
    const QString file = f.folder() + QStringLiteral("/Colour checker.col");
    auto w = f.start();
    w->collections()->AddColorMessage(0x00ABCDEF);
    QVERIFY(w->collections()->SaveCollection(file));
    const QByteArray before = readFile(file);
    // Hidden files are listed too, so that a temporary file left by a failed save would be noticed
    // at the end.
    const QStringList names = QDir(f.folder()).entryList(QDir::Files | QDir::Hidden);
    w->collections()->AddColorMessage(0x00111111);
    f.seam.messages.clear();

    // The fault lasts until the end of the test and so covers both the command and the save on
    // closing. The file and the list of names were taken before it, while saving still worked.
    const test::ScopedSaveFault failing(fault.constData());
    QVERIFY(!w->collections()->SaveCollection(file));
    QCOMPARE(f.seam.messageTexts(), QStringList{f.common(25)});
    QCOMPARE(f.seam.messages.first().kind, MessageKind::Error);
    QVERIFY(panelOf(*w).Modified());

    f.seam.messages.clear();
    w->configSettings().SaveCollectionOnExit = true;
    w->close();
    // The messages were cleared before closing, so this one comes from the save on exit: the user
    // hears of the failure there too, and only once.
    QCOMPARE(f.seam.messageTexts(), QStringList{f.common(25)});
    QCOMPARE(readFile(file), before);
    QCOMPARE(QDir(f.folder()).entryList(QDir::Files | QDir::Hidden), names);
}

void TestCollections::openAndSaveCollectionFiles() {
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    // The folder is made first, since saving to a folder that does not exist fails.
    QDir().mkpath(f.folder() + QStringLiteral("/mine"));
    const QString file = f.folder() + QStringLiteral("/mine/set.col");
    w->collections()->AddColorMessage(0x00010203);
    f.seam.fileAnswers << FileDialogAnswer{true, {file}, 1};
    w->controls().mnSavePaletteAs->trigger();
    QCOMPARE(f.seam.fileRequests.last().filter,
             qtFilterFromPipeFilter(w->texts().text(QStringLiteral("Main Dialogs"), 1)));
    QCOMPARE(f.seam.fileRequests.last().title, w->texts().text(QStringLiteral("Main Dialogs"), 3));
    QCOMPARE(f.seam.fileRequests.last().defaultSuffix, QStringLiteral("col"));
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(w->folders().PaletteFileName, file);
    // The folder of the chosen file becomes the collection folder, and the open dialog further
    // down starts in it.
    QCOMPARE(w->folders().PaletteDirectory, f.folder() + QStringLiteral("/mine"));
    QVERIFY(!panel.Modified());

    // Open with a changed collection: the question (No), then the dialog in the folder.
    w->collections()->AddColorMessage(0x00040506);
    f.seam.fileAnswers << FileDialogAnswer{true, {file}, 1};
    w->controls().mnOpenPalette->trigger();
    // No answer was scripted, so the seam gives the negative one, No. The colour 0x00040506 added
    // since the save is dropped, and the strip shows just what the file holds.
    QCOMPARE(f.seam.messageTexts(), QStringList{f.common(1)});
    QCOMPARE(f.seam.fileRequests.last().folder, f.folder() + QStringLiteral("/mine"));
    QCOMPARE(f.seam.fileRequests.last().title, w->texts().text(QStringLiteral("Main Dialogs"), 2));
    QCOMPARE(colors(panel.List()), QList<uint32_t>{0x00010203});
    QVERIFY(!panel.Modified());
}

void TestCollections::closingSavesOrAsks() {
    ShellFixture f;
    const QString file = f.folder() + QStringLiteral("/close.col");
    {
        auto w = f.start();
        w->configSettings().SaveCollectionOnExit = true;
        w->collections()->AddColorMessage(0x00ABCDEF);
        QVERIFY(w->collections()->SaveCollection(file));
        // The second colour is added after the save, so only the save on closing can bring the
        // file to two entries.
        w->collections()->AddColorMessage(0x00111111);
        w->close();
        TPaletteList saved;
        QVERIFY(saved.LoadFromFile(file));
        QCOMPARE(saved.Count(), 2);
        QVERIFY(f.seam.messages.isEmpty());
    }
    {
        auto w = f.start();
        w->configSettings().SaveCollectionOnExit = false;
        // This start has loaded the file written by the first one. That matters for the test:
        // deleting in an empty strip changes nothing, and closing would then have nothing to ask
        // about.
        panelOf(*w).DeleteCurrent();
        f.seam.messageAnswers << MessageAnswer::No;
        w->close();
        QCOMPARE(f.seam.messageTexts(), QStringList{f.common(1)});
        TPaletteList saved;
        QVERIFY(saved.LoadFromFile(file));
        // The answer No leaves the file as the first run wrote it, with both entries.
        QCOMPARE(saved.Count(), 2);
    }
}

void TestCollections::viewPicturesToggles() {
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    QVERIFY(panel.DrawPictures());
    // Pictures are drawn from the start, so the first click turns them off and the second one on
    // again.
    w->controls().btViewPictures->click();
    QVERIFY(!panel.DrawPictures());
    w->controls().btViewPictures->click();
    QVERIFY(panel.DrawPictures());
}

void TestCollections::colorDialogLinksItsFields() {
    EnglishTexts texts;
    ScriptedDialogSeam seam;
    TfrmColor dialog(nullptr, seam, texts.source, QStringLiteral("Edit colour"), 200, 100, 0,
                     QStringLiteral("a\r\nb"));
    dialog.show();
    auto edit = [&dialog](const char* name) {
        return dialog.findChild<QLineEdit*>(QLatin1String(name));
    };
    // The field shows 255 less red, 255 - 200 = 55. The brightness beside it is the largest of the
    // three values, here red.
    QCOMPARE(edit("edtC")->text(), QStringLiteral("55"));
    QCOMPARE(edit("edtBr")->text(), QStringLiteral("200"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btGray"))->text(),
             QStringLiteral("Make Gray"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btPalette"))->text(),
             QStringLiteral("System Palette"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btCancel"))->text(), texts.common(64));
    QCOMPARE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo"))->toPlainText(),
             QStringLiteral("a\nb"));
    // The text box turns the line break into a plain \n, but an untouched comment is returned with
    // its \r\n. Otherwise just opening the dialog and pressing OK would change the entry.
    QCOMPARE(dialog.Comment(), QStringLiteral("a\r\nb")); // unedited: as given
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo"))
        ->setPlainText(QStringLiteral("a\nbc"));
    QCOMPARE(dialog.Comment(), QStringLiteral("a\nbc"));
    // Brightness 128 on (200, 100, 0), typed.
    edit("edtBr")->selectAll();
    QTest::keyClicks(edit("edtBr"), QStringLiteral("128"));
    // The colour is scaled by 128 / 200, which gives 128, 64, 0. The digits arrive one by one, so
    // the brightness is 1 and 12 on the way. Scaling each time from the rounded colour would lose
    // the ratio: at brightness 1 green is 0 or 1, and ends as 0 or 128. The 64 shows that the
    // proportions of the first colour are kept while typing.
    QCOMPARE(rgbOf(dialog), (std::array<int, 3>{128, 64, 0}));
    QCOMPARE(edit("edtG")->text(), QStringLiteral("64"));
    // 255 less the new green, 255 - 64 = 191.
    QCOMPARE(edit("edtM")->text(), QStringLiteral("191"));
    // 300 beeps and shows 255.
    edit("edtR")->selectAll();
    QTest::keyClicks(edit("edtR"), QStringLiteral("300"));
    QCOMPARE(edit("edtR")->text(), QStringLiteral("255"));
    QCOMPARE(dialog.Red(), 255);
    // The scroll bar follows the corrected value, not the 300 that was typed.
    QCOMPARE(dialog.findChild<QScrollBar*>(QStringLiteral("ScrollBarR"))->value(), 255);
    // The scroll bar of green.
    dialog.findChild<QScrollBar*>(QStringLiteral("ScrollBarG"))->setValue(30);
    QCOMPARE(edit("edtG")->text(), QStringLiteral("30"));
    QCOMPARE(edit("edtM")->text(), QStringLiteral("225"));
    // Make Gray.
    dialog.findChild<QPushButton*>(QStringLiteral("btGray"))->click();
    // The colour was 255, 30, 0 just before. Gray takes the brightness, the largest value, for all
    // three, which gives white; an average would have been much darker.
    QCOMPARE(rgbOf(dialog), (std::array<int, 3>{255, 255, 255}));
    // The colour box shows the colour.
    QWidget* box = dialog.findChild<QWidget*>(QStringLiteral("ColorBox"));
    QCOMPARE(QColor(box->grab().toImage().pixel(box->rect().center())), QColor(255, 255, 255));
}

void TestCollections::colorDialogSystemPalette() {
    EnglishTexts texts;
    ScriptedDialogSeam seam;
    seam.colorAnswer = QColor(10, 20, 30);
    TfrmColor dialog(nullptr, seam, texts.source, QString(), 1, 2, 3, QString());
    dialog.findChild<QPushButton*>(QStringLiteral("btPalette"))->click();
    QCOMPARE(rgbOf(dialog), (std::array<int, 3>{10, 20, 30}));
    // An invalid colour is how the seam reports a cancelled colour dialog. The dialog then has to
    // keep the values it shows.
    seam.colorAnswer = QColor(); // cancelled
    dialog.findChild<QPushButton*>(QStringLiteral("btPalette"))->click();
    QCOMPARE(dialog.Red(), 10);
}

void TestCollections::organizerEnabling() {
    EnglishTexts texts;
    ScriptedDialogSeam seam;
    MessageFunctions messages(seam, texts.source);
    TXDataMemoryStream clip;
    // The form finds out through this object whether there is something to paste, so the name must
    // be the format in which entries are copied.
    clip.SetFormatName(kFormat);
    TCollectionOrganizerForm form(nullptr, messages, clip);
    QCOMPARE(form.windowTitle(), texts.source.tagText(2000, QStringLiteral("Common")));
    // No panel is attached yet. Opening and pasting from a file are offered all the same, but
    // there is nothing to save.
    QVERIFY(form.OpenAction->isEnabled());
    QVERIFY(form.PasteFromAction->isEnabled());
    QVERIFY(!form.SaveAction->isEnabled());
    QVERIFY(!form.SaveAsAction->isEnabled());
    // Every command on the tool bar shows a picture, with or without an icon theme.
    for (QAction* a : {form.OpenAction, form.SaveAction, form.EditAction, form.CutAction,
                       form.CopyAction, form.PasteAction, form.DeleteAction})
        QVERIFY2(!a->icon().pixmap(QSize(16, 16)).isNull(), qPrintable(a->objectName()));
    TPalettePanel panel;
    fill(panel, 3);
    form.Attach(&panel);
    QCOMPARE(form.ColorListView->count(), 3);
    QVERIFY(form.SaveAction->isEnabled());
    // Cleared first, so that the test does not depend on what Attach() leaves selected.
    form.ColorListView->clearSelection();
    for (QAction* a :
         {form.EditAction, form.CopyToAction, form.CutAction, form.CopyAction, form.DeleteAction})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    form.ColorListView->item(1)->setSelected(true);
    for (QAction* a :
         {form.EditAction, form.CopyToAction, form.CutAction, form.CopyAction, form.DeleteAction})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    // The action follows changes of the clipboard, which are reported later, hence the wait here
    // and after the copy.
    QTRY_VERIFY(!form.PasteAction->isEnabled());
    form.CopyActionExecute();
    QTRY_VERIFY(form.PasteAction->isEnabled());
    // The items: caption the comment, one image per entry of the image-list size: the colour,
    // or with the strip's pictures a white cell with the picture centred on it.
    QCOMPARE(form.ColorListView->item(2)->text(), QStringLiteral("2"));
    form.SetImageSize(QSize(20, 16));
    const QByteArray picture = dibBytes(6, 4, 0, 0, 255);
    panel.List().Items(1)->SetPicture(reinterpret_cast<const uint8_t*>(picture.constData()),
                                      size_t(picture.size()));
    auto image = [&form](int row) {
        return form.ColorListView->item(row)->icon().pixmap(QSize(20, 16)).toImage();
    };
    // The pictures were set straight in the panel's list, of which the form learns nothing, so the
    // images are made again by hand.
    form.RebuildView();
    QCOMPARE(QColor(image(1).pixel(10, 8)), QColor(10, 0, 0)); // pictures not drawn
    panel.SetDrawPictures(true);
    form.RebuildView();
    QCOMPARE(image(1).size(), QSize(20, 16));
    // The 6 by 4 picture centred in 20 by 16 covers columns 7 to 12 and rows 6 to 9. The point 10,
    // 8 lies inside it, and the point 1, 1 on the white around it.
    QCOMPARE(QColor(image(1).pixel(10, 8)), QColor(0, 0, 255));
    QCOMPARE(QColor(image(1).pixel(1, 1)), QColor(Qt::white));
    QCOMPARE(QColor(image(2).pixel(1, 1)), QColor(20, 0, 0)); // no picture: the colour
    // A picture larger than the cell is cut to it.
    const QByteArray large = dibBytes(60, 50, 0, 200, 0);
    panel.List().Items(2)->SetPicture(reinterpret_cast<const uint8_t*>(large.constData()),
                                      size_t(large.size()));
    form.RebuildView();
    QCOMPARE(QColor(image(2).pixel(0, 0)), QColor(0, 200, 0));
    // With a 60 by 50 picture both opposite corners have its colour: it covers the whole cell and
    // is not shrunk to fit with a white edge.
    QCOMPARE(QColor(image(2).pixel(19, 15)), QColor(0, 200, 0));
}

void TestCollections::organizerCopyToAndPasteFrom() {
    QTemporaryDir dir;
    EnglishTexts texts;
    ScriptedDialogSeam seam;
    MessageFunctions messages(seam, texts.source);
    TXDataMemoryStream clip;
    clip.SetFormatName(kFormat);
    TCollectionOrganizerForm form(nullptr, messages, clip);
    TPalettePanel panel;
    fill(panel, 4);
    form.Attach(&panel);
    form.SetFolder(dir.path());
    form.ColorListView->clearSelection();
    // Entry 3 is selected before entry 1 on purpose: the file must have them in the order of the
    // list, 10 before 30, and not in the order of selection.
    form.ColorListView->item(3)->setSelected(true);
    form.ColorListView->item(1)->setSelected(true);
    const QString part = dir.filePath(QStringLiteral("part.col"));
    seam.fileAnswers << FileDialogAnswer{true, {part}, 1};
    form.CopyToActionExecute();
    TPaletteList saved;
    QVERIFY(saved.LoadFromFile(part));
    QCOMPARE(colors(saved), (QList<uint32_t>{PackColor(10, 0, 0), PackColor(30, 0, 0)}));
    QCOMPARE(panel.List().Count(), 4); // the panel's list is untouched
    QVERIFY(!panel.Modified());
    QVERIFY(form.FileName().isEmpty()); // Copy To names no file of the panel's

    // Paste From: the file's entries at the end of the collection; by a name in the folder.
    seam.fileAnswers << FileDialogAnswer{true, {QStringLiteral("part.col")}, 1};
    // The answer is a bare name, so it is looked up in the folder set above. The two entries go
    // after the four that are there, which makes the first of them number 4.
    form.PasteFromActionExecute();
    QCOMPARE(panel.List().Count(), 6);
    QCOMPARE(panel.List().Items(4)->Color, PackColor(10, 0, 0));
    QCOMPARE(form.ColorListView->count(), 6);
    QVERIFY(panel.Modified());
    QVERIFY(seam.messages.isEmpty());
}

void TestCollections::organizerCutCopyPasteDeleteAndEdit() {
    EnglishTexts texts;
    ScriptedDialogSeam seam;
    MessageFunctions messages(seam, texts.source);
    TXDataMemoryStream clip;
    clip.SetFormatName(kFormat);
    TCollectionOrganizerForm form(nullptr, messages, clip);
    TPalettePanel panel;
    fill(panel, 5);
    form.Attach(&panel);
    form.show();
    form.ColorListView->clearSelection();
    form.ColorListView->item(0)->setSelected(true);
    form.ColorListView->item(2)->setSelected(true);
    // Entries 0 and 2 go together. Removing the first shifts the others, so the result 10, 30, 40
    // also shows that the second deletion hit the right entry.
    form.CutActionExecute();
    QCOMPARE(colors(panel.List()),
             (QList<uint32_t>{PackColor(10, 0, 0), PackColor(30, 0, 0), PackColor(40, 0, 0)}));
    QVERIFY(panel.Modified());
    QTRY_VERIFY(form.PasteAction->isEnabled());
    // Ctrl+V in the list pastes what was cut, at the end.
    form.ColorListView->setFocus();
    // The key goes to the list and not to the form, so this checks that the shortcut works while
    // the list has the focus. The wait above is needed because pasting is enabled only once the
    // clipboard has changed.
    QTest::keyClick(form.ColorListView, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(colors(panel.List()).mid(3),
             (QList<uint32_t>{PackColor(0, 0, 0), PackColor(20, 0, 0)}));
    QCOMPARE(form.ColorListView->count(), 5);
    // Delete key: the selected entries.
    form.ColorListView->clearSelection();
    form.ColorListView->item(4)->setSelected(true);
    QTest::keyClick(form.ColorListView, Qt::Key_Delete);
    // Entry 4 was the pasted 20, so four entries remain and the first is still the colour 10, 0, 0
    // that the edit below types in again.
    QCOMPARE(panel.List().Count(), 4);
    // Edit: the same colour keeps the picture; a new one drops it.
    panel.List().Items(0)->SetPicture(reinterpret_cast<const uint8_t*>("pic"), 3);
    panel.SetModified(false);
    form.ColorListView->clearSelection();
    form.ColorListView->item(0)->setSelected(true);
    seam.modalAnswers << colorAnswer(10, 0, 0, QStringLiteral("same"));
    // Return in the list opens the edit dialog for the selected entry. The answer repeats the
    // entry's colour, so only the comment is new.
    QTest::keyClick(form.ColorListView, Qt::Key_Return);
    QCOMPARE(panel.List().Items(0)->Comment, QStringLiteral("same"));
    QVERIFY(panel.List().Items(0)->HasPicture());
    QVERIFY(panel.Modified());
    QCOMPARE(form.ColorListView->item(0)->text(), QStringLiteral("same"));
    QString caption;
    seam.modalAnswers << [&caption](QDialog& d) {
        caption = d.windowTitle();
        return colorAnswer(1, 2, 3, QStringLiteral("other"))(d);
    };
    form.EditActionExecute();
    QCOMPARE(caption, QStringLiteral("Edit colour"));
    QCOMPARE(panel.List().Items(0)->Color, PackColor(1, 2, 3));
    QVERIFY(!panel.List().Items(0)->HasPicture());
}

void TestCollections::organizerOpenAndCaption() {
    QTemporaryDir dir;
    EnglishTexts texts;
    ScriptedDialogSeam seam;
    MessageFunctions messages(seam, texts.source);
    TXDataMemoryStream clip;
    TCollectionOrganizerForm form(nullptr, messages, clip);
    TPalettePanel panel;
    fill(panel, 2);
    form.Attach(&panel);
    form.SetFolder(dir.path());
    const QString base = texts.source.tagText(2000, QStringLiteral("Common"));
    TPaletteList other;
    other.Add(entry(PackColor(9, 9, 9)));
    QVERIFY(other.SaveToFile(dir.filePath(QStringLiteral("Other.col"))));

    // From the drop-down, by name without extension; a changed collection is asked about.
    panel.SetModified(true);
    seam.messageAnswers << MessageAnswer::No;
    // The bare name is completed with the collection folder and the extension .col. The panel was
    // marked as changed, so the question comes first, and No lets the file replace the
    // three-byte-free old entries.
    form.OpenCollectionFile(QStringLiteral("Other"));
    QCOMPARE(seam.messageTexts(), QStringList{texts.common(1)});
    QCOMPARE(colors(panel.List()), QList<uint32_t>{PackColor(9, 9, 9)});
    QVERIFY(!panel.Modified());
    QCOMPARE(form.FileName(), dir.filePath(QStringLiteral("Other.col")));
    QCOMPARE(form.windowTitle(), base + QStringLiteral(" - Other"));

    // The manager names the file before the folder when it opens: the caption still drops
    // the folder.
    TCollectionOrganizerForm first(nullptr, messages, clip);
    first.SetFileName(dir.filePath(QStringLiteral("Other.col")));
    // The folder comes after the file name here, so the caption has to be worked out again when
    // the folder changes; otherwise it would go on showing the whole path.
    first.SetFolder(dir.path());
    QCOMPARE(first.windowTitle(), base + QStringLiteral(" - Other"));

    // The drop-down lists the folder's collections by name without extension.
    emit qobject_cast<QMenu*>(form.CollectionsMenuItem->parent())->aboutToShow();
    QStringList names;
    for (QAction* a : form.CollectionsMenuItem->actions())
        names << a->text();
    QCOMPARE(names, QStringList{"Other"});

    // A file outside the folder shows its path.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("Far.col"));
    QVERIFY(other.SaveToFile(outside));
    seam.fileAnswers << FileDialogAnswer{true, {outside}, 1};
    form.OpenActionExecute();
    QCOMPARE(form.windowTitle(),
             base + QStringLiteral(" - ") + QDir::toNativeSeparators(elsewhere.filePath("Far")));

    // A name that exists nowhere: nothing.
    seam.fileAnswers << FileDialogAnswer{true, {QStringLiteral("nowhere.col")}, 1};
    form.OpenActionExecute();
    // A file that is not found leaves everything as it was, unlike a broken one, which clears the
    // file name below.
    QCOMPARE(form.FileName(), outside);

    // A broken file: its message, no file name, the collection stays.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Broken.col")), "KQPAL"));
    form.OpenCollectionFile(QStringLiteral("Broken"));
    QCOMPARE(seam.messageTexts().last(), texts.common(24));
    // The shown entries no longer belong to a file after a failed load. With the name cleared, the
    // next save has to ask and cannot write them over the broken file or the one opened before.
    QVERIFY(form.FileName().isEmpty());
    QCOMPARE(form.windowTitle(), base);
    QCOMPARE(panel.List().Count(), 1);

    // Save without a file name asks for one.
    const QString saved = dir.filePath(QStringLiteral("Saved.col"));
    seam.fileAnswers << FileDialogAnswer{true, {saved}, 1};
    panel.SetModified(true);
    // This relies on the failed load above having cleared the file name. With a name, the save
    // would go straight to that file and leave the scripted answer unused.
    form.SaveActionExecute();
    QVERIFY(QFileInfo::exists(saved));
    QCOMPARE(form.FileName(), saved);
    QVERIFY(!panel.Modified());
}

void TestCollections::organizerRunsFromTheMainWindow() {
    ShellFixture f;
    auto w = f.start();
    TPalettePanel& panel = panelOf(*w);
    w->collections()->AddColorMessage(0x00010101);
    w->collections()->AddColorMessage(0x00020202);
    const QString file = f.folder() + QStringLiteral("/org.col");
    int shown = 0;
    QSize imageSize;
    QString folder;
    f.seam.modalAnswers << [&](QDialog& d) {
        // The seam passes a plain QDialog, and the cast is right because the button clicked below
        // opens the organizer. The values are copied out, since the form is to be used only while
        // this answer runs.
        auto& form = static_cast<TCollectionOrganizerForm&>(d);
        shown = form.ColorListView->count();
        imageSize = form.ImageSize();
        folder = form.Folder();
        form.ColorListView->clearSelection();
        form.ColorListView->item(0)->setSelected(true);
        form.DeleteActionExecute();
        // Scripted from inside the running dialog, just before the save that takes it: the
        // organizer has no file name yet and so asks for one.
        f.seam.fileAnswers << FileDialogAnswer{true, {file}, 1};
        form.SaveActionExecute();
        return int(QDialog::Accepted);
    };
    w->controls().CollectionOrganizerSpeedButton->click();
    QCOMPARE(shown, 2);
    QCOMPARE(imageSize, panel.PictureBoxSize());
    QCOMPARE(folder, w->folders().PaletteDirectory);
    QCOMPARE(f.seam.modalDialogs.last(), QStringLiteral("CollectionOrganizerForm"));
    // The organizer works on the strip's own list, so the deletion is there as soon as the dialog
    // closes. The file it saved to becomes the main window's collection file as well.
    QCOMPARE(colors(panel.List()), QList<uint32_t>{0x00020202});
    QCOMPARE(w->folders().PaletteFileName, file);
    QVERIFY(!panel.Modified());
}

// The test class is declared in this .cpp and uses Q_OBJECT, so the code that moc makes for it is
// included below. Without that line the program does not link.
QTEST_MAIN(TestCollections)
#include "tst_collections.moc"
