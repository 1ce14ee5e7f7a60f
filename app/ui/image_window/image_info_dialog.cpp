/*
 * Builds a dialog that shows the facts of a picture, and supplies the conversions between dpi and
 * pixels per metre that the resolution command also uses. The constructor does all the work: it
 * reads the picture, formats each value into a pair of labels and keeps no reference to the
 * picture or the texts, so an open dialog does not follow later changes. Captions come from the
 * text source, with an English fallback for an empty text.
 */
#include "image_info_dialog.h"

#include "app/core/texts/format_text.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/caption_width.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace varnell {

// nearbyint follows the current rounding mode, which by default takes halves to even. 11811 pixels
// per metre give 299.9994 and so 300 dpi.
int32_t DpiOfPelsPerMeter(int32_t pelsPerMeter) {
    return int32_t(std::nearbyint(double(pelsPerMeter) * 0.0254));
}

// Going to dpi and back can change a value: 11800 pixels per metre read as 300 dpi, which comes
// back as 11811.
int32_t PelsPerMeterOfDpi(int32_t dpi) {
    return int32_t(std::nearbyint(double(dpi) / 0.0254));
}

QLabel* TImageInformationForm::label(const char* name) {
    // The dialog is the parent and deletes the label.
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

TImageInformationForm::TImageInformationForm(const TextSource& texts, const TDIBImage& image,
                                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ImageInformationForm"));
    const QString info = QStringLiteral("Image Information");
    const QString common = QStringLiteral("Common");
    auto text = [&texts](const QString& section, int position, const char* fallback) {
        const QString t = texts.text(section, position);
        return t.isEmpty() ? QString::fromUtf8(fallback) : t;
    };
    setWindowTitle(text(info, ImageInformationText::Caption, "Image Information"));
    auto* form = new QFormLayout;
    auto row = [&](const char* captionName, const QString& caption, const char* valueName,
                   const QString& value) {
        QLabel* c = label(captionName);
        c->setText(caption);
        QLabel* v = label(valueName);
        v->setText(value);
        form->addRow(c, v);
    };
    const QString pixels = text(common, CommonText::Pixels, "pixels");
    row("lbBitDepthT", text(info, ImageInformationText::ColorDepth, "Bit depth:"), "lbBitDepth",
        QStringLiteral("%1 %2").arg(image.BitCount()).arg(text(common, CommonText::Bits, "bits")));
    row("lbWidthT", text(common, CommonText::Width, "Width") + QLatin1Char(':'), "lbWidth",
        QStringLiteral("%1 %2").arg(image.Width()).arg(pixels));
    row("lbHeightT", text(common, CommonText::Height, "Height") + QLatin1Char(':'), "lbHeight",
        QStringLiteral("%1 %2").arg(image.Height()).arg(pixels));
    row("lbResolutionT", text(common, CommonText::Resolution, "Resolution") + QLatin1Char(':'),
        "lbResolution",
        QStringLiteral("%1 x %2 dpi")
            .arg(DpiOfPelsPerMeter(image.XPelsPerMeter()))
            .arg(DpiOfPelsPerMeter(image.YPelsPerMeter())));
    // The sum is taken in double, so large sizes cannot overflow an integer. A 640 x 480 picture
    // with 24 bits and no colour table has 40 + 921600 bytes, which is 900.04 after the division
    // and is shown as 900.
    const double bytes = double(image.HeaderSize()) + double(image.ImageSize());
    row("lbFullSizeT", text(info, ImageInformationText::MemorySize, "Memory size:"), "lbFullSize",
        FormatText(text(info, ImageInformationText::Kilobytes, "%d K"),
                   {static_cast<long long>(std::nearbyint(bytes / 1024.0))}));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    keepCaptionVisible(*this);
}

} // namespace varnell
