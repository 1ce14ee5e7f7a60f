#pragma once
// TPrintForm: the Print dialog. It shows the sheet and its printable area with the pictures,
// their titles and the filled areas of the chosen sheet, and turns every control into a call
// on the page layout (print_layout.h); Start stores the settings and the filled areas.

#include "app/core/print/page_filling.h"
#include "app/core/print/print_layout.h"
#include "print_form_images.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QWidget;

namespace varnell {

class DialogSeam;
class TextSource;
class TPaintBox;
struct TLocalSettings;

// What the dialog reads from and stores into the settings.
struct TPrintFormSettings {
    TPrintTitleFont TitleFont;
    int32_t Copies = 1;
    TPrintUnits Units = TPrintUnits::Millimetres;
};

// The dialog's part of the local settings record, and storing it back (font, copies, units;
// the record's other fields stay as they are).
TPrintFormSettings PrintFormSettingsOf(const TLocalSettings& local);
void StorePrintFormSettings(const TPrintFormSettings& settings, TLocalSettings& local);

class TPrintForm : public QDialog {
    Q_OBJECT
public:
    // Opens a help topic of the program's help file.
    using ShowHelp = std::function<void(int context)>;
    // The dialog's help topic.
    static constexpr int kHelpContext = 20;

    // prnPath is the print settings file, read now and written at Start.
    TPrintForm(QPrinter& printer, const std::vector<TPrintSource>& sources,
               const TPrintFormSettings& settings, const TextSource& texts, DialogSeam& seam,
               QString prnPath, QWidget* parent = nullptr);
    ~TPrintForm() override;

    TPrintLayout& Layout() { return *layout_; }
    const TPrintLayout& Layout() const { return *layout_; }
    TPageFilling& Filling() { return filling_; }
    TPrintFormSettings Settings() const { return settings_; }
    // The chosen sheet tab, 0 to 3.
    int Sheet() const;
    const TPreviewGeometry& Preview() const { return preview_; }

    // The handlers of the controls, also for tests and recorded examples.
    void btStartClick();
    void btClearClick();
    void btPrinterSetupClick();
    void btFontClick();
    void btImageDeleteClick();
    void btHelpClick();
    // What the Help button calls; without it the button does nothing.
    void SetShowHelp(ShowHelp showHelp) { showHelp_ = std::move(showHelp); }
    void cmbImagesChange(int index);
    void UnitsClick(TPrintUnits units);
    void CheckBoxClick(TPrintFlag flag, bool on);
    void FieldChange(TPrintField field, double value);
    void TitleChange(const QString& title);
    // The mouse in the printable-area preview: press, move and release of the left button.
    void PreviewPress(QPoint p);
    void PreviewMove(QPoint p);
    void PreviewRelease(QPoint p);

private:
    void BuildControls();
    void ApplyTexts();
    void ReadMetricsAndLayout();
    void ShowCurrent();
    void FillImageCombo();
    void ShowTitleFont();
    void PaintPrintable(QPainter& painter);
    void PaintSheet(QPainter& painter);

    QPrinter& printer_;
    const TextSource& texts_;
    DialogSeam& seam_;
    ShowHelp showHelp_;
    QString prnPath_;
    TPrintFormSettings settings_;
    std::unique_ptr<TPrintLayout> layout_;
    TPageFilling filling_;
    TPreviewGeometry preview_;

    bool dragging_ = false;
    QPoint dragOffset_;
    QRect dragRect_;
    bool refreshing_ = false;

    QWidget* panPrintedPage_ = nullptr;
    TPaintBox* pbxPaperPage_ = nullptr;
    TPaintBox* pbxPrintedPage_ = nullptr;
    QTabBar* pageControl_ = nullptr;
    QPushButton* btClear_ = nullptr;
    QComboBox* cmbImages_ = nullptr;
    QPushButton* btImageDelete_ = nullptr;
    QLabel* lbImageSize_ = nullptr;
    QLabel* lbImageResolution_ = nullptr;
    QLabel* lbCurrentPrinter_ = nullptr;
    QLabel* lbPrinterResolution_ = nullptr;
    QLabel* lbPageSize_ = nullptr;
    std::array<QDoubleSpinBox*, 4> fields_{}; // by TPrintField
    QRadioButton* rbMm_ = nullptr;
    QRadioButton* rbInch_ = nullptr;
    std::array<QCheckBox*, 5> checks_{}; // by TPrintFlag
    QLineEdit* edtTitle_ = nullptr;
    QPushButton* btFont_ = nullptr;
    QLabel* lbFont_ = nullptr;
    QSpinBox* edtCopies_ = nullptr;
    QPushButton* btPrinterSetup_ = nullptr;
    QPushButton* btStart_ = nullptr;
    QPushButton* btCancel_ = nullptr;
    QPushButton* btHelp_ = nullptr;
    std::array<QLabel*, 8> captions_{};
};

// Print... and Print all...: the dialog on the pictures and, after Start, the printing. With
// no printer installed the PDF output stands in, and its file is asked for before printing.
TPrintResult RunPrint(QWidget* mainWindow, const std::vector<TPrintSource>& sources,
                      TPrintFormSettings& settings, const TextSource& texts, DialogSeam& seam,
                      TPrintForm::ShowHelp showHelp = {});

} // namespace varnell
