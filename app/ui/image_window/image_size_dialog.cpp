/*
 * Asks for a new picture size in pixels, inches or centimetres. The size is held in pixels in
 * width_ and height_; the spin boxes show it converted by PixelsToUnits, and an edit comes back
 * through UnitsToPixels. With proportions kept, an edit of one field also sets the other from
 * aspect_. The updating_ flag marks changes made by the code itself, so that the edit handlers
 * react to the user alone.
 */
#include "image_size_dialog.h"

#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "image_info_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace varnell {

namespace {

// Metres in one unit. Pixels has no such factor and would get the centimetre one, so both callers
// deal with it first.
double unitFactor(TSizeUnit unit) {
    return unit == TSizeUnit::Inches ? 0.0254 : 0.01;
}

} // namespace

// Pixels divided by pixels per unit: 300 pixels at 3000 per metre are 300 / (3000 * 0.01) = 10 cm.
// Without a positive resolution there is nothing to convert by, and the pixel count comes back as
// it is.
double PixelsToUnits(int32_t pixels, int32_t pelsPerMeter, TSizeUnit unit) {
    if (unit == TSizeUnit::Pixels || pelsPerMeter <= 0)
        return pixels;
    return double(pixels) / (double(pelsPerMeter) * unitFactor(unit));
}

// The reverse of PixelsToUnits: 10 cm at 3000 pixels per metre give 3000 * 10 * 0.01 = 300 pixels.
// Without a positive resolution the value is taken as pixels.
int32_t UnitsToPixels(double value, int32_t pelsPerMeter, TSizeUnit unit) {
    double pixels = value;
    if (unit != TSizeUnit::Pixels && pelsPerMeter > 0)
        pixels = double(pelsPerMeter) * value * unitFactor(unit);
    // A size below half a pixel would give a picture without pixels: one pixel at least.
    pixels = std::clamp(std::nearbyint(pixels), 1.0, double(INT32_MAX));
    // The clamp has to come before this cast, because converting a double beyond the int32_t range
    // is undefined.
    return int32_t(pixels);
}

