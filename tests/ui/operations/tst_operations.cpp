// Start, Repeat, negative correction, crop, layer operations, processing files and Cancel, run
// as a user would run them on image windows, with the message boxes answered by the seam.

#include "app/core/picture/image_transforms.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/operations/progress_form.h"
#include "tests/support/full_disk.h"
#include "tests/support/table_texts.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/scripted_dialog_seam.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace varnell;

Q_DECLARE_METATYPE(varnell::TOperationCode)

class OperationsTest : public QObject {
    Q_OBJECT

    struct Rig {
        // With NamedByPlace a text without an entry reads as its section and number, so the tests
        // can expect "Common 11" or "INPUT_OUTPUT 7" and do not depend on a language file.
        test::TableTexts texts{test::TableTexts::Missing::NamedByPlace};
        ScriptedDialogSeam seam;
        MessageFunctions messages{seam, texts};
        TConfigSettings settings;
        TestHost host;
        TProgressForm progress{texts};
        // Members are built in the order they are declared, so the runner comes last: it is given
        // the host, settings, messages and progress box above it, and is destroyed before them.
        TOperationRunner runner{host, settings, messages, progress};
        // The body runs after the runner is built. The runner still sees these defaults and what a
        // test changes later, because it works on the Rig's own settings object.
        Rig() { SetConfigDefaults(settings); }
    };

    // A window with the cast scene and a white and a black region over its objects.
    static TestWindow& castWindow(Rig& rig, unsigned seed = 7) {
        // The host holds its windows through pointers, so this reference stays good when Start or
        // Repeat adds more windows.
        TestWindow& w = rig.host.add(CastPicture(seed));
        w.mark(TRefKind::White, CastScene::kWhite);
        w.mark(TRefKind::Black, CastScene::kBlack);
        return w;
    }

    // The engine's answer for the request the window's state gives.
    static std::unique_ptr<TDIBImage>
    engineAnswer(TestWindow& w, const PanelValues& panel,
                 TOperationCode code = TOperationCode::ImageCorrection) {
        // The engine works on a copy, so computing the expected picture leaves the window as Start
        // will find it.
        auto source = CopyOf(w.image());
        auto result = test::BlankLike(*source);
        if (code == TOperationCode::NegativeCorrection)
            InvertImage(*source, *result);
        // The request is given bare pointers. Source and result belong to this function and stay
        // alive until the engine has returned.
        TRequestInputs in;
        in.Source = source.get();
        in.Result = result.get();
        in.Regions = &w.regions();
        in.AutoChecked = panel.AutoChecked;
        // Start puts the panel's tone back to 1.0, so the expected picture has to be computed
        // before Start; afterwards the same call would use another tone.
        in.Tone = panel.Tone;
        TCorrectionRequest request(code, std::move(in));
        // A refused request gives nullptr, so a blank or half-written picture cannot pass for the
        // engine's answer.
        if (TNCDoImageOperation(0, &request.Params(), nullptr) != TNC_OK)
            return nullptr;
        return result;
    }

