#pragma once
// The common part of TIntEdit and TRealEdit: a panel holding a text field and two small arrow
// buttons stacked at its right edge. The value lives here as an extended number; the derived
// controls parse and format it.
//
// Typing: a number in range becomes the value at once (the text stays as typed, so that the
// cursor does not jump); a number out of range is clamped and the text rewritten; anything else
// beeps and the text returns to the value. An empty field, a lone sign or point are let stand
// while typing. The text is rewritten from the value when the field loses the focus.

#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

namespace varnell {

class TNumericEdit : public QWidget {
    Q_OBJECT
public:
    explicit TNumericEdit(QWidget* parent = nullptr);

    int ArrowWidth() const { return arrowWidth_; }
    void SetArrowWidth(int width);
    bool FlatArrow() const { return flat_; }
    void SetFlatArrow(bool flat);
    QLineEdit* field() const { return field_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    // After every change of the text.
    void valueChanged();
    // The text field was clicked.
    void clickEdit();

protected:
    virtual std::optional<long double> parse(const QString& text) const = 0;
    virtual QString format(long double value) const = 0;

    long double rawValue() const { return value_; }
    long double clamped(long double v) const;
    void setRawValue(long double v);
    void setRange(long double min, long double max);
    void setStep(long double step) { step_ = step == 0 ? 1 : step; }
    long double rawMin() const { return min_; }
    long double rawMax() const { return max_; }
    long double rawStep() const { return step_; }
    void rewriteText();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void textEdited(const QString& text);
    void stepBy(int direction);
    void setText(const QString& text);

    QLineEdit* field_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    long double value_ = 0;
    long double min_ = 0;
    long double max_ = 0;
    long double step_ = 1;
    int arrowWidth_ = 16;
    bool flat_ = false;
};

} // namespace varnell
