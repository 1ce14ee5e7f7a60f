/*
 * Lets the user choose a picture's new resolution from the screen, the default printer or two
 * typed numbers. CurrentResolutionDevices measures the devices, and the form keeps a copy of the
 * result. Checking a radio button runs SourceChosen, which puts the matching pair into the two
 * spin boxes; NewDpi and Source then read the outcome back from the widgets. The typed pair lives
 * apart in user_, so a look at a device's figures does not lose it.
 */
#include "image_resolution_dialog.h"

#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/caption_width.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace varnell {

// Without a primary screen or a default printer the matching size stays a default QSize, -1 x -1,
// which isEmpty() reports as empty. The form relies on that to switch off the printer choice.
TResolutionDevices CurrentResolutionDevices() {
    TResolutionDevices devices;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        devices.display =
            QSize(qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY()));
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        // In ScreenResolution mode the printer object would answer with the screen's dpi instead
        // of its own.
        QPrinter printer(info, QPrinter::HighResolution);
        devices.printer = QSize(printer.logicalDpiX(), printer.logicalDpiY());
        devices.printerName = info.printerName();
    }
    return devices;
}

// user_ starts as the picture's present resolution, so the user-defined choice offers that until
// something else is typed.
TResolutionForm::TResolutionForm(const TextSource& texts, QSize imageDpi, int32_t source,
                                 const TResolutionDevices& devices, QWidget* parent)
    : QDialog(parent), devices_(devices), user_(imageDpi) {
    setObjectName(QStringLiteral("ResolutionForm"));
    const QString section = QStringLiteral("Image Resolution");
    auto text = [&texts](const QString& s, int position, const char* fallback) {
        const QString t = texts.text(s, position);
        return t.isEmpty() ? QString::fromUtf8(fallback) : t;
    };
    setWindowTitle(text(section, ImageResolutionText::Caption, "Image Resolution"));
    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto pair = [](QSize dpi) {
        return QStringLiteral("%1 x %2 dpi").arg(dpi.width()).arg(dpi.height());
    };
    QLabel* current =
        label("lbCurrentResolution",
              text(section, ImageResolutionText::CurrentResolution, "Current resolution:") +
                  QLatin1Char(' ') + pair(imageDpi));
    rbDispaly_ = new QRadioButton(text(section, ImageResolutionText::Display, "Display"), this);
    rbDispaly_->setObjectName(QStringLiteral("rbDispaly"));
    rbPrinter_ = new QRadioButton(text(section, ImageResolutionText::Printer, "Printer"), this);
    rbPrinter_->setObjectName(QStringLiteral("rbPrinter"));
    // isEmpty() holds when either side is zero or less, so one missing figure is enough to disable
    // the choice.
    rbPrinter_->setEnabled(!devices.printer.isEmpty());
    rbUser_ =
        new QRadioButton(text(section, ImageResolutionText::UserDefined, "User-defined"), this);
    rbUser_->setObjectName(QStringLiteral("rbUser"));
    edtHorizontal_ = new QSpinBox(this);
    edtHorizontal_->setObjectName(QStringLiteral("edtHorizontal"));
    edtVertical_ = new QSpinBox(this);
    edtVertical_->setObjectName(QStringLiteral("edtVertical"));
    for (QSpinBox* edit : {edtHorizontal_, edtVertical_})
        edit->setRange(1, 10000);

    auto* grid = new QGridLayout;
    grid->addWidget(current, 0, 0, 1, 3);
    grid->addWidget(rbDispaly_, 1, 0);
    grid->addWidget(label("lbDisplayRes", pair(devices.display)), 1, 1);
    grid->addWidget(rbPrinter_, 2, 0);
    // Without a printer its line shows no figures rather than "-1 x -1 dpi".
    grid->addWidget(
        label("lbPrinterRes", devices.printer.isEmpty() ? QString() : pair(devices.printer)), 2, 1);
    grid->addWidget(label("lbPrinterName", devices.printerName), 2, 2);
    grid->addWidget(rbUser_, 3, 0);
    grid->addWidget(
        label("lbHorizontal", text(section, ImageResolutionText::Horizontal, "Horizontal:")), 4, 0);
    grid->addWidget(edtHorizontal_, 4, 1);
    grid->addWidget(label("lbVertical", text(section, ImageResolutionText::Vertical, "Vertical:")),
                    5, 0);
    grid->addWidget(edtVertical_, 5, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btCancel"));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(text(QStringLiteral("Common"), CommonText::Cancel, "Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    keepCaptionVisible(*this);

    switch (TResolutionSource(source)) {
    case TResolutionSource::Display:
        rbDispaly_->setChecked(true);
        break;
    // The printer may be asked for when there is none; a disabled button must not end up checked,
    // so the user-defined choice steps in.
    case TResolutionSource::Printer:
        (rbPrinter_->isEnabled() ? rbPrinter_ : rbUser_)->setChecked(true);
        break;
    // Takes User and also any number outside the enumeration, so one button is checked whatever
    // source holds.
    default:
        rbUser_->setChecked(true);
        break;
    }
    // The toggled signals are not connected yet, so the fields have to be filled by hand this
    // once.
    SourceChosen();
    for (QRadioButton* button : {rbDispaly_, rbPrinter_, rbUser_})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                SourceChosen();
        });
    // Figures that SourceChosen puts in for a device also fire valueChanged; the test keeps them
    // out of user_.
    auto keepUser = [this] {
        if (rbUser_->isChecked())
            user_ = QSize(edtHorizontal_->value(), edtVertical_->value());
    };
    connect(edtHorizontal_, &QSpinBox::valueChanged, this, keepUser);
    connect(edtVertical_, &QSpinBox::valueChanged, this, keepUser);
}

void TResolutionForm::SourceChosen() {
    const bool user = rbUser_->isChecked();
    const QSize shown = rbDispaly_->isChecked()   ? devices_.display
                        : rbPrinter_->isChecked() ? devices_.printer
                                                  : user_;
    // With the user-defined button checked, each setValue below fires keepUser. Going from a 96 x
    // 96 display back to a typed 300 x 600, user_ is 300 x 96 after the first call, so shown is a
    // copy and user_ is put back at the end. That also keeps a pair outside 1 to 10000 unclamped
    // in user_.
    const QSize keep = user_;
    edtHorizontal_->setValue(std::clamp(shown.width(), 1, 10000));
    edtVertical_->setValue(std::clamp(shown.height(), 1, 10000));
    user_ = keep;
    // Read-only fields still accept setValue, so a device's figures show but cannot be typed over.
    edtHorizontal_->setReadOnly(!user);
    edtVertical_->setReadOnly(!user);
}

// Reads the fields and not devices_, so a device pair comes back clamped to 1 to 10000, as shown.
QSize TResolutionForm::NewDpi() const {
    return QSize(edtHorizontal_->value(), edtVertical_->value());
}

int32_t TResolutionForm::Source() const {
    if (rbDispaly_->isChecked())
        return int32_t(TResolutionSource::Display);
    if (rbPrinter_->isChecked())
        return int32_t(TResolutionSource::Printer);
    return int32_t(TResolutionSource::User);
}

} // namespace varnell