    // The distance between the strongest and the weakest channel mean, as a measure of the colour
    // cast: {200, 180, 150} gives 50, a pure grey gives 0.
    static double spread(const std::array<double, 3>& c) {
        return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
    }

private slots:
    void startCorrectsIntoANewWindow() {
        Rig rig;
        TestWindow& w = castWindow(rig);
        // A tone other than 1.0 shows two things: that the run uses the field, through the
        // comparison with the engine's answer, and that it puts the field back to 1.0 afterwards.
        rig.host.panel.Tone = 1.4;
        const auto before = CopyOf(w.image());
        QVERIFY(spread(MeanColor(w.image(), CastScene::kWhite)) > 40); // the cast is there
        const auto expected = engineAnswer(w, rig.host.panel);
        QVERIFY(expected);

        rig.runner.tbStartClick();

        QCOMPARE(rig.host.windows.size(), size_t(2));
        TestWindow& result = rig.host.window(1);
        QCOMPARE(result.name, QStringLiteral("Untitled0"));
        QVERIFY(SamePixels(result.image(), *expected));
        // The same region had a spread above 40 before the run; at most 2 means that the white
        // object has come out practically neutral.
        QVERIFY(spread(MeanColor(result.image(), CastScene::kWhite)) <= 2);
        // The state flag marks a picture as corrected. A later Start reads it to decide whether
        // automatic points may be used.
        QVERIFY(result.image().StateFlag());
        QVERIFY(SamePixels(w.image(), *before)); // the source window is untouched
        QVERIFY(w.saved);
        QCOMPARE(rig.host.panel.Tone, 1.0);
        QVERIFY(rig.runner.LastOperation() == TOperationCode::ImageCorrection);
        QVERIFY(rig.runner.GetOperation() == TOperationCode::ImageCorrection);
        QVERIFY(rig.runner.RepeatAvailable());
        QVERIFY(!rig.host.busy);
        QVERIFY(rig.host.mainEnabled);
        // Counted because mainEnabled alone would also be true if the run had not disabled the
        // main window at all.
        QCOMPARE(rig.host.disabledRuns, 1);
        QVERIFY(rig.host.toolDialogsHidden > 0);
        QVERIFY(rig.seam.messages.isEmpty());
    }

    void startInPlaceChangesTheWindowWithoutCancel() {
        Rig rig;
        // This setting sends the result into the source window. The same Start would otherwise
        // open a second one.
        rig.settings.CreateNewWindow = false;
        TestWindow& w = castWindow(rig);
        const auto expected = engineAnswer(w, rig.host.panel);
        // A copy, since the run changes the picture that w.image() refers to, and the undo step
        // has to be compared with the old pixels.
        const auto original = CopyOf(w.image());
        rig.runner.tbStartClick();
        QCOMPARE(rig.host.windows.size(), size_t(1));
        QVERIFY(SamePixels(w.image(), *expected));
        // The window's undo step: the picture as it was, with its state.
        QVERIFY(w.before && SamePixels(*w.before, *original));
        // The flag belongs to the undo step: the old picture is still uncorrected while the one
        // now in the window is marked as corrected.
        QVERIFY(!w.before->StateFlag());
        QVERIFY(!w.saved);
        QVERIFY(w.repaints > 0);
        QVERIFY(w.image().StateFlag());
        // The runner leaves the button as it set it for the run, so it can be read afterwards. In
        // place there is no Cancel; a run into a new window offers it.
        QVERIFY(!rig.progress.findChild<QPushButton*>(QStringLiteral("btCancel"))->isEnabled());
    }

    void autoOnlyForUncorrectedPictures() {
        Rig rig;
        rig.host.add(CastPicture()); // no references: Auto decides
        rig.runner.tbStartClick();
        TestWindow& once = rig.host.window(1);
        QVERIFY(once.image().StateFlag());
        // The corrected picture corrected again: without automatic points nothing moves.
        rig.runner.tbStartClick();
        // The window a run opens becomes the active one, so the second Start took window 1 as its
        // source and put its result into window 2.
        QVERIFY(SamePixels(rig.host.window(2).image(), once.image()));
    }

    void repeatOnAnotherPicture() {
        Rig rig;
        castWindow(rig);
        rig.runner.tbStartClick();
        TestWindow& second = rig.host.add(CastPicture(99));
        // Set after Start, which would have put it back to 1.0. The repeat request below takes no
        // tone, so 1.3 must not show in the result.
        rig.host.panel.Tone = 1.3;
        auto source = CopyOf(second.image());
        auto expected = test::BlankLike(*source);
        // This relies on the correction the engine kept from the Start above, so it cannot come
        // earlier. The runner's Repeat gives the same pixels afterwards, so repeating leaves the
        // kept correction as it was.
        TRepeatRequest request(*source, *expected, nullptr);
        QCOMPARE(TNCDoRepeatedImageOperation(0, &request.Params(), nullptr), TNC_OK);

        rig.runner.tbRepeatClick();
        // Window 0 is the first picture and 1 its correction, 2 is the second picture and 3 the
        // repeated result.
        QCOMPARE(rig.host.windows.size(), size_t(4));
        TestWindow& repeated = rig.host.window(3);
        QVERIFY(SamePixels(repeated.image(), *expected));
        QVERIFY(spread(MeanColor(repeated.image(), CastScene::kWhite)) <= 2);
        QVERIFY(repeated.image().StateFlag());
        QCOMPARE(rig.host.panel.Tone, 1.3); // Repeat leaves the gamma field alone
    }

