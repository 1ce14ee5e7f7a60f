// The enabling rules of the main window's controls, one row per situation.

#include "app/core/operations/update_controls.h"

#include <QtTest>

using namespace varnell;

// Lets the test table store a ControlState in a QVariant, which addColumn and QFETCH need. The
// macro must stand at global scope, hence the full name.
Q_DECLARE_METATYPE(varnell::ControlState)

namespace {

// Computes the whole rule list for the state and searches it by name; the first match decides. An
// unknown name ends the run through qFatal, so a misspelt control in a row can't pass as a
// disabled one.
bool enabled(const ControlState& s, const char* name) {
    for (const ControlEnabling& e : computeEnabling(s))
        if (qstrcmp(e.name, name) == 0)
            return e.enabled;
    qFatal("no rule for %s", name);
}

// Baseline for the rows: one image window, and it is active. Variants change one field of it, so a
// differing result can be put down to that field.
ControlState oneImage() {
    ControlState s;
    s.imageWindowCount = 1;
    s.activeImage = true;
    return s;
}

} // namespace

class TestUpdateControls : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with rules() through the _data suffix and runs it first; renaming
    // one without the other breaks the link.
    void rules_data();
    void rules();
};

void TestUpdateControls::rules_data() {
    // The values streamed into a row must follow this column order and these types.
    QTest::addColumn<ControlState>("state");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("expected");
    const ControlState none;
    ControlState one = oneImage();
    ControlState two = oneImage();
    two.imageWindowCount = 2;
    ControlState recording = oneImage();
    recording.recording = true;
    ControlState withAreas = oneImage();
    withAreas.activeAreasEmpty = false;
    ControlState withRegions = oneImage();
    withRegions.activeRegionsEmpty = false;
    ControlState processed = oneImage();
    processed.activeStateFlag = true;
    ControlState blackAndWhite = oneImage();
    blackAndWhite.activeHasBlackAndWhite = true;
    ControlState repeatable = oneImage();
    repeatable.repeatable = true;
    ControlState repeatableCrop = repeatable;
    repeatableCrop.toolMode = kToolCrop;
    // Built from the default state instead of oneImage(), so the repeat flag is set while no image
    // is active.
    ControlState repeatableNoImage;
    repeatableNoImage.repeatable = true;
    ControlState clip;
    clip.clipboardHasDib = true;
    ControlState palette;
    palette.paletteEmpty = false;
    ControlState inactive; // windows open, none of them active (another kind of child)
    inactive.imageWindowCount = 1;

    QTest::newRow("save as: image") << one << "tbSaveAs" << true;
    QTest::newRow("save as: none") << none << "mnSaveAs" << false;
    QTest::newRow("save as: recording") << recording << "tbSaveAs" << false;
    QTest::newRow("send to: image") << one << "mnSendTo" << true;
    // Printing all needs more than one image window: a count of 1 gives false, 2 gives true.
    QTest::newRow("print all: one") << one << "tbPrintAll" << false;
    QTest::newRow("print all: two") << two << "mnPrintAll" << true;
    QTest::newRow("next window: two") << two << "tbNextWindow" << true;
    QTest::newRow("crop: image") << one << "tbCrop" << true;
    QTest::newRow("crop: inactive") << inactive << "tbCrop" << false;
    QTest::newRow("delete areas: none yet") << one << "btDeleteHatchAreas" << false;
    QTest::newRow("delete areas: some") << withAreas << "btDeleteHatchAreas" << true;
    QTest::newRow("start: image") << one << "StartButton" << true;
    QTest::newRow("start: none") << none << "tbStart" << false;
    QTest::newRow("rotate: image") << one << "mnImageRotate" << true;
    QTest::newRow("paste: clipboard") << clip << "mnImagePaste" << true;
    QTest::newRow("paste: empty clipboard") << one << "popmnPasteImage" << false;
    // The rule runs the other way here: these controls are on with no window open and go off with
    // the first one.
    QTest::newRow("player: no window") << none << "mnShowPlayer" << true;
    QTest::newRow("player: a window") << one << "mnMakeExample" << false;
    QTest::newRow("from image: no regions") << one << "btFromImage" << false;
    QTest::newRow("from image: regions") << withRegions << "btFromImage" << true;
    // Auto stays on without an image; a processed or a black and white active image turns it off.
    QTest::newRow("auto: no image") << none << "chbAuto" << true;
    QTest::newRow("auto: fresh image") << one << "chbAuto" << true;
    QTest::newRow("auto: processed") << processed << "chbAuto" << false;
    QTest::newRow("auto: black and white") << blackAndWhite << "chbAuto" << false;
    QTest::newRow("repeat: nothing to repeat") << one << "tbRepeat" << false;
    QTest::newRow("repeat: repeatable") << repeatable << "RepeatButton" << true;
    QTest::newRow("repeat: crop tool") << repeatableCrop << "tbRepeat" << false;
    QTest::newRow("repeat: no image") << repeatableNoImage << "mnSaveProcessingAs" << false;
    QTest::newRow("edit colour: empty") << one << "mnEditCollection" << false;
    QTest::newRow("delete colour: colours") << palette << "mnDeleteCollection" << true;
    QTest::newRow("tile: none") << none << "mnWindowTile" << false;
}

void TestUpdateControls::rules() {
    // The names must equal the column titles, since QFETCH looks the values up by them.
    QFETCH(ControlState, state);
    QFETCH(QString, control);
    QFETCH(bool, expected);
    // The temporary byte array lives until the full expression ends, so the pointer is valid
    // during the lookup.
    QCOMPARE(enabled(state, control.toLatin1().constData()), expected);
}

// Runs without a GUI application, as the rules work on plain state.
QTEST_GUILESS_MAIN(TestUpdateControls)
#include "tst_update_controls.moc"
