#pragma once
// The three option dialogs asked before saving a JPEG, TIFF or PNG file. Each shows the stored
// options and a "show this dialog" check box; OK stores them back (modal result 1), Cancel
// (result 2) stores nothing.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace varnell {

class TextSource;

inline constexpr char kInputOutputSection[] = "INPUT_OUTPUT";
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

// The dialog frame the three share: the check box chbDisplay and OK / Cancel buttons.
class ExportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    QCheckBox* chbDisplay = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

protected:
    // show: the stored "show this dialog" choice, shown in chbDisplay and stored back on OK.
    ExportOptionsDialog(const TextSource& texts, int captionPosition, bool& show, QWidget* parent);
    // Where a dialog puts its own controls, above chbDisplay.
    QWidget* content() const { return content_; }
    // Stores the dialog's own options; OK calls it.
    virtual void store() = 0;
    const TextSource& texts_;

private:
    QWidget* content_ = nullptr;
    bool& show_;
};

class TJPEGOptions final : public ExportOptionsDialog {
    Q_OBJECT
public:
    TJPEGOptions(const TextSource& texts, int32_t& jpegQuality, bool& showJpegOptions,
                 QWidget* parent = nullptr);
    QGroupBox* grbQuality = nullptr;
    QComboBox* cmbQuality = nullptr;

private:
    void store() override;
    int32_t& quality_;
};

class TTIFFOptions final : public ExportOptionsDialog {
    Q_OBJECT
public:
    TTIFFOptions(const TextSource& texts, int32_t& tiffCompression, bool& showTiffOptions,
                 QWidget* parent = nullptr);
    QGroupBox* grbCompression = nullptr;
    QRadioButton* rbtUncompressed = nullptr;
    QRadioButton* rbtPackbits = nullptr;

private:
    void store() override;
    int32_t& compression_;
};

class TPNGOptions final : public ExportOptionsDialog {
    Q_OBJECT
public:
    TPNGOptions(const TextSource& texts, bool& pngInterlaced, bool& showPngOptions,
                QWidget* parent = nullptr);
    QGroupBox* grbInterlacing = nullptr;
    QRadioButton* rbtInterlaced = nullptr;
    QRadioButton* rbtNoninterlaced = nullptr;

private:
    void store() override;
    bool& interlaced_;
};

} // namespace varnell
