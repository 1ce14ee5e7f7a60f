// The operations through the program's own windows, as a user works: open a photograph with a
// colour cast, mark its white and dark objects with the reference tools, press Start, Repeat on
// a second photograph, cancel through the progress box, use the gamma and contrast dialogs.

#include "app/core/marks/layer_list.h"
#include "app/core/operations/picture_histogram.h"
#include "app/core/operations/reference_levels.h"
#include "app/core/picture/image_transforms.h"
#include "app/core/storage/config_settings.h"
#include "app/core/texts/language_texts.h"
#include "app/ui/common/help_viewer.h"
#include "app/ui/image_window/image_view.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/main_window/main_actions.h"
#include "app/ui/main_window/mdi_parent.h"
#include "app/ui/main_window/reference_commands.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/operations/contrast_form.h"
#include "app/ui/operations/correction_preview_form.h"
#include "app/ui/operations/gamma_form.h"
#include "app/ui/operations/histogram_dock.h"
#include "app/ui/operations/progress_form.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/shell_fixture.h"
#include <QSlider>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace varnell;

namespace {

using ProgramStage = EnglishProgram;

TfrmMDIChild* activeChild(TfrmMDIVRParent& main) {
    return dynamic_cast<TfrmMDIChild*>(main.activeImageWindow());
}

QWidget* viewOf(TfrmMDIChild* w) {
    return w->View()->viewport();
}

// A drag with the current tool over a picture rectangle (the window at 1:1, not scrolled).
void dragOver(TfrmMDIChild* w, const TIntRect& r) {
    const QPoint from(r.Left + 1, r.Top + 1), to(r.Right - 2, r.Bottom - 2);
    QWidget* view = viewOf(w);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    for (QPoint p : {(from + to) / 2, to}) {
        QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
}

// The engine's answer for an image correction of the window's state with the panel's values.
std::unique_ptr<TDIBImage> engineAnswer(TfrmMDIChild* w, double tone, bool autoChecked) {
    auto source = CopyOf(w->Image());
    auto result = test::BlankLike(*source);
    TRequestInputs in;
    in.Source = source.get();
    in.Result = result.get();
    in.Regions = &w->Regions();
    in.AutoChecked = autoChecked;
    in.Tone = tone;
    TCorrectionRequest request(TOperationCode::ImageCorrection, std::move(in));
    if (TNCDoImageOperation(0, &request.Params(), nullptr) != TNC_OK)
        return nullptr;
    return result;
}

double spread(const std::array<double, 3>& c) {
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

} // namespace

class OperationWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startRemovesTheCastIntoANewWindowAndRepeatWorksOnAnother() {
        ProgramStage stage;
        auto main = stage.start();
        const MainControls& c = main->controls();
        QVERIFY(main->OpenImageFile(stage.save(*CastPicture(), QStringLiteral("cast.bmp"))));
        TfrmMDIChild* photo = activeChild(*main);
        QVERIFY(photo);
        photo->SetZoom(1);
        photo->View()->horizontalScrollBar()->setValue(0);
        photo->View()->verticalScrollBar()->setValue(0);

        c.btRefWhite->click();
        dragOver(photo, CastScene::kWhite);
        c.btRefBlack->click();
        dragOver(photo, CastScene::kBlack);
        QVERIFY(photo->Regions().FindKind(TRefKind::White));
        QVERIFY(photo->Regions().FindKind(TRefKind::Black));
        c.edtGamma->setValue(1.2);
        const auto expected = engineAnswer(photo, 1.2, c.chbAuto->isChecked());
        QVERIFY(expected);
        QVERIFY(!c.RepeatButton->isEnabled());

        c.StartButton->click();
        TfrmMDIChild* result = activeChild(*main);
        QVERIFY(result && result != photo);
        QVERIFY(result->fileName().startsWith(QStringLiteral("Untitled")));
        QVERIFY(SamePixels(result->Image(), *expected));
        QVERIFY(spread(MeanColor(result->Image(), CastScene::kWhite)) <= 2);
        QCOMPARE(c.edtGamma->value(), 1.0);
        QVERIFY(c.RepeatButton->isEnabled());
        QVERIFY(!main->Busy());
        QVERIFY(stage.seam.messages.isEmpty());

        // Repeat on a second photograph with the same cast.
        QVERIFY(main->OpenImageFile(stage.save(*CastPicture(41), QStringLiteral("second.bmp"))));
        TfrmMDIChild* second = activeChild(*main);
        c.RepeatButton->click();
        TfrmMDIChild* repeated = activeChild(*main);
        QVERIFY(repeated != second);
        QVERIFY(spread(MeanColor(repeated->Image(), CastScene::kWhite)) <= 2);
        QCOMPARE(int(main->imageWindows().size()), 4);
    }

    void inPlaceAndCancelThroughTheProgressBox() {
        ProgramStage stage;
        auto main = stage.start();
        const MainControls& c = main->controls();
        QVERIFY(main->OpenImageFile(stage.save(*CastPicture(), QStringLiteral("cast.bmp"))));
        TfrmMDIChild* photo = activeChild(*main);
        auto before = CopyOf(photo->Image());

        // Cancel while the result would go to a new window: nothing is left behind.
        TProgressForm& box = main->bottomPanel()->progressForm();
        bool shown = false;
        bool busy = false;
        QTimer::singleShot(0, &box, [&] {
            shown = box.isVisible();
            busy = main->Busy();
            // While the engine runs only the progress box takes input: a second Start is
            // not started from inside the first.
            QTest::mouseClick(c.StartButton, Qt::LeftButton);
            QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("btCancel")),
                              Qt::LeftButton);
        });
        c.StartButton->click();
        QVERIFY(shown);
        QVERIFY(busy);
        QCOMPARE(int(main->imageWindows().size()), 1);
        QVERIFY(SamePixels(photo->Image(), *before));
        QVERIFY(stage.seam.messages.isEmpty());
        QVERIFY(!main->Busy());