    void negativeCorrectionOfAnInvertedPicture() {
        Rig rig;
        auto positive = CastPicture();
        auto negative = test::BlankLike(*positive);
        // The negative is made from the known scene, so it can be told afterwards which object has
        // to be light and which dark.
        InvertImage(*positive, *negative);
        TestWindow& w = rig.host.add(std::move(negative));
        w.mark(TRefKind::Negative, {0, 0, CastScene::kWidth, CastScene::kHeight});
        // whatever the menu says, a negative region decides
        rig.settings.Operation = OperationByte(TOperationCode::LayerFilling);
        const auto expected = engineAnswer(w, rig.host.panel, TOperationCode::NegativeCorrection);

        rig.runner.tbStartClick();
        QVERIFY(rig.runner.LastOperation() == TOperationCode::NegativeCorrection);
        QCOMPARE(rig.host.windows.size(), size_t(2));
        TestWindow& result = rig.host.window(1);
        QVERIFY(SamePixels(result.image(), *expected));
        QVERIFY(!result.image().StateFlag()); // negative correction keeps the source's flag
        // A positive again: the white object is light, the dark one dark.
        QVERIFY(MeanColor(result.image(), CastScene::kWhite)[1] > 150);
        QVERIFY(MeanColor(result.image(), CastScene::kBlack)[1] < 60);

        // Repeat inverts first, then repeats the image correction.
        TestWindow& other = rig.host.add(CopyOf(w.image()));
        // Start stored the operation it ran as the current one, so Repeat takes the negative
        // correction and not the layer filling set at the beginning. The new window holds the same
        // negative, hence the same expected picture.
        rig.runner.tbRepeatClick();
        QVERIFY(SamePixels(rig.host.windows.back()->image(), *expected));
        QVERIFY(SamePixels(other.image(), w.image()));
    }

    void cropIntoANewWindowAndInPlace() {
        Rig rig;
        rig.host.tool = kToolCrop;
        TestWindow& w = rig.host.add(CastPicture());
        // Left, top, right and bottom, with the last two outside the frame: the result is 30 - 10
        // = 20 wide and 20 - 5 = 15 high.
        w.crop = {10, 5, 30, 20};
        rig.runner.tbStartClick();
        QCOMPARE(rig.host.windows.size(), size_t(2));
        TestWindow& cropped = rig.host.window(1);
        QCOMPARE(cropped.image().Width(), 20);
        QCOMPARE(cropped.image().Height(), 15);
        // The first pixel of the result is the one at the frame's corner. Three bytes are
        // compared, one for each colour channel.
        QCOMPARE(std::memcmp(PixelAt(cropped.image(), 0, 0), PixelAt(w.image(), 10, 5), 3), 0);
        // A crop uses up its frame, so the second crop below has to set a new one.
        QVERIFY(w.crop.IsEmpty());

        rig.settings.CreateNewWindow = false;
        // The cropped window became active when it opened; the second crop is meant for the source
        // window.
        rig.host.active = 0;
        w.crop = {0, 0, 8, 8};
        rig.runner.tbStartClick();
        QCOMPARE(rig.host.windows.size(), size_t(2));
        QCOMPARE(w.image().Width(), 8);
        // A crop in place renames its window as well. Number 0 went to the window of the first
        // crop, so this one gets 1.
        QCOMPARE(w.name, QStringLiteral("Untitled1"));
    }

