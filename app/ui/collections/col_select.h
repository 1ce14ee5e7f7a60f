#pragma once
// TfrmColor: the colour dialog that adds and edits collection entries. Seven linked fields
// (red, green, blue, cyan, magenta, yellow, brightness; their rules are TColorFields), the
// colour box, the comment memo, "Make Gray" and the system colour dialog.

#include "app/core/collections/color_fields.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace varnell {

class DialogSeam;
class TextSource;

class TfrmColor final : public QDialog {
    Q_OBJECT
public:
    // `seam` runs the system colour dialog; `texts` gives the captions.
    TfrmColor(QWidget* owner, DialogSeam& seam, const TextSource& texts, const QString& caption,
              uint8_t red, uint8_t green, uint8_t blue, const QString& comment);
    ~TfrmColor() override;

    // The result.
    uint8_t Red() const { return static_cast<uint8_t>(fields_.Red()); }
    uint8_t Green() const { return static_cast<uint8_t>(fields_.Green()); }
    uint8_t Blue() const { return static_cast<uint8_t>(fields_.Blue()); }
    QString Comment() const;

    const TColorFields& fields() const { return fields_; }

private:
    void buildControls(const TextSource& texts);
    void textChanged(TColorField field, const QString& text);
    void scrollChanged(TColorField field, int position);
    void btGrayClick();
    void btPaletteClick();
    // Copies the model into the controls and sounds the beeps it asked for.
    void showFields();

    DialogSeam& seam_;
    TColorFields fields_;
    QString comment_; // as given
    std::array<QScrollBar*, kColorFieldCount> scrollBars_{};
    std::array<QLineEdit*, kColorFieldCount> edits_{};
    QWidget* ColorBox = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btOk = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btGray = nullptr;
    QPushButton* btPalette = nullptr;
    bool showing_ = false;
};

} // namespace varnell
