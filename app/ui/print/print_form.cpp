// The Print dialog's behaviour: opening, showing the current picture, the preview and the
// handlers of its controls.
#include "print_form.h"

#include "app/core/marks/rect_conversions.h"
#include "app/core/picture/dib_image.h"
#include "app/core/print/print_settings_file.h"
#include "app/core/storage/local_settings.h"
#include "app/core/texts/format_text.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/dib_draw.h"
#include "app/ui/common/message_functions.h"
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

// The printer, texts and seam are held by reference and must outlive the dialog; the settings are
// a copy, which the caller reads back through Settings(). The order matters: the controls must
// exist before anything fills them, and the layout needs its units and metrics before ShowCurrent
// turns them into field values and limits.
TPrintForm::TPrintForm(QPrinter& printer, const std::vector<TPrintSource>& sources,
                       const TPrintFormSettings& settings, const TextSource& texts,
                       DialogSeam& seam, QString prnPath, QWidget* parent)
    : QDialog(parent), printer_(printer), texts_(texts), seam_(seam), prnPath_(std::move(prnPath)),
      settings_(settings) {
    setObjectName(QStringLiteral("PrintForm"));
    layout_ = std::make_unique<TPrintLayout>(ReadPrinterMetrics(printer_), sources);
    layout_->SetUnits(settings_.Units);
    BuildControls();
    ApplyTexts();
    LoadPrintSettings(filling_, prnPath_);
    ReadMetricsAndLayout();
    ShowTitleFont();
    // A stored count outside the range is pulled in, so 0 becomes 1.
    edtCopies_->setValue(std::clamp(settings_.Copies, 1, 10000));
    (settings_.Units == TPrintUnits::Inches ? rbInch_ : rbMm_)->setChecked(true);
    FillImageCombo();
    ShowCurrent();
}

TPrintForm::~TPrintForm() = default;

int TPrintForm::Sheet() const {
    return pageControl_->currentIndex();
}

// Takes over the metrics of the printer as it is now and fits the two preview boxes to them. It
// runs at opening and after every printer setup; the caller follows it with ShowCurrent, because
// page size and field limits depend on the same metrics.
void TPrintForm::ReadMetricsAndLayout() {
    layout_->SetMetrics(ReadPrinterMetrics(printer_));
    const TPrinterMetrics& m = layout_->Metrics();
    // In the constructor the panel has not been laid out yet, so its minimum size serves as the
    // lower bound: a minimum of 300 x 400 and a size of 100 x 30 give 300 x 400.
    const QSize panel = panPrintedPage_->minimumSize().expandedTo(panPrintedPage_->size());
    preview_ = PreviewGeometry(m, panel.width(), panel.height());
    pbxPaperPage_->setGeometry(ToQRect(preview_.Sheet));
    pbxPrintedPage_->setGeometry(ToQRect(preview_.Printable));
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

// Rebuilds the list in the layout's order. The current picture is the layout's first, so entry 0
// is selected, and the list has to be rebuilt whenever another picture becomes current or one is
// deleted.
void TPrintForm::FillImageCombo() {
    cmbImages_->clear();
    for (const TPrintedImage& image : layout_->Images())
        cmbImages_->addItem(image.Name);
    cmbImages_->setCurrentIndex(0);
    btImageDelete_->setEnabled(layout_->CanDelete());
}

// Copies the state of the current picture from the layout into the controls. Handlers that change
// the layout in a way that affects other controls end with it, so that dependent fields, limits
// and availability follow.
void TPrintForm::ShowCurrent() {
    // Setting ranges and values below makes the spin boxes report changes; while this is set,
    // FieldChange ignores them, and rounded or clamped numbers do not flow back into the layout.
    refreshing_ = true;
    const TPrintedImage& c = layout_->Current();
    const TPrinterMetrics& m = layout_->Metrics();
    const TPrintUnits units = layout_->Units();
    lbImageSize_->setText(FormatText(textOr(texts_, kPrint, txImageSize, "%d x %d pixels"),
                                     {(long long)c.PixelWidth, (long long)c.PixelHeight}));
    lbImageResolution_->setText(QStringLiteral("%1 x %2 dpi")
                                    .arg(qint64(std::nearbyint(double(c.ResolutionX))))
                                    .arg(qint64(std::nearbyint(double(c.ResolutionY)))));
    // Millimetres are shown whole and inches with one decimal: a width of 209.97 mm reads 210, and
    // 8.27 inches reads 8.3.
    const long double w = SheetWidthInUnits(m, units), h = SheetHeightInUnits(m, units);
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
        // The range comes before the value, because a spin box clamps a value to the range it has
        // at that moment. Where the upper limit lies below the lower one, the range shrinks to the
        // lower limit alone.
        box->setRange(double(limits.Min), double(std::max(limits.Min, limits.Max)));
        box->setSingleStep(double(limits.Step));
        box->setValue(double(layout_->FieldValue(TPrintField(f))));
        box->setEnabled(enabled[f]);
    }
    // Setting the same text again would move the cursor to the end and clear the undo history
    // while the user types.
    if (edtTitle_->text() != c.Title)
        edtTitle_->setText(c.Title);
    refreshing_ = false;
    pbxPrintedPage_->update();
}

