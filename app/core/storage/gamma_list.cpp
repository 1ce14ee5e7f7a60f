/*
 * Moves the gamma list between the dialog's texts, the 80-bit values of a stream and the settings
 * store. Saving parses the texts and encodes the values behind their count; loading decodes them
 * and formats them again. Because the texts are what gets saved, decimals cut off by FormatGamma
 * are lost on the next save: 1.456 is shown as "1.46" and stored as 1.46.
 */
#include "gamma_list.h"

#include "binary_io.h"
#include "extended_float.h"
#include "registry_settings.h"

#include <QBuffer>

#include <charconv>
#include <cmath>

namespace varnell {

namespace {

const QString kBufferValue = QStringLiteral("GammasBuffer");
const QString kSizeValue = QStringLiteral("GammasBufSize");

} // namespace

QStringList DefaultGammaTexts() {
    return {QStringLiteral("1.40"), QStringLiteral("1.70"), QStringLiteral("2.20")};
}

QString FormatGamma(long double value, int afterPoint) {
    return QString::number(static_cast<double>(value), 'f', afterPoint).remove(QLatin1Char(' '));
}

std::optional<long double> ParseGamma(const QString& text) {
    // Parsed at long double precision, so that "1.40" is stored as the nearest 80-bit value
    // rather than the nearest double widened; from_chars reads the point whatever the locale.
    const QByteArray digits = text.trimmed().toUtf8();
    const char* end = digits.constData() + digits.size();
    long double value = 0;
    const auto [stop, error] = std::from_chars(digits.constData(), end, value);
    // stop != end rejects a text with anything left over, such as "1,40", where parsing ends at
    // the comma. from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (error != std::errc{} || stop != end || digits.isEmpty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::vector<long double>> ReadGammaValues(QIODevice& stream) {
    try {
        const int32_t count = ReadInt32(stream);
        if (count < 0)
            return std::nullopt;
        std::vector<long double> values;
        // No space is reserved from count, so a huge count in a short stream fails at the first
        // missing value instead of asking for memory up front.
        for (int32_t i = 0; i < count; ++i) {
            uint8_t bytes[kExtendedSize];
            ReadExact(stream, bytes, kExtendedSize);
            values.push_back(DecodeExtended(bytes));
        }
        return values;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A stored count of 0 is valid and gives an empty list, not the defaults.
QStringList LoadGammaList(QIODevice& stream, int afterPoint) {
    const auto values = ReadGammaValues(stream);
    if (!values)
        return DefaultGammaTexts();
    QStringList texts;
    for (long double value : *values)
        texts.append(FormatGamma(value, afterPoint));
    return texts;
}

bool SaveGammaList(QIODevice& stream, const QStringList& texts) {
    // The values are gathered before anything is written because their count comes first in the
    // stream. From "1.40", "x", "2.20" one value is kept, so the count is 1.
    std::vector<long double> values;
    for (const QString& text : texts) {
        const auto value = ParseGamma(text);
        if (!value)
            break;
        values.push_back(*value);
    }
    try {
        WriteInt32(stream, static_cast<int32_t>(values.size()));
        for (long double value : values) {
            uint8_t bytes[kExtendedSize];
            EncodeExtended(value, bytes);
            WriteExact(stream, bytes, kExtendedSize);
        }
        return true;
    } catch (const TStreamError&) {
        return false;
    }
}

bool ReadStoredGammaList(QStringList& texts, int afterPoint) {
    const int32_t size = ReadSettingInteger(QString(), kSizeValue, 0);
    QByteArray bytes;
    if (size <= 0 || !ReadSettingBinary(QString(), kBufferValue, bytes, size))
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    texts = LoadGammaList(buffer, afterPoint);
    // True even when LoadGammaList fell back to the defaults; false means that texts was not
    // touched.
    return true;
}

void WriteStoredGammaList(const QStringList& texts) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The list is built in memory first, so a failure leaves the stored values as they were.
    if (!SaveGammaList(buffer, texts))
        return;
    WriteSettingInteger(QString(), kSizeValue, static_cast<int32_t>(bytes.size()));
    WriteSettingBinary(QString(), kBufferValue, bytes);
}

} // namespace varnell
