// The Print dialog on the PDF printer: what it shows when it opens, the check boxes and fields,
// dragging a picture in the preview, the filled areas of a sheet recorded at Start and cleared,
// and the whole command: a cancelled dialog prints and records nothing, Start prints.
#include "app/core/picture/dib_image.h"
#include "app/core/print/print_settings_file.h"
#include "app/core/storage/local_settings.h"
#include "app/ui/print/print_form.h"
#include "tests/support/full_disk.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/table_texts.h"
#include "tests/support/ui/scripted_dialog_seam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace varnell;

namespace {

// Drives a print dialog through its widgets and its public handlers, then compares the layout, the
// preview and the stored file with numbers worked out for an A5 sheet at 150 dpi. The fixture
// prepares a PDF printer, two solid pictures and a temporary folder; open() builds a dialog on
// them with default settings. A scripted seam stands in for message boxes, file dialogs, printer
// setup and modal runs, so a test must set its answers before the call that uses them. Later tests
// go through RunPrint, which builds the dialog itself and hands it to the seam's modal callback.
class PrintForm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        printer_.setOutputFormat(QPrinter::PdfFormat);
        // All dot values in these tests rest on this resolution: a dot is 25.4 / 150 mm, so the 10
        // mm margin, 28 whole points, becomes 58 dots.
        printer_.setResolution(150);
        printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                           QMarginsF(10, 12, 10, 12), QPageLayout::Millimeter));
        a_ = test::SolidPicture(60, 40, test::Gray(90));
        b_ = test::SolidPicture(100, 80, test::Gray(90));
        // The sources hold bare pointers, so a_ and b_ must stay alive as long as a form uses
        // them. The two zeros are the pictures' pixels per metre: with no resolution of their own
        // they print one pixel to a dot.
        sources_ = {{QStringLiteral("a.bmp"), 60, 40, 0, 0, a_.get()},
                    {QStringLiteral("b.bmp"), 100, 80, 0, 0, b_.get()}};
    }
    // The folder belongs to the fixture, and gtest builds a new fixture for each test, so no test
    // sees areas recorded by another.
    QString prn() const { return dir_.filePath(QStringLiteral("Varnell.prn")); }
    std::unique_ptr<TPrintForm> open() {
        return std::make_unique<TPrintForm>(printer_, sources_, TPrintFormSettings{}, texts_, seam_,
                                            prn());
    }
    // Finds a widget by its object name, so renaming a widget in the form breaks these tests at
    // run time, not at compile time. The failure message carries the name that was looked for.
    template <class W> W* child(TPrintForm& form, const char* name) {
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    QTemporaryDir dir_;
    QPrinter printer_{QPrinter::HighResolution};
    std::unique_ptr<TDIBImage> a_, b_;
    std::vector<TPrintSource> sources_;
    test::TableTexts texts_;
    ScriptedDialogSeam seam_;
};

} // namespace

TEST_F(PrintForm, OpensWithThePicturesAndThePrinter) {
    auto form = open();
    auto* combo = child<QComboBox>(*form, "cmb_Images");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("a.bmp"));
    EXPECT_TRUE(child<QPushButton>(*form, "btImageDelete")->isEnabled());
    EXPECT_EQ(child<QLabel>(*form, "lb_PrinterResolution")->text(),
              QStringLiteral("150 x 150 dpi"));
    EXPECT_EQ(child<QLabel>(*form, "lbCurrentPrinter")->text(), QStringLiteral("Print to PDF"));
    EXPECT_EQ(child<QLabel>(*form, "lbFont")->text(), QStringLiteral("Times New Roman, 8"));
    // The pictures state no resolution, so the label shows the printer's.
    EXPECT_EQ(child<QLabel>(*form, "lb_ImageResolution")->text(), QStringLiteral("150 x 150 dpi"));
    // Left shows the printable offset (58 dots) in millimetres.
    EXPECT_NEAR(child<QDoubleSpinBox>(*form, "edtLeft")->value(), 58 * 25.4 / 150, 0.01);
    // 60 pixels at one dot each are 60 dots, 10.16 mm.
    EXPECT_NEAR(child<QDoubleSpinBox>(*form, "edtWidth")->value(), 60 * 25.4 / 150, 0.01);
    // The second picture starts 20 dots further right, so that it does not lie exactly on the
    // first.
    EXPECT_EQ(form->Layout().Image(1).Left, form->Layout().Image(0).Left + 20);
    // The sheet fits the panel at one pixel per millimetre.
    EXPECT_EQ(form->Preview().Sheet.Right, 148);
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("pbx_PaperPage"))->width(), 148);
}

