/*
 * Keeps the user informed while pictures are printed and records a request to stop. The setters
 * change the two name labels from one picture or printer to the next, while btCancelClick sets the
 * flag that Cancelled() returns and passes the request on through the notification.
 */
#include "abort_print_form.h"

#include "app/core/texts/format_text.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/caption_width.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnell {

namespace {
const QString kSection = QStringLiteral("Abort Printing");
const QString kCommon = QStringLiteral("Common");
} // namespace

TAbortPrintForm::TAbortPrintForm(const TextSource& texts, QWidget* parent)
    : QDialog(parent), lbPrinting_(new QLabel(this)), lbImageName_(new QLabel(this)),
      lbPrinterName_(new QLabel(this)), btCancel_(new QPushButton(this)) {
    setObjectName(QStringLiteral("AbortPrintForm"));
    lbPrinting_->setObjectName(QStringLiteral("lbPrinting"));
    lbImageName_->setObjectName(QStringLiteral("lbImageName"));
    lbPrinterName_->setObjectName(QStringLiteral("lbPrinterName"));
    btCancel_->setObjectName(QStringLiteral("btCancel"));

    setWindowTitle(texts.text(kSection, AbortPrintingText::Caption));
    lbPrinting_->setText(texts.text(kSection, AbortPrintingText::Printing));
    btCancel_->setText(texts.text(kCommon, CommonText::Cancel));
    // Kept as a pattern, because the printer's name comes later through SetPrinterName: "on %s"
    // with "Office" gives "on Office".
    onPrinter_ = texts.text(kSection, AbortPrintingText::OnPrinter);

    auto* layout = new QVBoxLayout(this);
    // The order of this list is the order of the labels from top to bottom.
    for (QLabel* label : {lbPrinting_, lbImageName_, lbPrinterName_}) {
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    layout->addWidget(btCancel_, 0, Qt::AlignHCenter);
    connect(btCancel_, &QPushButton::clicked, this, &TAbortPrintForm::btCancelClick);
    // Only Cancel while printing: the pictures being printed belong to windows that must stay
    // as they are until the job is done.
    setWindowModality(Qt::ApplicationModal);
    keepCaptionVisible(*this);
}

void TAbortPrintForm::SetImageName(const QString& name) {
    lbImageName_->setText(name);
}

void TAbortPrintForm::SetPrinterName(const QString& name) {
    lbPrinterName_->setText(FormatText(onPrinter_, {name}));
}

void TAbortPrintForm::btCancelClick() {
    if (!cancelled_) {
        // Set before the notification, so that code called from it already sees Cancelled() as
        // true and a nested call cannot notify twice.
        cancelled_ = true;
        if (notify_)
            notify_();
    }
    hide();
}

} // namespace varnell