void TPrintForm::PaintSheet(QPainter& painter) {
    painter.fillRect(pbxPaperPage_->rect(), Qt::white);
    painter.setPen(Qt::gray);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is made smaller to keep them inside the box.
    painter.drawRect(pbxPaperPage_->rect().adjusted(0, 0, -1, -1));
}

void TPrintForm::PaintPrintable(QPainter& painter) {
    painter.fillRect(pbxPrintedPage_->rect(), Qt::white);
    const TPrinterMetrics& m = layout_->Metrics();
    QFont font = TitleQFont(settings_.TitleFont);
    // The title font's height on the printer, scaled to the preview.
    const int printerPixels = int(std::nearbyint(settings_.TitleFont.Size * m.DpiY / 72.0));
    font.setPixelSize(std::abs(PreviewFontHeight(-printerPixels, preview_.FactorY)));
    painter.setFont(font);
    painter.setPen(TitleQColor(settings_.TitleFont));
    TPainterDevice device(painter);
    // Drawn from last to first, so that the current picture, index 0, ends up on top.
    for (int i = layout_->Count() - 1; i >= 0; --i) {
        const TPrintedImage& image = layout_->Image(i);
        QRect r = ToQRect(PreviewRect(image, m, preview_));
        // The layout keeps the old position until the button is released; during the drag only
        // this rectangle moves.
        if (dragging_ && i == 0)
            r = dragRect_;
        // The title below is drawn even when there is no image to paint.
        if (image.Image && !image.Image->IsEmpty() && r.width() > 0 && r.height() > 0)
            DrawScaled(device, r.left(), r.top(), r.width(), r.height(), 0, 0, image.Image->Width(),
                       std::abs(image.Image->Height()), *image.Image);
        const QFontMetrics fm = painter.fontMetrics();
        const int tw = fm.horizontalAdvance(image.Title);
        // Centred under the picture: left 10, width 100 and a title 60 wide start at 30, and a
        // wider title sticks out equally on both sides. QRect::bottom() is the last row inside, so
        // the text begins one row lower, with its baseline at the font's ascent.
        painter.drawText(QPoint(r.left() + (r.width() - tw) / 2, r.bottom() + 1 + fm.ascent()),
                         image.Title);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (const TIntRect& area : FilledAreas(filling_, Sheet()))
        painter.drawRect(ToQRect(PreviewRect(area, m, preview_)));
}

void TPrintForm::btHelpClick() {
    if (showHelp_)
        showHelp_(kHelpContext);
}

void TPrintForm::btStartClick() {
    // Copies and units are gathered only here, so Settings() has them up to date only after Start.
    settings_.Copies = edtCopies_->value();
    settings_.Units = layout_->Units();
    RecordFilledAreas(filling_, *layout_, Sheet());
    // The page goes to the printer all the same; only the layout for the next time is lost.
    if (!SavePrintSettings(filling_, prnPath_))
        MessageFunctions(seam_, texts_, this).ShowWriteError();
    accept();
}

void TPrintForm::btClearClick() {
    // Changes only the areas in memory; the settings file follows at Start.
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
    // pointSize() is -1 for a font whose size was set in pixels; the previous size then stays.
    settings_.TitleFont.Size = f.pointSize() > 0 ? f.pointSize() : settings_.TitleFont.Size;
    // One bit for each style: bold with underline gives 1 + 4 = 5.
    settings_.TitleFont.Style = uint8_t((f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) |
                                        (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0));
    ShowTitleFont();
    pbxPrintedPage_->update();
}

void TPrintForm::btImageDeleteClick() {
    if (!layout_->DeleteCurrent())
        return;
    FillImageCombo();
    ShowCurrent();
}

void TPrintForm::cmbImagesChange(int index) {
    // Making a picture current moves it to the front of the layout, so the index chosen here is no
    // longer valid and the list is refilled.
    layout_->MakeCurrent(index);
    FillImageCombo();
    ShowCurrent();
}

void TPrintForm::UnitsClick(TPrintUnits units) {
    layout_->SetUnits(units);
    ShowCurrent();
}

void TPrintForm::CheckBoxClick(TPrintFlag flag, bool on) {
    layout_->SetFlag(flag, on);
    ShowCurrent();
}

void TPrintForm::FieldChange(TPrintField field, double value) {
    if (refreshing_)
        return;
    // Only the preview is repainted: ShowCurrent would rewrite the box the user is still typing
    // in.
    layout_->SetFieldValue(field, value);
    pbxPrintedPage_->update();
}

void TPrintForm::TitleChange(const QString& title) {
    layout_->SetTitle(title);
    pbxPrintedPage_->update();
}

void TPrintForm::PreviewPress(QPoint p) {
    // Negative means no picture under the pointer, 0 the current one. Another picture is made
    // current first, so that the rectangle taken below belongs to the picture that was pressed.
    const int hit = PictureAt(*layout_, preview_, p.x(), p.y());
    if (hit < 0)
        return;
    if (hit > 0) {
        layout_->MakeCurrent(hit);
        FillImageCombo();
        ShowCurrent();
    }
    dragging_ = true;
    dragRect_ = ToQRect(PreviewRect(layout_->Current(), layout_->Metrics(), preview_));
    dragOffset_ = p - dragRect_.topLeft();
    // Moves and the release reach the preview even outside its borders; PreviewRelease has to give
    // the mouse back.
    pbxPrintedPage_->grabMouse();
}

void TPrintForm::PreviewMove(QPoint p) {
    if (!dragging_)
        return;
    // The rectangle keeps its size; the pointer stays inside the printable area.
    const QRect area = pbxPrintedPage_->rect();
    // In an area 200 wide, a pointer at 250 is held at 199; with a grab offset of 30 the picture's
    // left edge stands at 169. The picture itself may reach over the border.
    const QPoint pointer(std::clamp(p.x(), area.left(), area.right()),
                         std::clamp(p.y(), area.top(), area.bottom()));
    dragRect_.moveTopLeft(pointer - dragOffset_);
    pbxPrintedPage_->update();
}

void TPrintForm::PreviewRelease(QPoint p) {
    if (!dragging_)
        return;
    // Must run while dragging_ is still set, or PreviewMove would return without taking the last
    // position.
    PreviewMove(p);
    dragging_ = false;
    pbxPrintedPage_->releaseMouse();
    const QRect before = ToQRect(PreviewRect(layout_->Current(), layout_->Metrics(), preview_));
    // A click without movement leaves the placement as it is, instead of replacing it with one
    // derived from whole preview pixels.
    if (dragRect_.topLeft() != before.topLeft())
        DropCurrent(*layout_, dragRect_.left(), dragRect_.top(), preview_);
    // Refreshes the position fields and repaints from the layout, now that the drag rectangle no
    // longer counts.
    ShowCurrent();
}

} // namespace varnell
