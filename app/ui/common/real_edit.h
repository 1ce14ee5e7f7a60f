#pragma once
// TRealEdit: a numeric edit control for extended numbers (default 0.5 in -1.0..1.0, step 0.1),
// shown with BeforePoint digits before and AfterPoint digits after the point ("." always).

#include "numeric_edit.h"

namespace varnell {

class TRealEdit : public TNumericEdit {
    Q_OBJECT
public:
    explicit TRealEdit(QWidget* parent = nullptr);

    long double Value() const { return clamped(rawValue()); }
    void SetValue(long double value) { setRawValue(value); }
    long double Min() const { return rawMin(); }
    long double Max() const { return rawMax(); }
    void SetRange(long double min, long double max) { setRange(min, max); }
    long double Increment() const { return rawStep(); }
    void SetIncrement(long double step) { setStep(step); }
    int BeforePoint() const { return beforePoint_; }
    int AfterPoint() const { return afterPoint_; }
    void SetDigits(int beforePoint, int afterPoint);

protected:
    std::optional<long double> parse(const QString& text) const override;
    QString format(long double value) const override;

private:
    int beforePoint_ = 1;
    int afterPoint_ = 2;
};

} // namespace varnell