        // In place: the window's own picture changes and is unsaved.
        c.cmbCreateNewImage->setChecked(false);
        photo->setSaved(true);
        c.StartButton->click();
        QCOMPARE(int(main->imageWindows().size()), 1);
        QVERIFY(!SamePixels(photo->Image(), *before));
        QVERIFY(!photo->saved());
    }

    // A stored operation other than image correction gives way to image correction at the
    // start, in the settings as in the menu.
    void startUpSetsImageCorrection() {
        ProgramStage stage;
        TConfigSettings stored;
        stored.Operation = OperationByte(TOperationCode::LayerTransfer);
        SaveConfigSettings(stored, stored.MainWindowPlacement);
        auto main = stage.start();
        const uint8_t correction = OperationByte(TOperationCode::ImageCorrection);
        QCOMPARE(main->configSettings().Operation, correction);
        QVERIFY(main->controls().operationItems[correction]->isChecked());
    }

    void hiddenOperationMenuAndProcessingFiles() {
        ProgramStage stage;
        auto main = stage.start();
        const MainControls& c = main->controls();
        QVERIFY(c.mnOpenProcessing->isVisible());
        QVERIFY(c.mnSaveProcessingAs->isVisible());
        QVERIFY(c.mnFileBatchProcessing->isVisible());
        QVERIFY(main->OpenImageFile(stage.save(*CastPicture(), QStringLiteral("cast.bmp"))));
        TfrmMDIChild* photo = activeChild(*main);

        // The Operation menu sets the operation and hides the tune dialog.
        main->bottomPanel()->TuneColorMenuItemClick();
        const uint8_t transfer = OperationByte(TOperationCode::LayerTransfer);
        emit c.operationItems[transfer]->triggered(true);
        QCOMPARE(main->configSettings().Operation, transfer);
        QVERIFY(c.operationItems[transfer]->isChecked());
        QVERIFY(!main->bottomPanel()->tuneForm().isVisible());
        // Start decides by the regions: image correction here.
        c.StartButton->click();
        QCOMPARE(main->configSettings().Operation, OperationByte(TOperationCode::ImageCorrection));

        // The correction saved as a processing file and opened again repeats the same way.
        const QString file = QDir(stage.home.path()).filePath(QStringLiteral("cast.prs"));
        stage.seam.fileAnswers = {FileDialogAnswer{true, {file}, 1}};
        emit c.mnSaveProcessingAs->triggered(true);
        QVERIFY(QFile::exists(file));
        QCOMPARE(main->folders().ProcessingDirectory, stage.home.path());
        main->mdiArea()->setActiveSubWindow(photo);
        c.RepeatButton->click();
        auto first = CopyOf(activeChild(*main)->Image());
        // Another correction replaces the kept one...
        main->mdiArea()->setActiveSubWindow(photo);
        c.btRefGray->click();
        photo->SetZoom(1);
        dragOver(photo, {30, 20, 40, 30});
        c.StartButton->click();
        main->mdiArea()->setActiveSubWindow(photo);
        c.RepeatButton->click();
        QVERIFY(!SamePixels(activeChild(*main)->Image(), *first));
        // ...and the file brings it back.
        stage.seam.fileAnswers = {FileDialogAnswer{true, {file}, 1}};
        emit c.mnOpenProcessing->triggered(true);
        main->mdiArea()->setActiveSubWindow(photo);
        c.RepeatButton->click();
        QVERIFY(SamePixels(activeChild(*main)->Image(), *first));
        QVERIFY(stage.seam.messages.isEmpty());
    }

    void referencesFileCarriesTheMarksToAnotherSeries() {
        ProgramStage stage;
        auto main = stage.start();
        const MainControls& c = main->controls();
        QVERIFY(main->OpenImageFile(stage.save(*CastPicture(), QStringLiteral("cast.bmp"))));
        TfrmMDIChild* first = activeChild(*main);
        first->SetZoom(1);
        c.btRefWhite->click();
        dragOver(first, CastScene::kWhite);
        c.btRefBlack->click();
        dragOver(first, CastScene::kBlack);
        QVERIFY(first->Areas().AddRect({30, 0, 64, 20}, 0));
        c.rbtBrightness->setChecked(true);
        c.edtGamma->setValue(1.5);
        const TReferencePlaces marked =
            PlacesOfWindow(*first, *main->bottomPanel(), main->configSettings());
        QCOMPARE(marked.Regions.size(), size_t(2));

        // Saved by fractions of the size (the second filter of the dialog).
        const QString file = QDir(stage.home.path()).filePath(QStringLiteral("studio.vref"));
        stage.seam.fileAnswers = {FileDialogAnswer{true, {file}, 2}};
        emit c.mnSaveReferencesAs->triggered(true);
        const TPlacesReading saved = LoadReferencePlaces(file);
        QVERIFY2(saved.Places, saved.Error.c_str());
        TReferencePlaces expected = marked;
        expected.Units = TPlaceUnits::Fractions;
        QVERIFY(*saved.Places == expected);

        // A shot of the series at twice the size takes the marks where they fall on it.
        auto larger = ResizeImage(*CastPicture(9), 2 * CastScene::kWidth, 2 * CastScene::kHeight);
        QVERIFY(main->OpenImageFile(stage.save(*larger.Image, QStringLiteral("large.bmp"))));
        TfrmMDIChild* second = activeChild(*main);
        c.rbtColor->setChecked(true);
        c.edtGamma->setValue(1.0);
        stage.seam.fileAnswers = {FileDialogAnswer{true, {file}, 1}};
        emit c.mnOpenReferences->triggered(true);
        QCOMPARE(second->Regions().Count(), 2);
        const TIntRect white = first->Regions().FindKind(TRefKind::White)->Rect;
        QCOMPARE(second->Regions().FindKind(TRefKind::White)->Rect,
                 (TIntRect{2 * white.Left, 2 * white.Top, 2 * white.Right, 2 * white.Bottom}));
        QCOMPARE(second->Areas().Count(), 1);
        QVERIFY(c.rbtBrightness->isChecked());
        QCOMPARE(c.edtGamma->value(), 1.5);
        QVERIFY(stage.seam.messages.isEmpty());

        // Start there gives what the batch program's step gives on that picture.
        auto byPlaces = CopyOf(second->Image());
        QVERIFY(CorrectByPlaces(*byPlaces, *saved.Places).Done());
        c.StartButton->click();
        QVERIFY(SamePixels(activeChild(*main)->Image(), *byPlaces));

        // The batch dialog is offered beside them.
        emit c.mnFileBatchProcessing->triggered(true);
        auto* batch = main->findChild<QDialog*>(QStringLiteral("BatchProcessingForm"));
        QVERIFY(batch != nullptr && batch->isVisible());
        batch->close();
    }

    void optionsCommandOpensTheDialog() {
        ProgramStage stage;
        auto main = stage.start();
        main->configSettings().FitWindowOnZoom = true;
        stage.seam.modalAnswers = {[](QDialog& dialog) {
            dialog.findChild<QCheckBox*>(QStringLiteral("chbAdjustSize"))->setChecked(false);
            dialog.findChild<QPushButton*>(QStringLiteral("btOK"))->click();
            return int(QDialog::Accepted);
        }};
        emit main->controls().mmnOptions->triggered(true);
        QCOMPARE(stage.seam.modalDialogs, QStringList{QStringLiteral("OptionsForm")});
        QVERIFY(!main->configSettings().FitWindowOnZoom);
    }

    void optionsHelpUsesTheMainWindowsHelpViewer() {
        ProgramStage stage;
        auto main = stage.start();
        stage.seam.modalAnswers = {[](QDialog& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("btHelp"))->click();
            return int(QDialog::Rejected);
        }};
        emit main->controls().mmnOptions->triggered(true);
        QVERIFY(main->helpViewer() != nullptr);
        QCOMPARE(main->helpViewer()->browser()->source().fragment(), QStringLiteral("context-3"));
        // The Help menu shows its topics in the same viewer.
        main->controls().mnHelpContents->trigger();
        QCOMPARE(main->findChildren<HelpViewer*>().size(), 1);
    }

    // The histogram panel, shown from the Windows menu, follows the active window, its
    // reference regions and Start; the setting remembers it for the next start.
    void histogramPanelFollowsTheWindowsRegionsAndStart() {
        ProgramStage stage;
        const QString castFile = stage.save(*CastPicture(), QStringLiteral("cast.bmp"));
        const QString otherFile = stage.save(*CastPicture(11), QStringLiteral("other.bmp"));
        {
            auto main = stage.start();
            const MainControls& c = main->controls();
            THistogramDock* dock = main->histogram();
            QVERIFY(dock->isHidden());
            QVERIFY(!c.mnWindowHistogram->isChecked());
            c.mnWindowHistogram->trigger();
            QVERIFY(dock->isVisible());
            auto shown = [dock] { return dock->View()->Picture(); };
            QTRY_VERIFY(!dock->Counting());
            QCOMPARE(shown().Histogram.Total(), uint64_t(0)); // no window, nothing counted

            QVERIFY(main->OpenImageFile(castFile));
            TfrmMDIChild* photo = activeChild(*main);
            QVERIFY(main->OpenImageFile(otherFile));
            TfrmMDIChild* other = activeChild(*main);
            QTRY_VERIFY(!dock->Counting());
            QVERIFY(shown().Histogram == CountHistogram(other->Image()));
            QVERIFY(!(shown().Histogram == CountHistogram(photo->Image())));
            main->mdiArea()->setActiveSubWindow(photo);
            QTRY_VERIFY(!dock->Counting());
            QVERIFY(shown().Histogram == CountHistogram(photo->Image()));

            // Marked references show their measured levels; the active one can be counted alone.
            photo->SetZoom(1);
            c.btRefWhite->click();
            dragOver(photo, CastScene::kWhite);
            c.btRefBlack->click();
            dragOver(photo, CastScene::kBlack);
            QTRY_VERIFY(!dock->Counting());
            const TReferenceLevels measured =
                MeasureReferenceLevels(photo->Image(), photo->Regions());
            QVERIFY(measured.Of(TLevelKind::White) && measured.Of(TLevelKind::Black));
            QVERIFY(shown().Measured == measured);
            QVERIFY(shown().Corrected.Empty());
            dock->RegionOnly()->setChecked(true);
            QTRY_VERIFY(!dock->Counting());
            QVERIFY(shown().Histogram ==
                    CountHistogram(photo->Image(), photo->Regions().ActiveRegion()->Rect));
            dock->RegionOnly()->setChecked(false);

            // Start in place: the corrected picture is counted, and the references' levels
            // before Start are marked where the correction put them, white and black.
            c.cmbCreateNewImage->setChecked(false);
            c.StartButton->click();
            QTRY_VERIFY(!dock->Counting());
            QVERIFY(shown().Histogram == CountHistogram(photo->Image()));
            QCOMPARE(shown().Corrected.Of(TLevelKind::White),
                     std::optional(TLevelColor{255, 255, 255}));
            QCOMPARE(shown().Corrected.Of(TLevelKind::Black), std::optional(TLevelColor{0, 0, 0}));
            QVERIFY(shown().Measured == MeasureReferenceLevels(photo->Image(), photo->Regions()));
            // They belong to that window and to those references.
            main->mdiArea()->setActiveSubWindow(other);
            QTRY_VERIFY(!dock->Counting());
            QVERIFY(shown().Corrected.Empty());
            main->mdiArea()->setActiveSubWindow(photo);
            QTRY_VERIFY(!dock->Counting());
            QVERIFY(!shown().Corrected.Empty());
            c.btRefWhite->click();
            dragOver(photo, {30, 20, 40, 30});
            QTRY_VERIFY(!dock->Counting());
            QVERIFY(shown().Corrected.Empty());

            // Into a new window: the result's window marks the levels the references got.
            c.cmbCreateNewImage->setChecked(true);
            c.StartButton->click();
            TfrmMDIChild* result = activeChild(*main);
            QVERIFY(result != photo);
            QTRY_VERIFY(!dock->Counting());
            QVERIFY(shown().Histogram == CountHistogram(result->Image()));
            QVERIFY(shown().Measured.Empty());
            QVERIFY(shown().Corrected ==
                    CorrectedLevels(MeasureReferenceLevels(photo->Image(), photo->Regions())));
            result->setSaved(true);

            for (TfrmMDIChild* w : {photo, other})
                w->setSaved(true);
            QVERIFY(main->close());
        }
        auto again = stage.start();
        QVERIFY(again->histogram()->isVisible());
        QVERIFY(again->controls().mnWindowHistogram->isChecked());
        again->controls().mnWindowHistogram->trigger();
        QVERIFY(again->histogram()->isHidden());
    }

    // A large picture is counted in slices between events; the result is the whole count.
    void histogramCountsALargePictureInSlices() {
        ProgramStage stage;
        auto main = stage.start();
        main->controls().mnWindowHistogram->trigger();
        THistogramDock* dock = main->histogram();
        const int32_t width = 2400, height = 2 * THistogramDock::kSlicePixels / width + 10;
        main->NewImageWindow(test::MakePicture(width, height, test::Ramp), QStringLiteral("large"));
        QVERIFY(dock->Counting());
        QCoreApplication::processEvents();
        QVERIFY(dock->Counting()); // one slice done, more to come
        QTRY_VERIFY(!dock->Counting());
        QVERIFY(dock->View()->Picture().Histogram == CountHistogram(activeChild(*main)->Image()));
    }

    // Show all operations, in the Options dialog, shows the Operation menu and the filter
    // panel, and hides them again.
    void optionShowsEveryOperation() {
        ProgramStage stage;
        auto main = stage.start();
        const MainControls& c = main->controls();
        QVERIFY(!c.mmnOperation->menuAction()->isVisible());
        QVERIFY(c.pnlFilter->isHidden());
        for (bool all : {true, false}) {
            stage.seam.modalAnswers = {[all](QDialog& dialog) {
                dialog.findChild<QCheckBox*>(QStringLiteral("chbShowAllOperations"))
                    ->setChecked(all);
                dialog.findChild<QPushButton*>(QStringLiteral("btOK"))->click();
                return int(QDialog::Accepted);
            }};
            emit c.mmnOptions->triggered(true);
            QCOMPARE(main->displaySettings().ShowAllOperations, all);
            QCOMPARE(c.mmnOperation->menuAction()->isVisible(), all);
            QCOMPARE(c.pnlFilter->isVisible(), all);
            QVERIFY(c.mnOpenProcessing->isVisible());
        }
        // Stored at the end and shown from the start.
        main->displaySettings().ShowAllOperations = true;
        QVERIFY(main->close());
        main.reset();
        auto again = stage.start();
        QVERIFY(again->controls().mmnOperation->menuAction()->isVisible());
        QVERIFY(again->controls().pnlFilter->isVisible());
        QVERIFY(again->controls()
                    .operationItems[OperationByte(TOperationCode::ColorFilter)]
                    ->isVisible());
    }

    void tuneDialogOutlivesItsWindow() {
        ProgramStage stage;
        auto main = stage.start();
        const MainControls& c = main->controls();
        QVERIFY(main->OpenImageFile(stage.save(*CastPicture(), QStringLiteral("cast.bmp"))));
        TfrmMDIChild* photo = activeChild(*main);
        photo->SetZoom(1);
        c.btRefGray->click();
        dragOver(photo, {30, 20, 40, 30});
        TColorCorrectionPreviewForm& tune = main->bottomPanel()->tuneForm();
        main->bottomPanel()->TuneColorMenuItemClick();
        QVERIFY(tune.isVisible());
        QVERIFY(!tune.SourcePicture().IsEmpty());
        photo->setSaved(true);
        delete photo;
        tune.colorTrackBar()->setValue(40); // recomputes the preview without the window
        QCoreApplication::processEvents();
        QVERIFY(tune.Window() == nullptr);
    }

    void gammaAndContrastDialogs() {
        ProgramStage stage;
        auto main = stage.start();
        const MainControls& c = main->controls();
        TBottomPanel& panel = *main->bottomPanel();
        QVERIFY(main->OpenImageFile(stage.save(*CastPicture(), QStringLiteral("cast.bmp"))));

        // A click on the gamma field toggles the gamma dialog; a listed value fills the field.
        QLineEdit* field = c.edtGamma->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        TGammaForm& gamma = panel.gammaForm();
        QVERIFY(gamma.isVisible());
        gamma.list()->setCurrentRow(1);
        gamma.lstGammasClick();
        QCOMPARE(c.edtGamma->value(), 1.7);
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(!gamma.isVisible());

        // The light button shows its dialog above the panel and hides the gamma dialog.
        QTest::mouseClick(field, Qt::LeftButton);
        c.btRefLight->click();
        QVERIFY(panel.lightForm().isVisible());
        QVERIFY(!panel.darkForm().isVisible());
        QVERIFY(!gamma.isVisible());
        QCOMPARE(main->ToolMode(), kToolRefLight);
        const int panelTop = c.bottomPanel->mapToGlobal(QPoint(0, 0)).y();
        QVERIFY(panel.lightForm().frameGeometry().bottom() < panelTop);
        c.btRefDark->click();
        QVERIFY(!panel.lightForm().isVisible());
        QVERIFY(panel.darkForm().isVisible());
        c.btRefWhite->click();
        QVERIFY(!panel.darkForm().isVisible());

        // Marking a light region shows its measured level on the light dialog's scale.
        c.btRefLight->click();
        TfrmMDIChild* photo = activeChild(*main);
        photo->SetZoom(1);
        dragOver(photo, CastScene::kWhite);
        main->UpdateControls();
        QCOMPARE(panel.lightForm().ReferenceLevel(),
                 ReferenceLevel(photo->Regions(), photo->Image(), TRefKind::Light));
        QVERIFY(panel.lightForm().ReferenceLevel() > 200);

        // Start hides the tool dialogs.
        c.StartButton->click();
        QVERIFY(!panel.lightForm().isVisible());
    }
};

QTEST_MAIN(OperationWindowTest)
#include "tst_operation_window.moc"
