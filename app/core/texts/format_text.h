#pragma once
// Fills the placeholders of a language text: "%s" (text), "%d" (integer), "%u", "%x" (hex),
// "%f" (fixed, 2 decimals unless a precision is given) and "%%" (a percent sign), each with an
// optional argument index ("%1:s", zero-based), "-" for left alignment, a width and a
// ".precision", as the texts of the language files are written. Language files come from
// outside, so a text need not fit its arguments: a placeholder without an argument stays as
// written, an argument of another type is shown as it converts, and unknown placeholders and
// extra arguments are left alone.

#include <QString>

#include <initializer_list>
#include <variant>

namespace varnell {

using FormatArg = std::variant<QString, long long, double>;

QString FormatText(const QString& pattern, std::initializer_list<FormatArg> args);

} // namespace varnell
