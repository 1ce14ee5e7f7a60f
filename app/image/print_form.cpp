/*
 * Shows the print dialog and starts the print job from what was set in it. The layout object holds
 * the pictures, their places and the units; control edits and preview drags go into it, and
 * ShowCurrent copies its state back into the controls. The current picture is the one at index 0,
 * which the combo box, the painting and the dragging all rely on. Areas already used on each sheet
 * are kept apart from the layout, loaded when the form is built and saved when Start is pressed.
 * RunPrint owns the printer, runs the form modally and prints from the form's layout only after it
 * was accepted.
 */
#include "print_form.h"

#include "app/image/dib_image.h"
#include "app/image/print_settings_file.h"
#include "app/lang/format_text.h"
#include "app/lang/text_source.h"
#include "app/shell/dialog_seam.h"
#include "app/shell/local_settings.h"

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

// A plain widget that hands painting and the left mouse button to its owner.
class TPaintBox : public QWidget {
public:
    using QWidget::QWidget;
    // Handlers are optional: each event tests its handler before the call, so an unset one is
    // simply skipped.
    std::function<void(QPainter&)> OnPaint;
    std::function<void(QPoint)> OnPress, OnMove, OnRelease;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (OnPaint)
            OnPaint(painter);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && OnPress)
            OnPress(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // A move event has no button of its own, so button() would be useless here; buttons()
        // tells which ones are held down.
        if ((e->buttons() & Qt::LeftButton) && OnMove)
            OnMove(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && OnRelease)
            OnRelease(e->position().toPoint());
    }
};

