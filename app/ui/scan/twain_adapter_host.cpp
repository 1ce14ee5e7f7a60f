/*
 * Supplies the user interface of a scan: choosing the device, editing its settings, showing
 * progress, and remembering the default source. The two choice dialogs are built for each call and
 * run through seam_, while the progress box is created by the first ScanProgress call and kept
 * until ScanFinished. cancelled_ links the calls: the Cancel button sets it, ScanProgress reports
 * it, and accepted settings or ScanFinished clear it.
 */
#include "twain_adapter_host.h"

#include "app/core/storage/registry_settings.h"
#include "app/core/texts/format_text.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/message_functions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace varnell {

namespace {

const QString kCommon = QStringLiteral("Common");
const QString kScanner = QStringLiteral("Scanner");

// Positions of the scanner dialogs' texts in the language section "Scanner".
enum TScannerText {
    // The numbers are places in the language file, so changing one fetches a different text.
    txSelectSource = 0,
    txMode = 1,
    txResolution = 2,
    txResolutionList = 3,
    txSource = 4,
    txScan = 5,
    txPage = 6,
    txDpi = 7,
};
constexpr char kSettingsGroup[] = "Scanner";
constexpr char kDefaultSourceKey[] = "DefaultSource";

QWidget* parentOf(TwainWindow window) {
    return qobject_cast<QWidget*>(window);
}

// Selects the current value, or the first entry when the list lacks it: indexOf then gives -1,
// which is raised to 0. An empty list leaves nothing selected.
QComboBox* choiceBox(QWidget* parent, const char* name, const TScanChoice& choice) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(choice.Values);
    box->setCurrentIndex(std::max<qsizetype>(0, choice.Values.indexOf(choice.Current)));
    return box;
}

} // namespace

