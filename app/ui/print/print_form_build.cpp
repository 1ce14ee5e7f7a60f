// The Print dialog: the layout of its controls, its texts, the settings it reads and stores,
// and the Print command around it.
#include "print_form.h"

#include "app/core/picture/dib_image.h"
#include "app/core/print/print_settings_file.h"
#include "app/core/storage/local_settings.h"
#include "app/core/texts/format_text.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/dib_draw.h"
#include "print_form_p.h"
#include "print_form_paint_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace varnell {

using namespace print_form;

// Turns the stored settings into values the dialog can use unchecked: the copy count and the units
// are brought into range, the title font is copied as it stands.
TPrintFormSettings PrintFormSettingsOf(const TLocalSettings& local) {
    TPrintFormSettings s;
    s.TitleFont.Name = local.TitleFontName;
    s.TitleFont.Size = local.TitleFontSize;
    s.TitleFont.Style = local.TitleFontStyle;
    s.TitleFont.Color = local.TitleFontColor;
    // The same range as edtCopies_ allows, so a stored 0 becomes 1 and 20000 becomes 10000.
    s.Copies = std::clamp(local.PrintCopies, 1, 10000);
    // Only 1 means inches. Every other stored number falls back to millimetres, so the enum cannot
    // take a value it does not define.
    s.Units = local.PrintUnits == 1 ? TPrintUnits::Inches : TPrintUnits::Millimetres;
    return s;
}

// The way back from PrintFormSettingsOf. It only fills the structure; writing that to disk is left
// to the caller.
void StorePrintFormSettings(const TPrintFormSettings& settings, TLocalSettings& local) {
    local.TitleFontName = settings.TitleFont.Name;
    local.TitleFontSize = settings.TitleFont.Size;
    local.TitleFontStyle = settings.TitleFont.Style;
    local.TitleFontColor = settings.TitleFont.Color;
    local.PrintCopies = settings.Copies;
    // Stored as the enum's own number. PrintFormSettingsOf tests for 1, so the round trip holds
    // only while Inches keeps that value.
    local.PrintUnits = uint8_t(settings.Units);
}