TEST_F(PrintForm, CheckBoxesDriveTheFields) {
    auto form = open();
    auto* fit = child<QCheckBox>(*form, "chbFitToPage");
    // click() toggles the box and emits its signals as a user's click would; setChecked() would
    // not emit clicked().
    fit->click();
    EXPECT_FALSE(child<QDoubleSpinBox>(*form, "edtWidth")->isEnabled());
    EXPECT_EQ(form->Layout().Current().Width, 755); // 128 mm, truncated to dots
    EXPECT_NEAR(child<QDoubleSpinBox>(*form, "edtWidth")->value(), 755 * 25.4 / 150, 0.01);
    child<QCheckBox>(*form, "chb1to1")->click();
    // The two boxes exclude each other: choosing 1:1 must also release the fit, or the width would
    // stay at 755.
    EXPECT_FALSE(fit->isChecked());
    EXPECT_EQ(form->Layout().Current().Width, 60);
    child<QCheckBox>(*form, "chbCenterHorizontally")->click();
    EXPECT_FALSE(child<QDoubleSpinBox>(*form, "edtLeft")->isEnabled());
    // Centring is on the whole sheet, not the printable part: (875 - 60) / 2 gives 407 dots, with
    // the half dropped.
    EXPECT_EQ(form->Layout().Current().Left, (form->Layout().Metrics().SheetWidth - 60) / 2);

    // Fields set the picture's values; units switch what they show.
    child<QCheckBox>(*form, "chb1to1")->click();
    // The second click has switched 1:1 off again, so the height can be set freely. 50.8 mm are 2
    // inches, 300 dots at 150 dpi.
    child<QDoubleSpinBox>(*form, "edtHeight")->setValue(50.8);
    EXPECT_EQ(form->Layout().Current().Height, 300);
    // Only the display changes with the unit: the same 300 dots now read as 2.0.
    form->UnitsClick(TPrintUnits::Inches);
    EXPECT_NEAR(child<QDoubleSpinBox>(*form, "edtHeight")->value(), 2.0, 1e-9);
}

TEST_F(PrintForm, PrinterSetupReadsTheMetricsAgain) {
    auto form = open();
    // A false answer stands for a setup dialog that was dismissed; the metrics must stay as they
    // were.
    seam_.printerAnswer = [](QPrinter&) { return false; };
    form->btPrinterSetupClick();
    EXPECT_EQ(form->Layout().Metrics().DpiX, 150);
    // The callback changes the printer the form works on, as the real setup dialog would. The true
    // answer makes the form read the metrics anew: the 420-point sheet grows from 875 to 1750
    // dots.
    seam_.printerAnswer = [](QPrinter& printer) {
        printer.setResolution(300);
        return true;
    };
    form->btPrinterSetupClick();
    EXPECT_EQ(form->Layout().Metrics().DpiX, 300);
    EXPECT_EQ(form->Layout().Metrics().SheetWidth, 1750);
    EXPECT_EQ(child<QLabel>(*form, "lb_PrinterResolution")->text(),
              QStringLiteral("300 x 300 dpi"));
    // The sheet keeps its size in the preview; a dot is half as large.
    EXPECT_EQ(form->Preview().Sheet.Right, 148);
    EXPECT_DOUBLE_EQ(double(form->Preview().FactorX), 148.0 / 1750);
}

// Print settings that cannot be written completely (a full disk) are told to the user with the
// program's write error; the old file stays as it was with nothing beside it, and the page is
// printed all the same.
TEST_F(PrintForm, FailedSettingsSaveSaysItAndKeepsTheFile) {
    {
        // The inner block closes the file, and so flushes it, before a form opens the same path.
        QFile old(prn());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old settings");
    }
    const QString writeError = QStringLiteral("Write error, or the disk is full");
    texts_.set(QStringLiteral("INPUT_OUTPUT"), 7, writeError);
    for (const char* fault : test::kSaveFaults) {
        SCOPED_TRACE(fault);
        // The fault lasts until the end of the loop body, so it covers both the opening of the
        // form and the save at Start.
        const test::ScopedSaveFault failing(fault);
        // The seam is shared by all rounds; without clearing, the exact comparison below would
        // find the message of the round before as well.
        seam_.messages.clear();
        auto form = open();
        form->btStartClick();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(seam_.messageTexts(), QStringList{writeError});
        QFile old(prn());
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old settings"));
        // Hidden files are listed too, so that a temporary file left under a dotted name would
        // also be noticed.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Varnell.prn")});
    }
}

