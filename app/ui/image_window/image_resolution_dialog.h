#pragma once
// TResolutionForm: the new resolution of a picture, taken from the screen, the printer or
// typed in. Only the header changes; the command sets it from the pair the dialog holds.

#include <QDialog>
#include <QSize>
#include <QString>

#include <cstdint>

class QLabel;
class QRadioButton;
class QSpinBox;

namespace varnell {

class TextSource;

enum class TResolutionSource : int32_t { Display = 0, Printer = 1, User = 2 };

// The resolutions of the devices the dialog offers (dpi, horizontal and vertical).
struct TResolutionDevices {
    QSize display;
    QSize printer; // empty when there is no printer
    QString printerName;
};
// The screen's logical dots per inch and the default printer's resolution.
TResolutionDevices CurrentResolutionDevices();

class TResolutionForm final : public QDialog {
    Q_OBJECT
public:
    TResolutionForm(const TextSource& texts, QSize imageDpi, int32_t source,
                    const TResolutionDevices& devices, QWidget* parent = nullptr);

    // The pair the two fields show.
    QSize NewDpi() const;
    int32_t Source() const;

private:
    void SourceChosen();

    QRadioButton* rbDispaly_ = nullptr;
    QRadioButton* rbPrinter_ = nullptr;
    QRadioButton* rbUser_ = nullptr;
    QSpinBox* edtHorizontal_ = nullptr;
    QSpinBox* edtVertical_ = nullptr;
    TResolutionDevices devices_;
    QSize user_; // the last typed pair
};

} // namespace varnell