// Creates the controls without texts; ApplyTexts fills those in and needs the controls and arrays
// made here. The dialog owns the widgets as their parent, and the order of creation is also the
// default Tab order. Most signals are connected at the end, when the widgets their handlers use
// exist.
void TPrintForm::BuildControls() {
    // Returns a plain QWidget*, so only the panel can be named and assigned in one step; the other
    // controls are named in a statement of their own.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto* root = new QHBoxLayout(this);

    // The preview: the sheet tabs over the panel that holds the sheet and its printable area.
    auto* left = new QVBoxLayout;
    pageControl_ = new QTabBar(this);
    named(pageControl_, "PageControl");
    for (int i = 0; i < kSheetCount; ++i)
        pageControl_->addTab(QString());
    left->addWidget(pageControl_);
    panPrintedPage_ = named(new QWidget(this), "pan_PrintedPage");
    panPrintedPage_->setMinimumSize(300, 380);
    left->addWidget(panPrintedPage_, 1);
    // No layout manages the two boxes, so they keep whatever geometry code gives them. The
    // printable box is a child of the sheet box, which makes its position count from the sheet's
    // corner.
    pbxPaperPage_ = new TPaintBox(panPrintedPage_);
    named(pbxPaperPage_, "pbx_PaperPage");
    pbxPrintedPage_ = new TPaintBox(pbxPaperPage_);
    named(pbxPrintedPage_, "pbx_PrintedPage");
    pbxPaperPage_->OnPaint = [this](QPainter& p) { PaintSheet(p); };
    pbxPrintedPage_->OnPaint = [this](QPainter& p) { PaintPrintable(p); };
    // Positions arrive in the printable box's own coordinates. Qt keeps sending moves to the
    // pressed widget, so during a drag they can be negative or lie beyond its size.
    pbxPrintedPage_->OnPress = [this](QPoint p) { PreviewPress(p); };
    pbxPrintedPage_->OnMove = [this](QPoint p) { PreviewMove(p); };
    pbxPrintedPage_->OnRelease = [this](QPoint p) { PreviewRelease(p); };
    btClear_ = new QPushButton(this);
    named(btClear_, "btClear");
    left->addWidget(btClear_, 0, Qt::AlignLeft);
    root->addLayout(left, 1);

    auto* grid = new QGridLayout;
    // The row under construction; the last widget of each row advances it with row++.
    int row = 0;
    // The caption numbers are shared with ApplyTexts: 0 is the image, 1 to 4 the fields, 5 the
    // title, 6 the copies, 7 the printer.
    auto caption = [&](int i) {
        captions_[size_t(i)] = new QLabel(this);
        return captions_[size_t(i)];
    };
    grid->addWidget(caption(0), row, 0);
    cmbImages_ = new QComboBox(this);
    named(cmbImages_, "cmb_Images");
    grid->addWidget(cmbImages_, row, 1);
    btImageDelete_ = new QPushButton(this);
    named(btImageDelete_, "btImageDelete");
    grid->addWidget(btImageDelete_, row++, 2);
    lbImageSize_ = new QLabel(this);
    named(lbImageSize_, "lb_ImageSize");
    grid->addWidget(lbImageSize_, row++, 0, 1, 3);
    lbImageResolution_ = new QLabel(this);
    named(lbImageResolution_, "lb_ImageResolution");
    grid->addWidget(lbImageResolution_, row++, 0, 1, 3);
    // The loop index is cast to TPrintField, so kFieldNames, captions 1 to 4 and that enum must
    // keep the same order.
    for (int f = 0; f < 4; ++f) {
        grid->addWidget(caption(1 + f), row, 0);
        fields_[size_t(f)] = new QDoubleSpinBox(this);
        named(fields_[size_t(f)], kFieldNames[f]);
        fields_[size_t(f)]->setDecimals(2);
        grid->addWidget(fields_[size_t(f)], row++, 1);
        // valueChanged also fires when code sets a new value, so filling a field reaches
        // FieldChange unless its signals are blocked.
        connect(fields_[size_t(f)], &QDoubleSpinBox::valueChanged, this,
                [this, f](double v) { FieldChange(TPrintField(f), v); });
    }
    // Radio buttons with the same parent exclude each other in Qt, so this pair needs no button
    // group.
    rbMm_ = new QRadioButton(this);
    named(rbMm_, "rbMm");
    rbInch_ = new QRadioButton(this);
    named(rbInch_, "rbInch");
    grid->addWidget(rbMm_, row, 0);
    grid->addWidget(rbInch_, row++, 1);
    for (int c = 0; c < 5; ++c) {
        checks_[size_t(c)] = new QCheckBox(this);
        named(checks_[size_t(c)], kFlagNames[c]);
        grid->addWidget(checks_[size_t(c)], row++, 0, 1, 3);
        // clicked comes from the user only; setChecked does not emit it, so code can update the
        // boxes without re-entering CheckBoxClick. The index must match the TPrintFlag order.
        connect(checks_[size_t(c)], &QCheckBox::clicked, this,
                [this, c](bool on) { CheckBoxClick(TPrintFlag(c), on); });
    }
    grid->addWidget(caption(5), row, 0);
    edtTitle_ = new QLineEdit(this);
    named(edtTitle_, "edtTitle");
    grid->addWidget(edtTitle_, row++, 1, 1, 2);
    btFont_ = new QPushButton(this);
    named(btFont_, "btFont");
    lbFont_ = new QLabel(this);
    named(lbFont_, "lbFont");
    grid->addWidget(btFont_, row, 0);
    grid->addWidget(lbFont_, row++, 1, 1, 2);
    grid->addWidget(caption(6), row, 0);
    edtCopies_ = new QSpinBox(this);
    named(edtCopies_, "edtCopies");
    edtCopies_->setRange(1, 10000);
    grid->addWidget(edtCopies_, row++, 1);
    grid->addWidget(caption(7), row, 0);
    lbCurrentPrinter_ = new QLabel(this);
    named(lbCurrentPrinter_, "lbCurrentPrinter");
    grid->addWidget(lbCurrentPrinter_, row++, 1, 1, 2);
    lbPrinterResolution_ = new QLabel(this);
    named(lbPrinterResolution_, "lb_PrinterResolution");
    grid->addWidget(lbPrinterResolution_, row++, 1, 1, 2);
    lbPageSize_ = new QLabel(this);
    named(lbPageSize_, "lb_PageSize");
    grid->addWidget(lbPageSize_, row++, 1, 1, 2);
    btPrinterSetup_ = new QPushButton(this);
    named(btPrinterSetup_, "btPrinterSetup");
    grid->addWidget(btPrinterSetup_, row++, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    btStart_ = new QPushButton(this);
    named(btStart_, "btStart");
    btStart_->setDefault(true);
    btCancel_ = new QPushButton(this);
    named(btCancel_, "btCancel");
    btHelp_ = new QPushButton(this);
    named(btHelp_, "btHelp");
    buttons->addWidget(btStart_);
    buttons->addWidget(btCancel_);
    buttons->addWidget(btHelp_);
    grid->addLayout(buttons, row++, 0, 1, 3);
    // row is now 21, one past the buttons in row 20. This empty row takes the spare height and
    // keeps the controls together at the top.
    grid->setRowStretch(row, 1);
    root->addLayout(grid);

    // Adding the first tab already emits currentChanged, at a moment when pbxPrintedPage_ has not
    // been created. Connecting here avoids that early call.
    connect(pageControl_, &QTabBar::currentChanged, this, [this] { pbxPrintedPage_->update(); });
    connect(btClear_, &QPushButton::clicked, this, &TPrintForm::btClearClick);
    // activated reports the user's choice only, so refilling the list or setting its index from
    // code does not call cmbImagesChange.
    connect(cmbImages_, &QComboBox::activated, this, &TPrintForm::cmbImagesChange);
    connect(btImageDelete_, &QPushButton::clicked, this, &TPrintForm::btImageDeleteClick);
    connect(rbMm_, &QRadioButton::clicked, this, [this] { UnitsClick(TPrintUnits::Millimetres); });
    connect(rbInch_, &QRadioButton::clicked, this, [this] { UnitsClick(TPrintUnits::Inches); });
    connect(edtTitle_, &QLineEdit::textEdited, this, &TPrintForm::TitleChange);
    connect(btFont_, &QPushButton::clicked, this, &TPrintForm::btFontClick);
    // A spin box starts at 0, so the setRange call above moved it to 1 and emitted valueChanged.
    // Connected before that, this handler would have overwritten the stored copy count.
    connect(edtCopies_, &QSpinBox::valueChanged, this, [this](int v) { settings_.Copies = v; });
    connect(btPrinterSetup_, &QPushButton::clicked, this, &TPrintForm::btPrinterSetupClick);
    connect(btStart_, &QPushButton::clicked, this, &TPrintForm::btStartClick);
    // A rejected dialog makes RunPrint return NotStarted and leave the caller's settings
    // untouched.
    connect(btCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btHelp_, &QPushButton::clicked, this, &TPrintForm::btHelpClick);
}

// Sets each fixed text from the language file, with the English wording where the file has none.
// BuildControls must have run before.
void TPrintForm::ApplyTexts() {
    setWindowTitle(textOr(texts_, kPrint, txCaption, "Print"));
    for (int i = 0; i < kSheetCount; ++i) {
        // The sheets read positions 1 to 4; a fifth would run into txClear at 5. The fallback
        // carries a number, "Page 3" for i = 2, so textOr with its fixed wording does not fit.
        const QString tab = texts_.text(kPrint, txPage1 + i);
        pageControl_->setTabText(i, tab.isEmpty() ? QStringLiteral("Page %1").arg(i + 1) : tab);
    }
    btClear_->setText(textOr(texts_, kPrint, txClear, "Clear"));
    btImageDelete_->setText(textOr(texts_, kPrint, txDelete, "Delete"));
    captions_[0]->setText(textOr(texts_, kPrint, txImage, "Image"));
    // The language section lists Top (7) before Left (8), while the fields run Left, Top. The
    // captions are therefore set one by one and not by counting up from a position.
    captions_[1]->setText(textOr(texts_, kPrint, txLeft, "Left"));
    captions_[2]->setText(textOr(texts_, kPrint, txTop, "Top"));
    captions_[3]->setText(textOr(texts_, kPrint, txWidth, "Width"));
    captions_[4]->setText(textOr(texts_, kPrint, txHeight, "Height"));
    captions_[5]->setText(textOr(texts_, kPrint, txTitle, "Title"));
    captions_[6]->setText(textOr(texts_, kPrint, txCopies, "Copies"));
    captions_[7]->setText(textOr(texts_, kPrint, txPrinter, "Printer"));
    rbMm_->setText(textOr(texts_, kPrint, txMm, "mm"));
    rbInch_->setText(textOr(texts_, kPrint, txInch, "inch"));
    // Reads positions 13 to 17 in the order of kFlagTexts; txTitle follows at 18, so another check
    // box would need a position elsewhere.
    for (int c = 0; c < 5; ++c)
        checks_[size_t(c)]->setText(textOr(texts_, kPrint, txKeepAspect + c, kFlagTexts[c]));
    btFont_->setText(textOr(texts_, kPrint, txFont, "Font..."));
    btPrinterSetup_->setText(textOr(texts_, kPrint, txPrinterSetup, "Printer setup..."));
    btStart_->setText(textOr(texts_, kPrint, txStart, "Start"));
    btCancel_->setText(textOr(texts_, kCommon, CommonText::Cancel, "Cancel"));
    btHelp_->setText(textOr(texts_, kCommon, CommonText::Help, "Help"));
}

// Runs the whole command: dialog, file name for a PDF, then the job. settings goes in as the
// dialog's start values and is replaced only after the dialog was accepted. Without sources it
// returns before a printer is set up or anything is shown.
TPrintResult RunPrint(QWidget* mainWindow, const std::vector<TPrintSource>& sources,
                      TPrintFormSettings& settings, const TextSource& texts, DialogSeam& seam,
                      TPrintForm::ShowHelp showHelp) {
    if (sources.empty())
        return TPrintResult::NotStarted;
    QPrinter printer(QPrinter::HighResolution);
    // With no printer installed the command still works, by writing a PDF.
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    // The form and the job share this one printer object, so what is set on it while the dialog is
    // open also applies to PrintImages.
    TPrintForm form(printer, sources, settings, texts, seam, PrintSettingsPath(), mainWindow);
    form.SetShowHelp(std::move(showHelp));
    if (seam.runModal(form) != QDialog::Accepted)
        return TPrintResult::NotStarted;
    // Taken over before the file name is asked for, so the choices survive even if the user
    // cancels that second dialog and nothing is printed.
    settings = form.Settings();
    // Asks only when no output file is set; a name the printer already carries is used as it is.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        FileDialogRequest request;
        request.title = form.windowTitle();
        request.filter = QStringLiteral("PDF (*.pdf)");
        request.defaultSuffix = QStringLiteral("pdf");
        const FileDialogAnswer answer = seam.saveFile(mainWindow, request);
        if (!answer.accepted || answer.files.isEmpty())
            return TPrintResult::NotStarted;
        printer.setOutputFileName(answer.files.front());
    }
    TPrintJobOptions options;
    options.Copies = settings.Copies;
    options.TitleFont = settings.TitleFont;
    // The layout is read from the form, which is closed by now but stays alive until this function
    // returns.
    return PrintImages(mainWindow, printer, form.Layout(), options, texts);
}

} // namespace varnell
