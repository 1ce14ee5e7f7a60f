#pragma once
// TAbortPrintForm: the small box shown while pictures go to the printer, with the picture being
// printed, the printer's name and Cancel. Cancel calls the abort notification once and hides
// the box; the printing loop sees the cancel between pictures.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace varnell {

class TextSource;

class TAbortPrintForm : public QDialog {
    Q_OBJECT
public:
    explicit TAbortPrintForm(const TextSource& texts, QWidget* parent = nullptr);

    // Called once when the user cancels.
    void SetAbortNotification(std::function<void()> notify) { notify_ = std::move(notify); }
    bool Cancelled() const { return cancelled_; }

    void SetImageName(const QString& name);
    void SetPrinterName(const QString& name);

    // Cancel: what the button does.
    void btCancelClick();

private:
    QLabel* lbPrinting_;
    QLabel* lbImageName_;
    QLabel* lbPrinterName_;
    QPushButton* btCancel_;
    QString onPrinter_; // "on %s", for the printer's name
    std::function<void()> notify_;
    bool cancelled_ = false;
};

} // namespace varnell