    void layerOperationThroughTheMenuCode() {
        Rig rig;
        TestWindow& w = rig.host.add(CastPicture());
        rig.settings.CurrentColor = {0, 0, 255}; // red, green, blue
        rig.settings.LayerRange = 20;
        w.mark(TRefKind::Color, CastScene::kWhite);
        QVERIFY(rig.runner.RunOperation(TOperationCode::LayerFilling));
        // The window records the range the runner asked for. Layer filling takes LayerRange, here
        // 20, while the colour filter below takes FilterRange, here 7; different values show which
        // setting was read.
        QCOMPARE(w.lastLayerRange, 20);
        TestWindow& result = rig.host.window(1);
        const uint8_t* filled = PixelAt(result.image(), 8, 8);
        // Pixels are stored blue first and CurrentColor red first, so {0, 0, 255} comes out with
        // 255 in byte 0 and 0 in byte 2.
        QCOMPARE(int(filled[0]), 255); // blue
        QCOMPARE(int(filled[2]), 0);
        QVERIFY(!result.image().StateFlag());
        rig.settings.FilterRange = 7;
        rig.host.active = 0;
        // The answer is kept and checked after the messages, so that a failed run shows its
        // message text in the log and not just a false.
        const bool filtered = rig.runner.RunOperation(TOperationCode::ColorFilter);
        QCOMPARE(rig.seam.messageTexts(), QStringList{});
        QVERIFY(filtered);
        QCOMPARE(w.lastLayerRange, 7);
    }

    // A processing file that cannot be written completely (a full disk) is told to the user
    // with the program's write error, and the old file stays as it was with nothing beside it.
    void failedProcessingSaveSaysItAndKeepsTheFile() {
        QTemporaryDir dir;
        Rig rig;
        castWindow(rig);
        rig.runner.tbStartClick();
        const QString file = dir.filePath(QStringLiteral("warm.prs"));
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old processing");
        old.close();
        for (const char* fault : test::kSaveFaults) {
            // The fault holds until the end of this round, so the next round starts with its own
            // fault alone.
            const test::ScopedSaveFault failing(fault);
            // Messages pile up in the seam over the rounds. Without this the comparison would also
            // see those of the rounds before.
            rig.seam.messages.clear();
            rig.seam.fileAnswers = {FileDialogAnswer{true, {file}, 1}};
            QString folder;
            rig.runner.mnSaveProcessingAsClick(nullptr, rig.seam, folder);
            QCOMPARE(rig.seam.messageTexts(), QStringList{QStringLiteral("INPUT_OUTPUT 7")});
            QCOMPARE(rig.seam.messages.first().kind, MessageKind::Error);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old processing"));
            old.close();
            // Hidden files are listed too, so a temporary file left beside the old one would be
            // found.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("warm.prs")});
        }
    }