QString TQtScanHost::textOr(int position, const char* fallback) const {
    const QString t = texts_.text(kScanner, position);
    return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

TQtScanHost::TQtScanHost(DialogSeam& seam, const TextSource& texts) : seam_(seam), texts_(texts) {}

// Defined here, where QProgressDialog is a complete type, as deleting progress_ requires.
TQtScanHost::~TQtScanHost() = default;

// Returns the chosen row, which is also the index into devices since the list is filled in that
// order, or -1 when cancelled or when there are no devices.
int TQtScanHost::ChooseSource(TwainWindow window, const std::vector<TScanDevice>& devices,
                              int current) {
    QDialog dialog(parentOf(window));
    dialog.setObjectName(QStringLiteral("SelectSourceDialog"));
    dialog.setWindowTitle(textOr(txSelectSource, "Select Source"));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstSources"));
    for (const TScanDevice& d : devices)
        list->addItem(d.Label());
    // A negative current means no known default, so the first device is preselected.
    list->setCurrentRow(current >= 0 ? current : 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!devices.empty());
    const QString cancel = texts_.text(kCommon, CommonText::Cancel);
    if (!cancel.isEmpty())
        buttons->button(QDialogButtonBox::Cancel)->setText(cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (seam_.runModal(dialog) != QDialog::Accepted || devices.empty())
        return -1;
    return list->currentRow();
}

// Offers only the settings the device reports as available. settings is changed only on
// acceptance; after Cancel it is as it came in.
bool TQtScanHost::EditScanSettings(TwainWindow window, const TScanDevice& device,
                                   TScanSettings& settings) {
    QDialog dialog(parentOf(window));
    dialog.setObjectName(QStringLiteral("ScanSettingsDialog"));
    dialog.setWindowTitle(device.Label());
    auto* form = new QFormLayout;
    QComboBox* mode = nullptr;
    QComboBox* source = nullptr;
    QSpinBox* resolution = nullptr;
    QComboBox* resolutionList = nullptr;
    if (settings.Mode.Available) {
        mode = choiceBox(&dialog, "cmbMode", settings.Mode);
        form->addRow(textOr(txMode, "Mode"), mode);
    }
    const TScanResolution& r = settings.Resolution;
    // An empty value list means a range of resolutions, edited in a spin box; a device with fixed
    // values gets a list instead.
    if (r.Available && r.Values.empty()) {
        resolution = new QSpinBox(&dialog);
        resolution->setObjectName(QStringLiteral("edtResolution"));
        // Guards against odd device data: a maximum below the minimum leaves the minimum as the
        // only value, and a step of 0 becomes 1.
        resolution->setRange(r.Min, std::max(r.Min, r.Max));
        resolution->setSingleStep(std::max(1, r.Step));
        // Must follow setRange, since the spin box's default limit of 99 would cut a resolution of
        // 300.
        resolution->setValue(r.Current);
        resolution->setSuffix(QLatin1Char(' ') + textOr(txDpi, "dpi"));
        form->addRow(textOr(txResolution, "Resolution"), resolution);
    } else if (r.Available) {
        TScanChoice list;
        for (int v : r.Values)
            list.Values << QString::number(v);
        // Compared as text with the entries: 300 finds "300", while a value not in the list
        // selects the first one.
        list.Current = QString::number(r.Current);
        resolutionList = choiceBox(&dialog, "cmbResolution", list);
        form->addRow(textOr(txResolutionList, "Resolution (dpi)"), resolutionList);
    }
    if (settings.Source.Available) {
        source = choiceBox(&dialog, "cmbSource", settings.Source);
        form->addRow(textOr(txSource, "Source"), source);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* scan = buttons->addButton(textOr(txScan, "Scan"), QDialogButtonBox::AcceptRole);
    scan->setObjectName(QStringLiteral("btScan"));
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btCancel"));
    if (const QString text = texts_.text(kCommon, CommonText::Cancel); !text.isEmpty())
        cancel->setText(text);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (seam_.runModal(dialog) != QDialog::Accepted)
        return false;
    // A control left null was not offered, and its setting keeps the value it had.
    if (mode)
        settings.Mode.Current = mode->currentText();
    if (source)
        settings.Source.Current = source->currentText();
    if (resolution)
        settings.Resolution.Current = resolution->value();
    if (resolutionList)
        settings.Resolution.Current = resolutionList->currentText().toInt();
    // A Cancel from an earlier scan must not stop the one about to start.
    cancelled_ = false;
    return true;
}

// Shows how far a page has come and returns false once the user has cancelled. It stays false for
// further pages until the flag is cleared.
bool TQtScanHost::ScanProgress(int page, double fraction) {
    if (!progress_) {
        progress_ = std::make_unique<QProgressDialog>();
        progress_->setObjectName(QStringLiteral("ScanProgress"));
        progress_->setRange(0, 1000);
        progress_->setMinimumDuration(300);
        // Otherwise the box would reset and hide itself whenever a page reaches 1000, although
        // more pages may follow.
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
        // Only Cancel while a page comes in: the rest of the program waits for it.
        progress_->setWindowModality(Qt::ApplicationModal);
        if (const QString text = texts_.text(kCommon, CommonText::Cancel); !text.isEmpty())
            progress_->setCancelButtonText(text);
        QObject::connect(progress_.get(), &QProgressDialog::canceled,
                         [this] { cancelled_ = true; });
    }
    progress_->setLabelText(FormatText(textOr(txPage, "Page %d"), {static_cast<long long>(page)}));
    // The fraction is limited to 0 to 1 and shown in thousandths, so 0.4567 becomes 457 and 1.2
    // becomes 1000.
    progress_->setValue(int(std::nearbyint(std::clamp(fraction, 0.0, 1.0) * 1000)));
    // Lets a waiting click on Cancel reach the handler above before the flag is returned.
    QCoreApplication::processEvents();
    return !cancelled_;
}

// Destroys the progress box, so the next scan builds a fresh one.
void TQtScanHost::ScanFinished() {
    progress_.reset();
    cancelled_ = false;
}

QString TQtScanHost::DefaultSource() {
    return ReadSettingString(QLatin1String(kSettingsGroup), QLatin1String(kDefaultSourceKey), {});
}

// Uses the same group and key as DefaultSource, which is how the name is found again.
void TQtScanHost::SetDefaultSource(const QString& name) {
    WriteSettingString(QLatin1String(kSettingsGroup), QLatin1String(kDefaultSourceKey), name);
}

void TQtScanHost::NoSourceFound(TwainWindow window) {
    MessageFunctions(seam_, texts_, parentOf(window))
        .ShowError(textOr(ScannerText::NoScannerFound, "No scanner was found"));
}

} // namespace varnell
