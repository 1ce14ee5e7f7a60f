/*
 * Builds three modal option dialogs on one shared frame. The base constructor makes the content
 * area, check box and buttons, then each derived constructor fills the content from the caller's
 * variable. The dialogs hold references to these variables and write to them only in the OK
 * handler, so the variables must outlive the dialog.
 */
#include "export_options_dialogs.h"

#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/caption_width.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace varnell {

namespace {

QString io(const TextSource& texts, int position) {
    return texts.text(QString::fromLatin1(kInputOutputSection), position);
}

// Makes the titled box that holds a dialog's controls. It installs a layout on content, and a
// widget takes only one, so it is called once per dialog.
QGroupBox* group(QWidget* content, const char* name, const QString& title) {
    auto* box = new QGroupBox(title, content);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    // A layout constructed with a widget installs itself there and belongs to it; later controls
    // are added through box->layout().
    new QVBoxLayout(box);
    return box;
}

// Radio buttons with the same parent exclude each other, so having box as parent is what makes
// them one choice.
QRadioButton* radio(QGroupBox* box, const char* name, const QString& text) {
    auto* r = new QRadioButton(text, box);
    r->setObjectName(QString::fromLatin1(name));
    box->layout()->addWidget(r);
    return r;
}

} // namespace

// show is read here for the check box and kept as a reference for OK to write. store() is not
// called from here, as the derived part does not exist yet.
ExportOptionsDialog::ExportOptionsDialog(const TextSource& texts, int captionPosition, bool& show,
                                         QWidget* parent)
    : QDialog(parent), texts_(texts), content_(new QWidget(this)), show_(show) {
    setWindowTitle(io(texts, captionPosition));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    chbDisplay = new QCheckBox(io(texts, InputOutputText::ShowBeforeSaving), this);
    chbDisplay->setObjectName(QStringLiteral("chbDisplay"));
    chbDisplay->setChecked(show);
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    // Enter presses OK.
    btOK->setDefault(true);
    btCancel = new QPushButton(texts.text(QStringLiteral("Common"), CommonText::Cancel), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(content_);
    layout->addWidget(chbDisplay);
    layout->addLayout(buttons);
    setMinimumWidth(280);
    connect(btOK, &QPushButton::clicked, this, [this] {
        // Both the shared choice and the dialog's own options are written before done(), so the
        // caller finds them set when exec() returns.
        show_ = chbDisplay->isChecked();
        store();
        done(kModalOk);
    });
    // Escape does not pass through here: QDialog closes with its own result 0, so a caller should
    // compare with kModalOk rather than test for kModalCancel.
    connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
    keepCaptionVisible(*this);
}

// The base is constructed first, so content() is ready when the body puts the group into it.
TJPEGOptions::TJPEGOptions(const TextSource& texts, int32_t& jpegQuality, bool& showJpegOptions,
                           QWidget* parent)
    : ExportOptionsDialog(texts, InputOutputText::JpegOptions, showJpegOptions, parent),
      quality_(jpegQuality) {
    setObjectName(QStringLiteral("JPEGOptions"));
    grbQuality = group(content(), "grbQuality", io(texts, InputOutputText::Quality));
    cmbQuality = new QComboBox(grbQuality);
    cmbQuality->setObjectName(QStringLiteral("cmbQuality"));
    // Quality is stored as 1..9 and shown as 10%..90%, so the list index is the quality less one.
    for (int q = 1; q <= 9; ++q)
        cmbQuality->addItem(QString::number(q * 10) + QLatin1Char('%'));
    grbQuality->layout()->addWidget(cmbQuality);
    // A stored 7 selects index 6, "70%"; values outside the list go to its nearest end, so 0 shows
    // 10% and 12 shows 90%. OK then stores the value shown.
    cmbQuality->setCurrentIndex(std::clamp(jpegQuality, 1, 9) - 1);
}

void TJPEGOptions::store() {
    // The inverse of the constructor's mapping: index 6 becomes quality 7.
    quality_ = cmbQuality->currentIndex() + 1;
}

TTIFFOptions::TTIFFOptions(const TextSource& texts, int32_t& tiffCompression, bool& showTiffOptions,
                           QWidget* parent)
    : ExportOptionsDialog(texts, InputOutputText::TiffOptions, showTiffOptions, parent),
      compression_(tiffCompression) {
    setObjectName(QStringLiteral("TIFFOptions"));
    grbCompression = group(content(), "grbCompression", io(texts, InputOutputText::Compression));
    rbtUncompressed =
        radio(grbCompression, "rbtUncompressed", io(texts, InputOutputText::Uncompressed));
    // Only a stored 1 selects Packbits; any other number selects Uncompressed and becomes 0 on OK.
    rbtPackbits = radio(grbCompression, "rbtPackbits", QStringLiteral("Packbits"));
    (tiffCompression == 1 ? rbtPackbits : rbtUncompressed)->setChecked(true);
}

void TTIFFOptions::store() {
    // One button is enough to ask, since exactly one of the pair is checked.
    compression_ = rbtPackbits->isChecked() ? 1 : 0;
}

TPNGOptions::TPNGOptions(const TextSource& texts, bool& pngInterlaced, bool& showPngOptions,
                         QWidget* parent)
    : ExportOptionsDialog(texts, InputOutputText::PngOptions, showPngOptions, parent),
      interlaced_(pngInterlaced) {
    setObjectName(QStringLiteral("PNGOptions"));
    grbInterlacing = group(content(), "grbInterlacing", io(texts, InputOutputText::Interlacing));
    rbtInterlaced = radio(grbInterlacing, "rbtInterlaced", io(texts, InputOutputText::Interlaced));
    rbtNoninterlaced =
        radio(grbInterlacing, "rbtNoninterlaced", io(texts, InputOutputText::Noninterlaced));
    (pngInterlaced ? rbtInterlaced : rbtNoninterlaced)->setChecked(true);
}

void TPNGOptions::store() {
    // The constructor checks one of the two buttons, so false here means that Noninterlaced is
    // chosen.
    interlaced_ = rbtInterlaced->isChecked();
}

} // namespace varnell