// aspect_ is taken once from the size passed in and never follows later edits, so rounding in one
// edit does not build up in the next. A height of zero or less gives 1 instead of a division by
// zero.
TImageSizeForm::TImageSizeForm(const TextSource& texts, int32_t width, int32_t height,
                               int32_t pelsPerMeterX, int32_t pelsPerMeterY, int32_t sizeUnits,
                               bool keepProportions, QWidget* parent)
    : QDialog(parent), width_(width), height_(height), ppmX_(pelsPerMeterX), ppmY_(pelsPerMeterY),
      aspect_(height > 0 ? (long double)width / (long double)height : 1.0L) {
    setObjectName(QStringLiteral("ImageSizeForm"));
    auto text = [&texts](const QString& section, int position, const char* fallback) {
        const QString t = texts.text(section, position);
        return t.isEmpty() ? QString::fromUtf8(fallback) : t;
    };
    const QString common = QStringLiteral("Common");
    setWindowTitle(text(QStringLiteral("Image Size"), ImageSizeText::Caption, "Image Size"));
    const QString pixels = text(common, CommonText::Pixels, "pixels");
    lbWidth_ = new QLabel(QStringLiteral("%1 %2").arg(width).arg(pixels), this);
    lbWidth_->setObjectName(QStringLiteral("lbWidth"));
    lbHeight_ = new QLabel(QStringLiteral("%1 %2").arg(height).arg(pixels), this);
    lbHeight_->setObjectName(QStringLiteral("lbHeight"));
    lbResolution_ = new QLabel(QStringLiteral("%1x%2 dpi")
                                   .arg(DpiOfPelsPerMeter(pelsPerMeterX))
                                   .arg(DpiOfPelsPerMeter(pelsPerMeterY)),
                               this);
    lbResolution_->setObjectName(QStringLiteral("lbResolution"));
    cmbUnits_ = new QComboBox(this);
    cmbUnits_->setObjectName(QStringLiteral("cmbUnits"));
    cmbUnits_->addItem(pixels, int(TSizeUnit::Pixels));
    // Both axes need a resolution for a physical size; otherwise pixels is the sole unit and
    // sizeUnits is ignored.
    if (pelsPerMeterX != 0 && pelsPerMeterY != 0) {
        cmbUnits_->addItem(text(QStringLiteral("Image Size"), ImageSizeText::Inches, "inches"),
                           int(TSizeUnit::Inches));
        cmbUnits_->addItem(text(QStringLiteral("Image Size"), ImageSizeText::Centimetres, "cm"),
                           int(TSizeUnit::Centimetres));
        // The items were added in the order of the TSizeUnit values, so the unit number serves as
        // the index here.
        cmbUnits_->setCurrentIndex(std::clamp(sizeUnits, 0, 2));
    }
    chbProportions_ = new QCheckBox(
        text(QStringLiteral("Image Size"), ImageSizeText::KeepProportions, "Keep proportions"),
        this);
    chbProportions_->setObjectName(QStringLiteral("chbProportions"));
    chbProportions_->setChecked(keepProportions);
    edtWidth_ = new QDoubleSpinBox(this);
    edtWidth_->setObjectName(QStringLiteral("edtWidth"));
    edtHeight_ = new QDoubleSpinBox(this);
    edtHeight_->setObjectName(QStringLiteral("edtHeight"));
    for (QDoubleSpinBox* edit : {edtWidth_, edtHeight_})
        edit->setRange(1.0, 10000000000.0);

    auto* form = new QFormLayout;
    const QString section = QStringLiteral("Image Size");
    form->addRow(text(section, ImageSizeText::CurrentSize, "Current size:"), new QWidget(this));
    form->addRow(text(common, CommonText::Width, "Width") + QLatin1Char(':'), lbWidth_);
    form->addRow(text(common, CommonText::Height, "Height") + QLatin1Char(':'), lbHeight_);
    form->addRow(text(section, ImageSizeText::Resolution, "Resolution:"), lbResolution_);
    form->addRow(text(section, ImageSizeText::Units, "Units:"), cmbUnits_);
    form->addRow(text(section, ImageSizeText::Width, "Width:"), edtWidth_);
    form->addRow(text(section, ImageSizeText::Height, "Height:"), edtHeight_);
    form->addRow(QString(), chbProportions_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setText(text(QStringLiteral("Image Size"), ImageSizeText::Start, "Start"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(text(common, CommonText::Cancel, "Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Runs before the edit signals are connected, and after the ranges are set, since setValue
    // limits a value to the range.
    ShowSize();
    connect(cmbUnits_, &QComboBox::currentIndexChanged, this, [this] { ShowSize(); });
    connect(edtWidth_, &QDoubleSpinBox::valueChanged, this, &TImageSizeForm::WidthEdited);
    connect(edtHeight_, &QDoubleSpinBox::valueChanged, this, &TImageSizeForm::HeightEdited);
    connect(chbProportions_, &QCheckBox::toggled, this, &TImageSizeForm::ProportionsToggled);
}

// Reads the item's data rather than its index, so the result does not depend on which units were
// added.
TSizeUnit TImageSizeForm::Unit() const {
    return TSizeUnit(cmbUnits_->currentData().toInt());
}

int32_t TImageSizeForm::SizeUnits() const {
    return int32_t(Unit());
}

bool TImageSizeForm::KeepProportions() const {
    return chbProportions_->isChecked();
}

// Rewrites the fields from width_ and height_, which stay exact while the fields round. 1000
// pixels at 3780 per metre show as 10.415 inches, and switching back to pixels shows 1000 again.
void TImageSizeForm::ShowSize() {
    updating_ = true;
    const bool whole = Unit() == TSizeUnit::Pixels;
    for (QDoubleSpinBox* edit : {edtWidth_, edtHeight_}) {
        // Decimals go before the value: setValue rounds to the decimals in force, so 10.415 would
        // become 10 in a field still set to whole pixels.
        edit->setDecimals(whole ? 0 : 3);
        edit->setSingleStep(whole ? 1.0 : 0.1);
    }
    edtWidth_->setValue(PixelsToUnits(width_, ppmX_, Unit()));
    edtHeight_->setValue(PixelsToUnits(height_, ppmY_, Unit()));
    updating_ = false;
}

void TImageSizeForm::WidthEdited(double value) {
    if (updating_)
        return;
    width_ = UnitsToPixels(value, ppmX_, Unit());
    if (!KeepProportions())
        return;
    // Setting the other field fires its own handler, which would work this width out again from a
    // rounded height; the flag stops that.
    updating_ = true;
    const double h = double((long double)value / aspect_);
    edtHeight_->setValue(h);
    // Takes the value back from the field and not from h, so height_ agrees with what is shown
    // after rounding and range limits. For a 600 x 400 picture a width of 500 gives 333.33, shown
    // and stored as 333.
    height_ = UnitsToPixels(edtHeight_->value(), ppmY_, Unit());
    updating_ = false;
}

// Mirror of WidthEdited, multiplying by aspect_: for a 600 x 400 picture a height of 200 gives a
// width of 300.
void TImageSizeForm::HeightEdited(double value) {
    if (updating_)
        return;
    height_ = UnitsToPixels(value, ppmY_, Unit());
    if (!KeepProportions())
        return;
    updating_ = true;
    const double w = double((long double)value * aspect_);
    edtWidth_->setValue(w);
    width_ = UnitsToPixels(edtWidth_->value(), ppmX_, Unit());
    updating_ = false;
}

// Switching proportions on lets the width win and refits the height: 800 at 600:400 gives 533.33,
// so 533. A result that rounds to 0 becomes 1. Switching off leaves both as they are.
void TImageSizeForm::ProportionsToggled(bool on) {
    if (!on)
        return;
    height_ = std::max<int32_t>(int32_t(std::nearbyint(double((long double)width_ / aspect_))), 1);
    ShowSize();
}

} // namespace varnell
