/*
 * Copies the pattern to the output in one pass, replacing each placeholder with the text
 * argumentText makes of its argument. Inserted text is not scanned again, so a percent sign inside
 * an argument stays as it is.
 */
#include "format_text.h"

#include <vector>

namespace varnell {

namespace {

QString argumentText(const FormatArg& arg, QChar type, int precision) {
    if (const QString* text = std::get_if<QString>(&arg)) {
        if (type == u's')
            return precision >= 0 ? text->left(precision) : *text;
        return *text;
    }
    if (const long long* number = std::get_if<long long>(&arg)) {
        // Hex goes through the unsigned 64-bit type, so -1 becomes sixteen F digits.
        if (type == u'x')
            return QString::number(static_cast<unsigned long long>(*number), 16).toUpper();
        if (type == u'f')
            return QString::number(static_cast<double>(*number), 'f',
                                   precision < 0 ? 2 : precision);
        return QString::number(*number);
    }
    const double value = std::get<double>(arg);
    // A double under an integer type is rounded to no decimals, and "%x" shows it in decimal too.
    if (type == u'd' || type == u'u' || type == u'x')
        return QString::number(value, 'f', 0);
    if (type == u'f')
        return QString::number(value, 'f', precision < 0 ? 2 : precision);
    return QString::number(value);
}

} // namespace

QString FormatText(const QString& pattern, std::initializer_list<FormatArg> args) {
    const std::vector<FormatArg> list(args);
    QString out;
    out.reserve(pattern.size());
    size_t next = 0;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        // %[index:][-][width][.precision]type
        qsizetype j = i + 1;
        auto readNumber = [&](int& value) {
            const qsizetype start = j;
            value = 0;
            // Six digits at most keep the value within an int. A seventh digit is then taken for
            // the type, which is unknown, so the placeholder stays as text.
            while (j < pattern.size() && pattern[j].isDigit() && j - start < 6)
                value = value * 10 + pattern[j++].digitValue();
            return j > start;
        };
        int index = -1;
        int number = 0;
        const qsizetype afterPercent = j;
        // Digits are an index only when a colon follows; otherwise j goes back and they are read
        // again as the width, as in "%8d".
        if (readNumber(number) && j < pattern.size() && pattern[j] == u':')
            index = number, ++j;
        else
            j = afterPercent;
        const bool left = j < pattern.size() && pattern[j] == u'-';
        if (left)
            ++j;
        int width = 0;
        readNumber(width);
        int precision = -1;
        if (j < pattern.size() && pattern[j] == u'.') {
            ++j;
            if (!readNumber(precision))
                precision = 0;
        }
        const QChar type = j < pattern.size() ? pattern[j].toLower() : QChar();
        const bool known =
            type == u's' || type == u'd' || type == u'u' || type == u'x' || type == u'f';
        const size_t argIndex = index >= 0 ? static_cast<size_t>(index) : next;
        if (!known || argIndex >= list.size()) {
            // Not ours to fill: keep the text as written.
            out += pattern.mid(i, known ? j + 1 - i : j - i);
            // An unknown type character is not consumed, since it may start the next placeholder:
            // in "%5%d" the "%5" is kept and "%d" is still filled.
            i = known ? j + 1 : j;
            continue;
        }
        // Plain placeholders continue after an explicit index: "%1:s %s" takes arguments 1 and 2.
        // One that was not filled leaves the count alone.
        next = argIndex + 1;
        QString text = argumentText(list[argIndex], type, precision);
        // The width only pads and does not cut longer text.
        if (text.size() < width)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
        i = j + 1;
    }
    return out;
}

} // namespace varnell