TEST_F(PrintForm, SettingsComeFromAndGoToTheLocalRecord) {
    TLocalSettings local;
    local.TitleFontName = QStringLiteral("DejaVu Sans");
    local.TitleFontSize = 11;
    local.TitleFontStyle = FontBold | FontItalic;
    local.PrintCopies = 3;
    local.PrintUnits = 1;
    const TPrintFormSettings s = PrintFormSettingsOf(local);
    EXPECT_EQ(s.Units, TPrintUnits::Inches);
    // Built directly, because open() passes default settings instead of the ones read from the
    // record.
    TPrintForm form(printer_, sources_, s, texts_, seam_, prn());
    EXPECT_EQ(child<QLabel>(form, "lbFont")->text(), QStringLiteral("DejaVu Sans, 11"));
    EXPECT_EQ(child<QSpinBox>(form, "edtCopies")->value(), 3);
    EXPECT_TRUE(child<QRadioButton>(form, "rbInch")->isChecked());
    child<QSpinBox>(form, "edtCopies")->setValue(5);
    form.UnitsClick(TPrintUnits::Millimetres);
    form.btStartClick();
    TLocalSettings back = local;
    // Zeroed so that the 5 checked below can only come from the form's settings. The units need no
    // such step: the copy holds 1 and 0 is expected.
    back.PrintCopies = 0;
    StorePrintFormSettings(form.Settings(), back);
    EXPECT_EQ(back.PrintCopies, 5);
    EXPECT_EQ(back.PrintUnits, 0);
    EXPECT_EQ(back.TitleFontName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(back.TitleFontStyle, FontBold | FontItalic);
}

TEST_F(PrintForm, ChoosingAndDeletingPictures) {
    auto form = open();
    // Choosing a picture moves it to the front of the list, so entry 0 of the combo box is "b.bmp"
    // afterwards.
    form->cmbImagesChange(1);
    EXPECT_EQ(form->Layout().Current().Name, QStringLiteral("b.bmp"));
    EXPECT_EQ(child<QComboBox>(*form, "cmb_Images")->itemText(0), QStringLiteral("b.bmp"));
    form->btImageDeleteClick();
    ASSERT_EQ(form->Layout().Count(), 1);
    EXPECT_FALSE(child<QPushButton>(*form, "btImageDelete")->isEnabled());
    form->btImageDeleteClick(); // never the last one
    EXPECT_EQ(form->Layout().Count(), 1);
}

TEST_F(PrintForm, DraggingAPictureMovesItAndEndsCentring) {
    auto form = open();
    form->cmbImagesChange(1); // "b" first: it is found first where the two overlap
    form->CheckBoxClick(TPrintFlag::CentreVertically, true);
    const TPreviewGeometry& g = form->Preview();
    // Taken as a value before the drag: it is the place the picture is dragged from, and the
    // expected position is worked out from it.
    const TIntRect r = PreviewRect(form->Layout().Current(), form->Layout().Metrics(), g);
    // The press lands 2 pixels inside the corner, and the pointer then travels 30 pixels right and
    // 40 down.
    form->PreviewPress(QPoint(r.Left + 2, r.Top + 2));
    form->PreviewMove(QPoint(r.Left + 32, r.Top + 42));
    form->PreviewRelease(QPoint(r.Left + 32, r.Top + 42));
    const TPrintedImage& moved = form->Layout().Current();
    EXPECT_EQ(moved.Name, QStringLiteral("b.bmp"));
    // The corner keeps its distance from the pointer: released at r.Left + 32 after a grip at + 2,
    // it lands at r.Left + 30. DroppedPosition turns that preview pixel into dots.
    const TIntPoint want = DroppedPosition(r.Left + 30, r.Top + 40, form->Layout().Metrics(), g);
    EXPECT_EQ(moved.Left, want.X);
    EXPECT_EQ(moved.Top, want.Y);
    // Centring has to end with the drag, since it would otherwise go on deciding Top.
    EXPECT_FALSE(moved.CentreVertically);

    // A press beside every picture moves nothing.
    form->PreviewPress(QPoint(g.Printable.Right - 2, g.Printable.Bottom - 2));
    form->PreviewRelease(QPoint(1, 1));
    EXPECT_EQ(form->Layout().Current().Left, want.X);
}

TEST_F(PrintForm, StartRecordsTheFilledAreasOfTheChosenSheetAndClearRemovesThem) {
    {
        TPageFilling earlier;
        // One area on the first sheet, to show that Start adds to what is stored and that clearing
        // another sheet spares it.
        earlier.AddArea({1, 2, 3, 4}, 0);
        ASSERT_TRUE(SavePrintSettings(earlier, prn()));
    }
    {
        auto form = open();
        // Tabs and sheets are both counted from 0, so tab 2 records on sheet 2.
        child<QTabBar>(*form, "PageControl")->setCurrentIndex(2); // "Page 3"
        form->btStartClick();
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    TPageFilling stored;
    ASSERT_TRUE(LoadPrintSettings(stored, prn()));
    // The earlier area and one for each of the two pictures.
    ASSERT_EQ(stored.Count(), 3);
    EXPECT_EQ(FilledAreas(stored, 2).size(), 2u);
    // Areas are kept in dots: "a" prints its 60 × 40 pixels one to a dot.
    const TIntRect first = FilledAreas(stored, 2)[0];
    EXPECT_EQ(first.Right - first.Left, 60);
    EXPECT_EQ(first.Bottom - first.Top, 40);

    // A new form reads the file again, so the two areas it shows on sheet 2 come from the disk.
    auto form = open();
    EXPECT_EQ(FilledAreas(form->Filling(), 2).size(), 2u);
    child<QTabBar>(*form, "PageControl")->setCurrentIndex(2);
    form->btClearClick();
    EXPECT_TRUE(FilledAreas(form->Filling(), 2).empty());
    EXPECT_EQ(FilledAreas(form->Filling(), 0).size(), 1u);
    // The file changes only at the next Start.
    TPageFilling still;
    ASSERT_TRUE(LoadPrintSettings(still, prn()));
    EXPECT_EQ(still.Count(), 3);
}

TEST_F(PrintForm, ACancelledDialogPrintsAndRecordsNothing) {
    // RunPrint takes no settings path; this variable makes it keep Varnell.prn in the test's
    // folder, where prn() looks.
    qputenv("VARNELL_HOME", QFile::encodeName(dir_.path()));
    TPrintFormSettings settings;
    // The name is typed without its suffix: the file dialog adds ".pdf".
    seam_.fileAnswers = {FileDialogAnswer{true, {dir_.filePath(QStringLiteral("out"))}, 1}};
    const QString pdf = dir_.filePath(QStringLiteral("out.pdf"));
    EXPECT_EQ(RunPrint(nullptr, sources_, settings, texts_, seam_), TPrintResult::NotStarted);
    // The output name is asked for only once the dialog is accepted. The queued answer is
    // therefore still unused and serves the second run.
    EXPECT_TRUE(seam_.fileRequests.isEmpty());
    EXPECT_FALSE(QFile::exists(prn()));
    EXPECT_FALSE(QFile::exists(pdf));

    // Start prints to the PDF file asked for and records the pictures on the chosen sheet.
    seam_.unscriptedModal = [](QDialog& dialog) {
        auto& form = dynamic_cast<TPrintForm&>(dialog);
        form.findChild<QTabBar*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
        form.btStartClick();
        return dialog.result();
    };
    EXPECT_EQ(RunPrint(nullptr, sources_, settings, texts_, seam_), TPrintResult::Printed);
    EXPECT_TRUE(QFile::exists(pdf));
    TPageFilling stored;
    ASSERT_TRUE(LoadPrintSettings(stored, prn()));
    EXPECT_EQ(FilledAreas(stored, 1).size(), 2u);
    qunsetenv("VARNELL_HOME");
}

TEST_F(PrintForm, HelpOpensThePrintTopicThroughTheCallerGiven) {
    TPrintFormSettings settings;
    std::vector<int> contexts;
    seam_.unscriptedModal = [](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("btHelp"))->click();
        return int(QDialog::Rejected); // help leaves the dialog open; Cancel ends it here
    };
    EXPECT_EQ(RunPrint(nullptr, sources_, settings, texts_, seam_,
                       [&contexts](int context) { contexts.push_back(context); }),
              TPrintResult::NotStarted);
    // Exactly one call is expected, with the form's own context number.
    EXPECT_EQ(contexts, std::vector<int>{TPrintForm::kHelpContext});

    // Without a help caller the button does nothing (and does not fail).
    auto form = open();
    child<QPushButton>(*form, "btHelp")->click();
}

TEST(PrintHelp, BothHelpFilesHaveThePrintTopic) {
    // The anchor is built from the form's constant, so changing the number without changing both
    // help files fails here.
    const QString anchor = QStringLiteral("name=\"context-%1\"").arg(TPrintForm::kHelpContext);
    for (const char* name : {"English.html", "Russian.html"}) {
        QFile file(QStringLiteral(VARNELL_SOURCE_DIR "/data/help/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(anchor)) << name;
    }
}