    void processingFileSavedAndOpenedGivesTheSameResult() {
        QTemporaryDir dir;
        Rig rig;
        castWindow(rig);
        rig.runner.tbStartClick();
        TestWindow& target = rig.host.add(CastPicture(31));
        rig.runner.tbRepeatClick();
        // The reference for the whole test: the first correction repeated on the target. The same
        // picture has to come out again once the file has been opened.
        const auto first = CopyOf(rig.host.windows.back()->image());

        // Typed without its suffix: the save dialog gives the processing file's.
        const QString file = dir.filePath(QStringLiteral("warm.prs"));
        rig.seam.fileAnswers = {FileDialogAnswer{true, {dir.filePath(QStringLiteral("warm"))}, 1}};
        QString folder;
        rig.runner.mnSaveProcessingAsClick(nullptr, rig.seam, folder);
        QVERIFY(QFile::exists(file));
        // The dialog's folder is handed back to the caller through this argument.
        QCOMPARE(folder, dir.path());

        // Another correction replaces the kept one...
        TestWindow& other = rig.host.add(CastPicture(5));
        other.mark(TRefKind::Gray, {30, 20, 40, 30});
        rig.runner.tbStartClick();
        // The windows opened since have taken over as active, so the target is looked up by its
        // address and made active again.
        rig.host.active = int(std::find_if(rig.host.windows.begin(), rig.host.windows.end(),
                                           [&](auto& p) { return p.get() == &target; }) -
                              rig.host.windows.begin());
        rig.runner.tbRepeatClick();
        // Without a visible difference here, the match at the end would not show that the file had
        // any effect.
        QVERIFY(!SamePixels(rig.host.windows.back()->image(), *first));

        // ...and the file brings it back.
        rig.settings.Operation = OperationByte(TOperationCode::LayerTransfer);
        rig.seam.fileAnswers = {FileDialogAnswer{true, {file}, 1}};
        rig.runner.mnOpenProcessingClick(nullptr, rig.seam, folder);
        QVERIFY(rig.runner.GetOperation() == TOperationCode::ImageCorrection);
        rig.host.active = 2;
        // Index 2 is the target as long as the runs above open their windows in the same order;
        // this catches a change in that order.
        QCOMPARE(rig.host.activeOperationWindow(), &target);
        rig.runner.tbRepeatClick();
        QVERIFY(SamePixels(rig.host.windows.back()->image(), *first));

        // A file that is not a processing file changes nothing and says nothing.
        QFile junk(dir.filePath(QStringLiteral("junk.prs")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a processing file");
        junk.close();
        // Again an operation that differs from the current one: had the junk file been taken, this
        // value would have been replaced.
        rig.settings.Operation = OperationByte(TOperationCode::LayerColorReplacement);
        rig.seam.fileAnswers = {FileDialogAnswer{true, {junk.fileName()}, 1}};
        rig.runner.mnOpenProcessingClick(nullptr, rig.seam, folder);
        QVERIFY(rig.runner.GetOperation() == TOperationCode::LayerColorReplacement);
        QVERIFY(rig.seam.messages.isEmpty());
    }

    void cancelThroughTheProgressBoxLeavesNothing() {
        Rig rig;
        // Without a delay the box is up as soon as the run begins. With one, a short run could end
        // before there is anything to click.
        rig.settings.ProgressDelay = 0;
        castWindow(rig);
        bool shown = false;
        // Queued before Start, which does not return until the run is over. The timer fires when
        // the run lets events through.
        QTimer::singleShot(0, &rig.progress, [&] {
            shown = rig.progress.isVisible();
            // A click on a disabled button does nothing, so this also shows that Cancel is offered
            // when the result goes to a new window.
            rig.progress.findChild<QPushButton*>(QStringLiteral("btCancel"))->click();
        });
        rig.runner.tbStartClick();
        QVERIFY(shown);
        QVERIFY(!rig.progress.isVisible());
        QCOMPARE(rig.host.windows.size(), size_t(1));
        QVERIFY(rig.seam.messages.isEmpty());
        QVERIFY(rig.host.mainEnabled);
        QVERIFY(!rig.host.busy);
        QCOMPARE(rig.host.panel.Tone, 1.0);
    }

    void failureMessages_data() {
        // The number picks the case in the switch of failureMessages, so rows and cases have to be
        // changed together. The kind is compared as the int value of MessageKind; for an empty
        // message it is not read.
        QTest::addColumn<int>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::newRow("layer operation without colour region") << 0 << "Common 11" << 2;
        QTest::newRow("crop without frame") << 1 << "Common 18" << 2;
        QTest::newRow("result cannot be allocated") << 2 << "Common 57" << 0;
        QTest::newRow("engine refuses the request") << 3 << "Invalid parameters" << 0;
        QTest::newRow("repeat with an empty slot")
            << 4 << "Repeated processing is not available" << 0;
        QTest::newRow("crop cancelled") << 5 << "" << 0;
    }

    void failureMessages() {
        QFETCH(int, situation);
        QFETCH(QString, message);
        QFETCH(int, kind);
        Rig rig;
        TestWindow& w = rig.host.add(CastPicture());
        const auto before = CopyOf(w.image());
        switch (situation) {
        case 0:
            QVERIFY(!rig.runner.RunOperation(TOperationCode::LayerTransfer));
            break;
        case 1:
            rig.host.tool = kToolCrop;
            rig.runner.tbStartClick();
            break;
        case 2:
            // Stands for memory running out: the run ends before the engine gets a result to write
            // into.
            rig.runner.setResultAllocator([](const TDIBImage&) { return nullptr; });
            rig.runner.tbStartClick();
            break;
        case 3:
            w.mark(TRefKind::Color, {0, 0, 4, 4});
            w.layersWithoutPixels = true; // a layer the engine cannot read
            QVERIFY(!rig.runner.RunOperation(TOperationCode::LayerFilling));
            break;
        case 4:
            // no layer correction has run in this program
            rig.settings.Operation = OperationByte(TOperationCode::LayerCorrection);
            rig.runner.tbRepeatClick();
            break;
        case 5:
            rig.host.tool = kToolCrop;
            w.crop = {0, 0, 30, 30};
            // Calls the handler itself, so the stop does not depend on the button being shown or
            // enabled.
            QTimer::singleShot(0, &rig.progress, [&] { rig.progress.btCancelClick(); });
            rig.runner.tbStartClick();
            break;
        }
        // A cancelled run is the user's own wish and ends without a message.
        if (message.isEmpty()) {
            QVERIFY(rig.seam.messages.isEmpty());
        } else {
            QCOMPARE(rig.seam.messageTexts(), QStringList{message});
            QCOMPARE(int(rig.seam.messages.first().kind), kind);
        }
        // Whatever went wrong, the outcome is the same: no new window, the old pixels, nothing to
        // save and the host free again.
        QCOMPARE(rig.host.windows.size(), size_t(1));
        QVERIFY(SamePixels(w.image(), *before));
        QVERIFY(w.saved);
        QVERIFY(!rig.host.busy);
    }

    void failedNegativeCorrectionInPlaceKeepsThePicture() {
        Rig rig;
        rig.settings.CreateNewWindow = false;
        TestWindow& w = rig.host.add(CastPicture());
        w.mark(TRefKind::Negative, {0, 0, 30, 30});
        const auto before = CopyOf(w.image());
        // The engine stops after its first row (in place the box offers no Cancel; the stop
        // stands for a failure of the engine). It wrote into a picture of its own, so the
        // window's picture is untouched, not even the row the engine finished.
        QTimer::singleShot(0, &rig.progress, [&] { rig.progress.btCancelClick(); });
        rig.runner.tbStartClick();
        QVERIFY(SamePixels(w.image(), *before));
        // A failed run leaves no undo step either, since there is no change to take back.
        QVERIFY(!w.before);
        QVERIFY(w.saved);
    }

    // Last: the layer operations run here fill engine slots that the failure cases above need
    // empty.
    void repeatMarksTheResultCorrectedAsTheOperationSays_data() {
        QTest::addColumn<TOperationCode>("operation");
        QTest::addColumn<bool>("sourceCorrected");
        QTest::addColumn<bool>("resultCorrected");
        // A layer correction marks its result as corrected by itself. Layer filling passes on the
        // flag of its source, which is why it has a row for either state.
        QTest::newRow("layer correction") << TOperationCode::LayerCorrection << false << true;
        QTest::newRow("layer filling") << TOperationCode::LayerFilling << false << false;
        QTest::newRow("layer filling of a corrected picture")
            << TOperationCode::LayerFilling << true << true;
    }

    void repeatMarksTheResultCorrectedAsTheOperationSays() {
        QFETCH(TOperationCode, operation);
        QFETCH(bool, sourceCorrected);
        QFETCH(bool, resultCorrected);
        Rig rig;
        TestWindow& w = rig.host.add(CastPicture());
        w.mark(TRefKind::Color, CastScene::kWhite);
        // The Operation menu names the operation and a recorded example runs it.
        rig.runner.SetOperation(operation);
        // This run fills the slot that Repeat reads. RepeatAvailable asks about the current
        // operation, so SetOperation has to name the same one.
        QVERIFY(rig.runner.RunOperation(operation));
        QVERIFY(rig.runner.RepeatAvailable());

        TestWindow& target = rig.host.add(CastPicture(99));
        // Set by hand on the target after the recorded run, so that the flag Repeat passes on can
        // come from the target alone.
        target.image().SetStateFlag(sourceCorrected);
        rig.runner.tbRepeatClick();
        QCOMPARE(rig.seam.messageTexts(), QStringList{});
        // Recorded source and its result, target and repeated result: four windows, the repeated
        // one last.
        QCOMPARE(rig.host.windows.size(), size_t(4));
        TestWindow& repeated = *rig.host.windows.back();
        QVERIFY(!SamePixels(repeated.image(), target.image())); // the operation ran again
        QCOMPARE(repeated.image().StateFlag(), resultCorrected);
        QCOMPARE(target.image().StateFlag(), sourceCorrected);
    }

    // Start runs a layer operation chosen on the Operation menu when a colour region names its
    // layers; a negative region still decides first, and without a colour region Start
    // corrects the picture.
    void startRunsTheChosenLayerOperation_data() {
        QTest::addColumn<TOperationCode>("chosen");
        QTest::addColumn<QList<int>>("regions"); // TRefKind values
        QTest::addColumn<TOperationCode>("runs");
        const int color = int(TRefKind::Color);
        QTest::newRow("layer filling on a colour region")
            << TOperationCode::LayerFilling << QList<int>{color} << TOperationCode::LayerFilling;
        QTest::newRow("colour filter on a colour region")
            << TOperationCode::ColorFilter << QList<int>{color} << TOperationCode::ColorFilter;
        QTest::newRow("layer filling without a colour region")
            << TOperationCode::LayerFilling << QList<int>{int(TRefKind::White)}
            << TOperationCode::ImageCorrection;
        // The negative region is the second in the list and still decides, so the order in which
        // regions are marked does not matter.
        QTest::newRow("negative region first")
            << TOperationCode::LayerTransfer << QList<int>{color, int(TRefKind::Negative)}
            << TOperationCode::NegativeCorrection;
        QTest::newRow("image correction on a colour region")
            << TOperationCode::ImageCorrection << QList<int>{color}
            << TOperationCode::ImageCorrection;
    }

    void startRunsTheChosenLayerOperation() {
        QFETCH(TOperationCode, chosen);
        QFETCH(QList<int>, regions);
        QFETCH(TOperationCode, runs);
        Rig rig;
        TestWindow& w = rig.host.add(CastPicture());
        // The regions of a row are placed in turn, the first here on the white object and the
        // second on the black one. With two places, a row can name two regions at most.
        const TIntRect places[] = {CastScene::kWhite, CastScene::kBlack};
        for (qsizetype i = 0; i < regions.size(); ++i)
            w.mark(TRefKind(regions[i]), places[i]);
        rig.runner.SetOperation(chosen);
        // The engine's answer is computed for the two corrections. For a layer operation it stays
        // null, and the test then asks just that the pixels have changed.
        const auto expected =
            runs == TOperationCode::ImageCorrection || runs == TOperationCode::NegativeCorrection
                ? engineAnswer(w, rig.host.panel, runs)
                : nullptr;
        rig.runner.tbStartClick();
        QCOMPARE(rig.seam.messageTexts(), QStringList{});
        QVERIFY(rig.runner.LastOperation() == runs);
        // Start also makes the operation it ran the current one: after the row with the negative
        // region, layer transfer is no longer chosen.
        QVERIFY(rig.runner.GetOperation() == runs);
        QCOMPARE(rig.host.windows.size(), size_t(2));
        TDIBImage& result = rig.host.window(1).image();
        if (expected)
            QVERIFY(SamePixels(result, *expected));
        else
            QVERIFY(!SamePixels(result, w.image()));
    }
};

// The test class with its Q_OBJECT is defined in a source file, so the generated moc code has to
// be included after it.
QTEST_MAIN(OperationsTest)
#include "tst_operations.moc"
