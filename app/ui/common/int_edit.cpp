/*
 * Turns the numeric edit's text into whole numbers and back through parse() and format().
 */
#include "int_edit.h"

#include <cmath>

namespace varnell {

TIntEdit::TIntEdit(QWidget* parent) : TNumericEdit(parent) {
    setRange(-10, 10);
    setStep(1);
    setRawValue(5);
}

// Blank text, "1.5" or a number beyond 64 bits gives nullopt.
std::optional<long double> TIntEdit::parse(const QString& text) const {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<long double>(v);
}

QString TIntEdit::format(long double value) const {
    return QString::number(static_cast<qlonglong>(std::nearbyint(value)));
}

} // namespace varnell
