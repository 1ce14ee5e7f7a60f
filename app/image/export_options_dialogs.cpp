/*
 * Builds the dialogs that ask for JPEG, TIFF and PNG export settings. The base constructor lays
 * out a content widget, the display check box and the OK and Cancel buttons; each derived
 * constructor then fills the content widget and sets its controls from the current settings. OK
 * runs the derived store() and closes the dialog, while Cancel closes it without storing.
 */
#include "export_options_dialogs.h"

#include "app/lang/text_source.h"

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

QGroupBox* group(QWidget* content, const char* name, const QString& title) {
    auto* box = new QGroupBox(title, content);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    // The new layout installs itself on the box, which then owns it. radio() and the quality list
    // add their controls through box->layout(), which would be null without this line.
    new QVBoxLayout(box);
    return box;
}

QRadioButton* radio(QGroupBox* box, const char* name, const QString& text) {
    auto* r = new QRadioButton(text, box);
    r->setObjectName(QString::fromLatin1(name));
    box->layout()->addWidget(r);
    return r;
}

} // namespace

ExportOptionsDialog::ExportOptionsDialog(const TextSource& texts, int captionPosition,
                                         QWidget* content, QWidget* parent)
    : QDialog(parent), texts_(texts) {
    setWindowTitle(io(texts, captionPosition));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    chbDisplay = new QCheckBox(io(texts, 11), this);
    chbDisplay->setObjectName(QStringLiteral("chbDisplay"));
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    // The default button is the one that Enter presses.
    btOK->setDefault(true);
    btCancel = new QPushButton(texts.text(QStringLiteral("Common"), 64), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    // The derived constructors create the content widget without a parent; from here on the dialog
    // owns it and deletes it.
    content->setParent(this);
    auto* layout = new QVBoxLayout(this);
    // The content must be added first, because the derived constructors fetch it back as layout
    // item 0.
    layout->addWidget(content);
    layout->addWidget(chbDisplay);
    layout->addLayout(buttons);
    setMinimumWidth(280);
    // The settings are stored before done() ends the dialog, so they are in place when the caller
    // sees kModalOk. The lambda runs on a click, after construction, so the derived store() is
    // there to be called.
    connect(btOK, &QPushButton::clicked, this, [this] {
        store();
        done(kModalOk);
    });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

TJPEGOptions::TJPEGOptions(const TextSource& texts, int32_t& jpegQuality, bool& showJpegOptions,
                           QWidget* parent)
    : ExportOptionsDialog(texts, 12, new QWidget, parent), quality_(jpegQuality),
      show_(showJpegOptions) {
    setObjectName(QStringLiteral("JPEGOptions"));
    // The base constructor has already run, so item 0 is the content widget passed to it above.
    QWidget* content = layout()->itemAt(0)->widget();
    grbQuality = group(content, "grbQuality", io(texts, 13));
    cmbQuality = new QComboBox(grbQuality);
    cmbQuality->setObjectName(QStringLiteral("cmbQuality"));
    // Index 0 shows "10%" and index 8 shows "90%", so an entry's index is one less than the stored
    // quality.
    for (int q = 1; q <= 9; ++q)
        cmbQuality->addItem(QString::number(q * 10) + QLatin1Char('%'));
    grbQuality->layout()->addWidget(cmbQuality);
    // A stored value outside 1 to 9 still selects an entry: 0 gives "10%" and 12 gives "90%".
    cmbQuality->setCurrentIndex(std::clamp(jpegQuality, 1, 9) - 1);
    chbDisplay->setChecked(showJpegOptions);
}

void TJPEGOptions::store() {
    // Reverses the index shift of the constructor: "80%" is at index 7 and is stored as 8.
    quality_ = cmbQuality->currentIndex() + 1;
    show_ = chbDisplay->isChecked();
}

TTIFFOptions::TTIFFOptions(const TextSource& texts, int32_t& tiffCompression, bool& showTiffOptions,
                           QWidget* parent)
    : ExportOptionsDialog(texts, 14, new QWidget, parent), compression_(tiffCompression),
      show_(showTiffOptions) {
    setObjectName(QStringLiteral("TIFFOptions"));
    QWidget* content = layout()->itemAt(0)->widget();
    grbCompression = group(content, "grbCompression", io(texts, 15));
    // Radio buttons with the same parent exclude each other, so checking one of the pair clears
    // the other.
    rbtUncompressed = radio(grbCompression, "rbtUncompressed", io(texts, 16));
    rbtPackbits = radio(grbCompression, "rbtPackbits", QStringLiteral("Packbits"));
    (tiffCompression == 1 ? rbtPackbits : rbtUncompressed)->setChecked(true);
    chbDisplay->setChecked(showTiffOptions);
}

void TTIFFOptions::store() {
    // The constructor selects Packbits for 1 only, so any other incoming value shows as
    // uncompressed and becomes 0 on OK.
    compression_ = rbtPackbits->isChecked() ? 1 : 0;
    show_ = chbDisplay->isChecked();
}

TPNGOptions::TPNGOptions(const TextSource& texts, bool& pngInterlaced, bool& showPngOptions,
                         QWidget* parent)
    : ExportOptionsDialog(texts, 17, new QWidget, parent), interlaced_(pngInterlaced),
      show_(showPngOptions) {
    setObjectName(QStringLiteral("PNGOptions"));
    QWidget* content = layout()->itemAt(0)->widget();
    grbInterlacing = group(content, "grbInterlacing", QStringLiteral("Interlacing"));
    rbtInterlaced = radio(grbInterlacing, "rbtInterlaced", QStringLiteral("Interlaced"));
    rbtNoninterlaced = radio(grbInterlacing, "rbtNoninterlaced", QStringLiteral("Noninterlaced"));
    (pngInterlaced ? rbtInterlaced : rbtNoninterlaced)->setChecked(true);
    chbDisplay->setChecked(showPngOptions);
}

void TPNGOptions::store() {
    // One button is enough to ask, since exactly one of the pair is checked.
    interlaced_ = rbtInterlaced->isChecked();
    show_ = chbDisplay->isChecked();
}

} // namespace varnell
