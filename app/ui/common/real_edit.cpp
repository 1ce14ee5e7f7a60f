/*
 * Supplies the defaults, parsing and fixed-point formatting that turn the common numeric field
 * into one for real numbers.
 */
#include "real_edit.h"

#include <QLocale>

#include <cstdio>

namespace varnell {

TRealEdit::TRealEdit(QWidget* parent) : TNumericEdit(parent) {
    // The range comes before the value, since setRawValue formats the clamped number: with the
    // initial 0..0 it would show zero.
    setRange(-1.0L, 1.0L);
    setStep(0.1L);
    setRawValue(0.5L);
}

void TRealEdit::SetDigits(int beforePoint, int afterPoint) {
    beforePoint_ = beforePoint;
    afterPoint_ = afterPoint;
    rewriteText();
}

std::optional<long double> TRealEdit::parse(const QString& text) const {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return static_cast<long double>(v);
}

QString TRealEdit::format(long double value) const {
    // Width BeforePoint + AfterPoint + 1 with AfterPoint decimals, spaces removed.
    char text[64];
    // With 1 and 2 digits the width is 4 and 0.5 gives "0.50"; the width is a minimum, so longer
    // numbers are not cut to it.
    std::snprintf(text, sizeof text, "%*.*Lf", beforePoint_ + afterPoint_ + 1, afterPoint_, value);
    return QString::fromLatin1(text).remove(QLatin1Char(' '));
}

} // namespace varnell