namespace {

const QString kPrint = QStringLiteral("Print");
const QString kCommon = QStringLiteral("Common");

// Positions of the dialog's texts in the language section "Print".
enum TPrintText {
    // These numbers are positions in the language section and can't be renumbered freely. The gaps
    // are reached by adding an index: txPage1 + i for the tabs and txKeepAspect + c for the check
    // boxes, where c = 4 gives 17.
    txCaption = 0,
    txPage1 = 1, // to 4
    txClear = 5,
    txDelete = 6,
    txTop = 7,
    txLeft = 8,
    txWidth = 9,
    txHeight = 10,
    txMm = 11,
    txInch = 12,
    txKeepAspect = 13, // the five check boxes follow in TPrintFlag order
    txTitle = 18,
    txFont = 19,
    txCopies = 20,
    txPrinterSetup = 21,
    txStart = 22,
    txImageSize = 23,
    txPageSize = 24,
    txImage = 25,
    txPrinter = 26,
};

// English wording where the language file has no text.
QString textOr(const TextSource& texts, const QString& section, int position,
               const char* fallback) {
    // An empty text counts as missing. The fallback is read as Latin-1, so it must not hold UTF-8
    // sequences.
    const QString t = texts.text(section, position);
    return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

QRect toQRect(const TIntRect& r) {
    // Right and Bottom are exclusive edges here: Left 10 and Right 30 give a width of 20, after
    // which QRect::right() returns 29.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// Indexed by TPrintFlag, in step with kFlagTexts below and with the language positions from
// txKeepAspect on; reordering one means reordering all.
const char* const kFlagNames[5] = {"chbKeepAspectRatio", "chbFitToPage", "chb1to1",
                                   "chbCenterHorizontally", "chbCenterVertically"};
const char* const kFlagTexts[5] = {"Keep aspect ratio", "Fit to page", "Print 1 to 1",
                                   "Center horizontally", "Center vertically"};
// Indexed by TPrintField, because BuildControls casts the loop index to that type.
const char* const kFieldNames[4] = {"edtLeft", "edtTop", "edtWidth", "edtHeight"};

} // namespace

TPrintFormSettings PrintFormSettingsOf(const TLocalSettings& local) {
    TPrintFormSettings s;
    s.TitleFont.Name = local.TitleFontName;
    s.TitleFont.Size = local.TitleFontSize;
    s.TitleFont.Style = local.TitleFontStyle;
    s.TitleFont.Color = local.TitleFontColor;
    // Brings a stored count into the range of the copies box: 0 becomes 1 and 20000 becomes 10000.
    s.Copies = std::clamp(local.PrintCopies, 1, 10000);
    // Any stored value other than 1 is read as millimetres.
    s.Units = local.PrintUnits == 1 ? TPrintUnits::Inches : TPrintUnits::Millimetres;
    return s;
}

// The reverse of PrintFormSettingsOf. Copies are written as they are, since the range is applied
// again on reading.
void StorePrintFormSettings(const TPrintFormSettings& settings, TLocalSettings& local) {
    local.TitleFontName = settings.TitleFont.Name;
    local.TitleFontSize = settings.TitleFont.Size;
    local.TitleFontStyle = settings.TitleFont.Style;
    local.TitleFontColor = settings.TitleFont.Color;
    local.PrintCopies = settings.Copies;
    local.PrintUnits = uint8_t(settings.Units);
}

// The form keeps references to the printer, the texts and the seam, so all three must outlive it.
// The settings are copied, and the caller fetches the edited ones through Settings().
TPrintForm::TPrintForm(QPrinter& printer, const std::vector<TPrintSource>& sources,
                       const TPrintFormSettings& settings, const TextSource& texts,
                       DialogSeam& seam, QString prnPath, QWidget* parent)
    : QDialog(parent), printer_(printer), texts_(texts), seam_(seam), prnPath_(std::move(prnPath)),
      settings_(settings) {
    setObjectName(QStringLiteral("PrintForm"));
    // The layout must exist before the controls, whose handlers use it. The controls in turn must
    // exist before the texts, the metrics and the current picture are shown in them.
    layout_ = std::make_unique<TPrintLayout>(ReadPrinterMetrics(printer_), sources);
    layout_->SetUnits(settings_.Units);
    BuildControls();
    ApplyTexts();
    LoadPrintSettings(filling_, prnPath_);
    ReadMetricsAndLayout();
    ShowTitleFont();
    // The box already holds 1, so setting 1 sends no signal and leaves settings_.Copies as it was;
    // btStartClick therefore reads the box itself.
    edtCopies_->setValue(std::clamp(settings_.Copies, 1, 10000));
    (settings_.Units == TPrintUnits::Inches ? rbInch_ : rbMm_)->setChecked(true);
    FillImageCombo();
    ShowCurrent();
}

TPrintForm::~TPrintForm() = default;

int TPrintForm::Sheet() const {
    return pageControl_->currentIndex();
}

// Creates the controls without texts, which ApplyTexts adds, and connects them. Signals that Qt
// sends only for user actions are used where ShowCurrent or FillImageCombo also changes the
// control; the number fields need the refreshing_ guard instead.
void TPrintForm::BuildControls() {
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
    // The boxes are nested, the printable area inside the sheet and the sheet inside the panel, so
    // each is placed relative to its parent. Mouse points arrive relative to the printable area,
    // the coordinates in which the pictures are drawn.
    pbxPaperPage_ = new TPaintBox(panPrintedPage_);
    named(pbxPaperPage_, "pbx_PaperPage");
    pbxPrintedPage_ = new TPaintBox(pbxPaperPage_);
    named(pbxPrintedPage_, "pbx_PrintedPage");
    pbxPaperPage_->OnPaint = [this](QPainter& p) { PaintSheet(p); };
    pbxPrintedPage_->OnPaint = [this](QPainter& p) { PaintPrintable(p); };
    pbxPrintedPage_->OnPress = [this](QPoint p) { PreviewPress(p); };
    pbxPrintedPage_->OnMove = [this](QPoint p) { PreviewMove(p); };
    pbxPrintedPage_->OnRelease = [this](QPoint p) { PreviewRelease(p); };
    btClear_ = new QPushButton(this);
    named(btClear_, "btClear");
    left->addWidget(btClear_, 0, Qt::AlignLeft);
    root->addLayout(left, 1);

    auto* grid = new QGridLayout;
    int row = 0;
    // The index ties each label to its text in ApplyTexts: 0 is the image, 1 to 4 the fields, 5
    // the title, 6 the copies and 7 the printer.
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
    for (int f = 0; f < 4; ++f) {
        grid->addWidget(caption(1 + f), row, 0);
        fields_[size_t(f)] = new QDoubleSpinBox(this);
        named(fields_[size_t(f)], kFieldNames[f]);
        fields_[size_t(f)]->setDecimals(2);
        grid->addWidget(fields_[size_t(f)], row++, 1);
        // valueChanged also fires when code sets the value, so FieldChange has to ignore what
        // ShowCurrent causes. The index f is captured by value because the loop variable is gone
        // when the signal comes.
        connect(fields_[size_t(f)], &QDoubleSpinBox::valueChanged, this,
                [this, f](double v) { FieldChange(TPrintField(f), v); });
    }
    // Both radio buttons have the dialog as parent, so Qt keeps just one of them checked without a
    // button group.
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
        // clicked, unlike toggled, stays silent on setChecked, so ShowCurrent can set the boxes
        // without calling CheckBoxClick.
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
    // After the last row++ this is the empty row below the buttons; it takes the spare height and
    // keeps the controls together at the top.
    grid->setRowStretch(row, 1);
    root->addLayout(grid);

    // Connected only after the tabs were added: the first addTab makes a tab current and signals
    // it, at a time when pbxPrintedPage_ doesn't exist yet.
    connect(pageControl_, &QTabBar::currentChanged, this, [this] { pbxPrintedPage_->update(); });
    connect(btClear_, &QPushButton::clicked, this, &TPrintForm::btClearClick);
    // activated reports only the user's choice. With currentIndexChanged, refilling the list would
    // call cmbImagesChange again from within itself.
    connect(cmbImages_, &QComboBox::activated, this, &TPrintForm::cmbImagesChange);
    connect(btImageDelete_, &QPushButton::clicked, this, &TPrintForm::btImageDeleteClick);
    connect(rbMm_, &QRadioButton::clicked, this, [this] { UnitsClick(TPrintUnits::Millimetres); });
    connect(rbInch_, &QRadioButton::clicked, this, [this] { UnitsClick(TPrintUnits::Inches); });
    connect(edtTitle_, &QLineEdit::textEdited, this, &TPrintForm::TitleChange);
    connect(btFont_, &QPushButton::clicked, this, &TPrintForm::btFontClick);
    connect(edtCopies_, &QSpinBox::valueChanged, this, [this](int v) { settings_.Copies = v; });
    connect(btPrinterSetup_, &QPushButton::clicked, this, &TPrintForm::btPrinterSetupClick);
    connect(btStart_, &QPushButton::clicked, this, &TPrintForm::btStartClick);
    connect(btCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TPrintForm::ApplyTexts() {
    setWindowTitle(textOr(texts_, kPrint, txCaption, "Print"));
    for (int i = 0; i < kSheetCount; ++i) {
        const QString tab = texts_.text(kPrint, txPage1 + i);
        // The fallback carries the sheet's number, so textOr with its fixed wording doesn't fit
        // here.
        pageControl_->setTabText(i, tab.isEmpty() ? QStringLiteral("Page %1").arg(i + 1) : tab);
    }
    btClear_->setText(textOr(texts_, kPrint, txClear, "Clear"));
    btImageDelete_->setText(textOr(texts_, kPrint, txDelete, "Delete"));
    captions_[0]->setText(textOr(texts_, kPrint, txImage, "Image"));
    // The captions follow the field order, left before top, while the language section has top at
    // 7 and left at 8.
    captions_[1]->setText(textOr(texts_, kPrint, txLeft, "Left"));
    captions_[2]->setText(textOr(texts_, kPrint, txTop, "Top"));
    captions_[3]->setText(textOr(texts_, kPrint, txWidth, "Width"));
    captions_[4]->setText(textOr(texts_, kPrint, txHeight, "Height"));
    captions_[5]->setText(textOr(texts_, kPrint, txTitle, "Title"));
    captions_[6]->setText(textOr(texts_, kPrint, txCopies, "Copies"));
    captions_[7]->setText(textOr(texts_, kPrint, txPrinter, "Printer"));
    rbMm_->setText(textOr(texts_, kPrint, txMm, "mm"));
    rbInch_->setText(textOr(texts_, kPrint, txInch, "inch"));
    // The flag index serves both sources: c = 2 reads position 15 and falls back to "Print 1 to
    // 1".
    for (int c = 0; c < 5; ++c)
        checks_[size_t(c)]->setText(textOr(texts_, kPrint, txKeepAspect + c, kFlagTexts[c]));
    btFont_->setText(textOr(texts_, kPrint, txFont, "Font..."));
    btPrinterSetup_->setText(textOr(texts_, kPrint, txPrinterSetup, "Printer setup..."));
    btStart_->setText(textOr(texts_, kPrint, txStart, "Start"));
    btCancel_->setText(textOr(texts_, kCommon, 64, "Cancel"));
    btHelp_->setText(textOr(texts_, kCommon, 63, "Help"));
}

// Rereads the printer and fits the preview to it. It runs at construction and after each confirmed
// printer setup; the field ranges and page size depend on the new metrics, so ShowCurrent has to
// follow.
void TPrintForm::ReadMetricsAndLayout() {
    layout_->SetMetrics(ReadPrinterMetrics(printer_));
    const TPrinterMetrics& m = layout_->Metrics();
    // During construction the panel has not been laid out and still has Qt's small default size,
    // so the minimum of 300 x 380 is used as the lower bound.
    const QSize panel = panPrintedPage_->minimumSize().expandedTo(panPrintedPage_->size());
    preview_ = PreviewGeometry(m, panel.width(), panel.height());
    pbxPaperPage_->setGeometry(toQRect(preview_.Sheet));
    pbxPrintedPage_->setGeometry(toQRect(preview_.Printable));
    lbCurrentPrinter_->setText(PrinterDisplayName(printer_));
    lbPrinterResolution_->setText(QStringLiteral("%1 x %2 dpi").arg(m.DpiX).arg(m.DpiY));
    pbxPaperPage_->update();
    pbxPrintedPage_->update();
}

void TPrintForm::ShowTitleFont() {
    lbFont_->setText(
        QStringLiteral("%1, %2").arg(settings_.TitleFont.Name).arg(settings_.TitleFont.Size));
    QFont f = TitleQFont(settings_.TitleFont);
    edtTitle_->setFont(f);
}

// Rebuilds the list in layout order and selects entry 0, the current picture. It must run after
// each MakeCurrent or deletion, because the combo index is passed straight back to the layout.
void TPrintForm::FillImageCombo() {
    cmbImages_->clear();
    for (const TPrintedImage& image : layout_->Images())
        cmbImages_->addItem(image.Name);
    cmbImages_->setCurrentIndex(0);
    btImageDelete_->setEnabled(layout_->CanDelete());
}

void TPrintForm::ShowCurrent() {
    // Setting a range or value below signals valueChanged. Without this guard FieldChange would
    // write the box's number back, and a width of 12.3456 would become 12.35 in the layout just by
    // being shown.
    refreshing_ = true;
    const TPrintedImage& c = layout_->Current();
    const TPrinterMetrics& m = layout_->Metrics();
    const TPrintUnits units = layout_->Units();
    lbImageSize_->setText(FormatText(textOr(texts_, kPrint, txImageSize, "%d x %d pixels"),
                                     {(long long)c.PixelWidth, (long long)c.PixelHeight}));
    lbImageResolution_->setText(QStringLiteral("%1 x %2 dpi")
                                    .arg(std::lround(double(c.ResolutionX)))
                                    .arg(std::lround(double(c.ResolutionY))));
    const long double w = SheetWidthInUnits(m, units), h = SheetHeightInUnits(m, units);
    // The millimetre text takes whole numbers, so the sizes are rounded; inches keep one decimal,
    // and a sheet of 8.27 x 11.69 shows as 8.3 x 11.7.
    if (units == TPrintUnits::Millimetres)
        lbPageSize_->setText(
            FormatText(textOr(texts_, kPrint, txPageSize, "%d x %d mm"),
                       {(long long)std::nearbyint(w), (long long)std::nearbyint(h)}));
    else
        lbPageSize_->setText(
            QStringLiteral("%1 x %2 '' ").arg(double(w), 0, 'f', 1).arg(double(h), 0, 'f', 1));
    for (int c0 = 0; c0 < 5; ++c0)
        checks_[size_t(c0)]->setChecked(c.Flag(TPrintFlag(c0)));
    const TFieldAvailability avail = FieldAvailability(c);
    const bool enabled[4] = {avail.Left, avail.Top, avail.Width, avail.Height};
    for (int f = 0; f < 4; ++f) {
        QDoubleSpinBox* box = fields_[size_t(f)];
        const TFieldLimits limits = FieldLimits(TPrintField(f), m, units);
        // The range goes in before the value, since the box cuts a value to its present range:
        // after a change of units, 200 mm set under an inch limit of 11 would end as 11. If Max
        // falls below Min, only Min remains possible.
        box->setRange(double(limits.Min), double(std::max(limits.Min, limits.Max)));
        box->setSingleStep(double(limits.Step));
        box->setValue(double(layout_->FieldValue(TPrintField(f))));
        box->setEnabled(enabled[f]);
    }
    // setText moves the cursor to the end and drops the undo history, so it is left out when the
    // text already matches.
    if (edtTitle_->text() != c.Title)
        edtTitle_->setText(c.Title);
    refreshing_ = false;
    pbxPrintedPage_->update();
}

void TPrintForm::PaintSheet(QPainter& painter) {
    painter.fillRect(pbxPaperPage_->rect(), Qt::white);
    painter.setPen(Qt::gray);
    // A one-pixel outline drawn by drawRect is one pixel wider and higher than its rectangle;
    // without the -1 the right and bottom lines would fall outside the widget.
    painter.drawRect(pbxPaperPage_->rect().adjusted(0, 0, -1, -1));
}

void TPrintForm::PaintPrintable(QPainter& painter) {
    painter.fillRect(pbxPrintedPage_->rect(), Qt::white);
    const TPrinterMetrics& m = layout_->Metrics();
    QFont font = TitleQFont(settings_.TitleFont);
    // The title font's height on the printer, scaled to the preview.
    const int printerPixels = int(std::lround(settings_.TitleFont.Size * m.DpiY / 72.0));
    // A 12-point title on a 600 dpi printer is 100 printer pixels high before scaling. The height
    // is passed as a negative number, and abs turns the result into the positive size that
    // setPixelSize needs.
    font.setPixelSize(std::abs(PreviewFontHeight(-printerPixels, preview_.FactorY)));
    painter.setFont(font);
    painter.setPen(TitleQColor(settings_.TitleFont));
    TPainterXDevice device(painter);
    // Drawn from the last picture to the first, so that the current one, at index 0, lies on top.
    for (int i = layout_->Count() - 1; i >= 0; --i) {
        const TPrintedImage& image = layout_->Image(i);
        QRect r = toQRect(PreviewRect(image, m, preview_));
        // While dragging, the layout still has the old place; only the drawn rectangle follows the
        // pointer until PreviewRelease stores the drop.
        if (dragging_ && i == 0)
            r = dragRect_;
        // A missing or empty picture or a rectangle without area skips only the pixels; the title
        // is still drawn. abs is needed because a top-down DIB has a negative height.
        if (image.Image && !image.Image->IsEmpty() && r.width() > 0 && r.height() > 0)
            DrawScaled(device, r.left(), r.top(), r.width(), r.height(), 0, 0, image.Image->Width(),
                       std::abs(image.Image->Height()), *image.Image);
        const QFontMetrics fm = painter.fontMetrics();
        const int tw = fm.horizontalAdvance(image.Title);
        // The title is centred below the picture: 40 pixels of text under a picture 100 wide at x
        // = 20 start at 50. bottom() is the last row inside the rectangle, and drawText wants the
        // baseline, hence + 1 and the ascent.
        painter.drawText(QPoint(r.left() + (r.width() - tw) / 2, r.bottom() + 1 + fm.ascent()),
                         image.Title);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // Used areas of the chosen sheet are drawn last and unfilled, so their outlines stay visible
    // over the pictures.
    for (const TIntRect& area : FilledAreas(filling_, Sheet()))
        painter.drawRect(toQRect(PreviewRect(area, m, preview_)));
}

void TPrintForm::btStartClick() {
    settings_.Copies = edtCopies_->value();
    // UnitsClick changes only the layout, so the chosen units are copied into the settings here.
    settings_.Units = layout_->Units();
    // The current places are added to the sheet's used areas before the file is written. This
    // happens when Start is pressed, ahead of any printing.
    RecordFilledAreas(filling_, *layout_, Sheet());
    SavePrintSettings(filling_, prnPath_);
    accept();
}

// Forgets the used areas of the shown sheet. SavePrintSettings is called only by btStartClick.
void TPrintForm::btClearClick() {
    filling_.DeleteSheet(Sheet());
    pbxPrintedPage_->update();
}

void TPrintForm::btPrinterSetupClick() {
    if (!seam_.choosePrinter(this, printer_))
        return;
    ReadMetricsAndLayout();
    ShowCurrent();
}

void TPrintForm::btFontClick() {
    QFontDialog dialog(TitleQFont(settings_.TitleFont), this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOption(QFontDialog::ScalableFonts);
    if (seam_.runModal(dialog) != QDialog::Accepted)
        return;
    const QFont f = dialog.selectedFont();
    settings_.TitleFont.Name = f.family();
    // pointSize() is -1 for a font sized in pixels; the previous size is kept then.
    settings_.TitleFont.Size = f.pointSize() > 0 ? f.pointSize() : settings_.TitleFont.Size;
    // Style is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out, so bold italic gives 3. The
    // colour stays as it was, as the font dialog's result has none.
    settings_.TitleFont.Style = uint8_t((f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) |
                                        (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0));
    ShowTitleFont();
    pbxPrintedPage_->update();
}

void TPrintForm::btImageDeleteClick() {
    // A refused deletion leaves the layout as it was, so there is nothing to show anew.
    if (!layout_->DeleteCurrent())
        return;
    FillImageCombo();
    ShowCurrent();
}

void TPrintForm::cmbImagesChange(int index) {
    layout_->MakeCurrent(index);
    FillImageCombo();
    ShowCurrent();
}

void TPrintForm::UnitsClick(TPrintUnits units) {
    layout_->SetUnits(units);
    ShowCurrent();
}

// All controls are read again afterwards, so whatever the flag does to other flags, sizes or
// enabled fields becomes visible.
void TPrintForm::CheckBoxClick(TPrintFlag flag, bool on) {
    layout_->SetFlag(flag, on);
    ShowCurrent();
}

// Stores the number and repaints the preview without calling ShowCurrent, so the box is not
// rewritten while the user types in it.
void TPrintForm::FieldChange(TPrintField field, double value) {
    if (refreshing_)
        return;
    layout_->SetFieldValue(field, value);
    pbxPrintedPage_->update();
}

void TPrintForm::TitleChange(const QString& title) {
    layout_->SetTitle(title);
    pbxPrintedPage_->update();
}

void TPrintForm::PreviewPress(QPoint p) {
    // A negative result means that no picture lies under the pointer; 0 is the current picture,
    // which needs no reordering.
    const int hit = PictureAt(*layout_, preview_, p.x(), p.y());
    if (hit < 0)
        return;
    if (hit > 0) {
        // The picture has to be the current one before the drag starts, since painting and
        // dropping work on index 0.
        layout_->MakeCurrent(hit);
        FillImageCombo();
        ShowCurrent();
    }
    dragging_ = true;
    dragRect_ = toQRect(PreviewRect(layout_->Current(), layout_->Metrics(), preview_));
    // Remembers where the picture was gripped: a press at (50, 40) on a picture at (30, 30) gives
    // (20, 10), and moving to (60, 60) puts its corner at (40, 50).
    dragOffset_ = p - dragRect_.topLeft();
    // The mouse stays with this widget until PreviewRelease lets it go; the two calls must remain
    // paired.
    pbxPrintedPage_->grabMouse();
}

void TPrintForm::PreviewMove(QPoint p) {
    if (!dragging_)
        return;
    // The rectangle keeps its size; the pointer stays inside the printable area.
    const QRect area = pbxPrintedPage_->rect();
    const QPoint pointer(std::clamp(p.x(), area.left(), area.right()),
                         std::clamp(p.y(), area.top(), area.bottom()));
    // Only the pointer is held inside, so the picture's own edges may pass the border of the area.
    dragRect_.moveTopLeft(pointer - dragOffset_);
    pbxPrintedPage_->update();
}

void TPrintForm::PreviewRelease(QPoint p) {
    if (!dragging_)
        return;
    // Takes in the final position, and must come before dragging_ is cleared because PreviewMove
    // returns at once without it.
    PreviewMove(p);
    dragging_ = false;
    pbxPrintedPage_->releaseMouse();
    const QRect before = toQRect(PreviewRect(layout_->Current(), layout_->Metrics(), preview_));
    // A click without movement stores nothing; otherwise converting the coarse preview pixels back
    // could shift the picture.
    if (dragRect_.topLeft() != before.topLeft())
        DropCurrent(*layout_, dragRect_.left(), dragRect_.top(), preview_);
    ShowCurrent();
}

// Returns NotStarted if there are no sources, the form is cancelled or no PDF name is given;
// otherwise the result is that of PrintImages.
TPrintResult RunPrint(QWidget* mainWindow, const std::vector<TPrintSource>& sources,
                      TPrintFormSettings& settings, const TextSource& texts, DialogSeam& seam) {
    if (sources.empty())
        return TPrintResult::NotStarted;
    QPrinter printer(QPrinter::HighResolution);
    // With no printer installed the job goes to a PDF file, so the dialog still has a page to work
    // with.
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    // Declared after the printer it refers to, so it is destroyed first. It also has to live until
    // PrintImages returns, which gets the form's own layout.
    TPrintForm form(printer, sources, settings, texts, seam, PrintSettingsPath(), mainWindow);
    if (seam.runModal(form) != QDialog::Accepted)
        return TPrintResult::NotStarted;
    // Reached only after acceptance: a cancelled form leaves the caller's settings alone, while
    // cancelling the file dialog below still keeps the new ones.
    settings = form.Settings();
    // The format is tested after the form has run, because the printer setup may have changed it;
    // a file name that is already set is not asked for again.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        FileDialogRequest request;
        request.title = form.windowTitle();
        request.filter = QStringLiteral("PDF (*.pdf)");
        const FileDialogAnswer answer = seam.saveFile(mainWindow, request);
        if (!answer.accepted || answer.files.isEmpty())
            return TPrintResult::NotStarted;
        printer.setOutputFileName(answer.files.front());
    }
    TPrintJobOptions options;
    options.Copies = settings.Copies;
    options.TitleFont = settings.TitleFont;
    return PrintImages(mainWindow, printer, form.Layout(), options, texts);
}

} // namespace varnell
