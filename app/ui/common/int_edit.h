#pragma once
// TIntEdit: a numeric edit control for 32-bit integers (default value 5 in -10..10, step 1).

#include "numeric_edit.h"

#include <cstdint>

namespace varnell {

class TIntEdit : public TNumericEdit {
    Q_OBJECT
public:
    explicit TIntEdit(QWidget* parent = nullptr);

    // The stored value clamped to Min..Max.
    int32_t Value() const { return static_cast<int32_t>(clamped(rawValue())); }
    void SetValue(int32_t value) { setRawValue(value); }
    int32_t Min() const { return static_cast<int32_t>(rawMin()); }
    int32_t Max() const { return static_cast<int32_t>(rawMax()); }
    void SetMin(int32_t min) { setRange(min, rawMax()); }
    void SetMax(int32_t max) { setRange(rawMin(), max); }
    void SetRange(int32_t min, int32_t max) { setRange(min, max); }
    int32_t Increment() const { return static_cast<int32_t>(rawStep()); }
    void SetIncrement(int32_t step) { setStep(step); }

protected:
    std::optional<long double> parse(const QString& text) const override;
    QString format(long double value) const override;
};

} // namespace varnell
