/*
 * Turns stored 8-bit text into QString and back. Decoding tries UTF-8 first, then Qt's converter
 * for the code page, and last the built-in tables. UTF-8 goes first because its multi-byte rules
 * reject most code page text, whereas a single-byte code page accepts nearly any bytes and would
 * not reveal a wrong guess. Storing decodes the original bytes again to detect a change, so it
 * needs the code page they were read with.
 */
#include "stored_text.h"

#include <QStringDecoder>

#include <array>
#include <optional>
#include <utility>

namespace varnell {

namespace {

constexpr char16_t kUndefined = u'\uFFFD';
// The first byte value beyond ASCII; subtracting it from a byte gives the index into either table.
constexpr int kUpperHalf = 0x80;

// The upper halves of both code pages, for a Qt built without the converters that know them.
constexpr std::array<char16_t, kUpperHalf> kWindows1251 = {
    u'\u0402',  u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u20AC',  u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
    u'\u0452',  u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    kUndefined, u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
    u'\u00A0',  u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
    u'\u0401',  u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
    u'\u00B0',  u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u0451',  u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
    u'\u0410',  u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417',
    u'\u0418',  u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F',
    u'\u0420',  u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427',
    u'\u0428',  u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F',
    u'\u0430',  u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437',
    u'\u0438',  u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F',
    u'\u0440',  u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447',
    u'\u0448',  u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F',
};

// Windows-1252 is Latin-1 but for 0x80..0x9F.
constexpr std::array<char16_t, 0x20> kWindows1252Low = {
    u'\u20AC',  kUndefined, u'\u201A', u'\u0192', u'\u201E', u'\u2026',  u'\u2020', u'\u2021',
    u'\u02C6',  u'\u2030',  u'\u0160', u'\u2039', u'\u0152', kUndefined, u'\u017D', kUndefined,
    kUndefined, u'\u2018',  u'\u2019', u'\u201C', u'\u201D', u'\u2022',  u'\u2013', u'\u2014',
    u'\u02DC',  u'\u2122',  u'\u0161', u'\u203A', u'\u0153', kUndefined, u'\u017E', u'\u0178',
};

const char* encodingName(TCodePage codePage) {
    return codePage == TCodePage::Windows1251 ? "windows-1251" : "windows-1252";
}

// Needs a byte of 0x80 or more, or the index is negative. Byte 0xC0 has index 0x40: in
// Windows-1251 that entry is U+0410, while in Windows-1252 it lies past the 32 entries, so the
// byte value itself, U+00C0, is the character.
char16_t upperHalf(TCodePage codePage, unsigned char byte) {
    const int at = byte - kUpperHalf;
    if (codePage == TCodePage::Windows1251)
        return kWindows1251[static_cast<size_t>(at)];
    if (at < static_cast<int>(kWindows1252Low.size()))
        return kWindows1252Low[static_cast<size_t>(at)];
    return static_cast<char16_t>(byte);
}

} // namespace

QString DecodeByCodePageTable(const QByteArray& bytes, TCodePage codePage) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // char may be signed; without the cast 0xC0 would be negative, pass the ASCII test below
        // and miss the table.
        const auto byte = static_cast<unsigned char>(c);
        text.append(
            QChar(byte < kUpperHalf ? static_cast<char16_t>(byte) : upperHalf(codePage, byte)));
    }
    return text;
}

namespace {

// The text of bytes that are valid UTF-8, decoded once; a leading byte order mark is dropped,
// as QString::fromUtf8 drops it.
std::optional<QString> utf8Text(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // further call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode returns a lazy result; the conversion runs when it is stored in a QString, so this
    // must come before hasError.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

TCodePage CodePageOfLanguage(const QString& language) {
    const QString name = language.trimmed();
    const bool russian = name.compare(u"Russian", Qt::CaseInsensitive) == 0 ||
                         name.compare(u"Русский", Qt::CaseInsensitive) == 0;
    // An empty or unknown name gives Windows1252.
    return russian ? TCodePage::Windows1251 : TCodePage::Windows1252;
}

QString DecodeStoredText(const QByteArray& bytes, TCodePage codePage) {
    // Plain ASCII and empty input end here, whatever the code page. The bytes CF F0 do not: CF
    // opens a two-byte sequence that F0 cannot continue, so Windows-1251 reads them as U+041F
    // U+0440.
    if (std::optional<QString> text = utf8Text(bytes))
        return *std::move(text);
    QStringDecoder decoder(encodingName(codePage));
    if (decoder.isValid())
        return decoder.decode(bytes);
    return DecodeByCodePageTable(bytes, codePage);
}

QByteArray StoredBytes(const QString& text, const QByteArray& original, TCodePage codePage) {
    // Comparing decoded text, not bytes, keeps code page bytes as they are until the text is
    // edited; after that the whole text becomes UTF-8.
    if (!original.isEmpty() && DecodeStoredText(original, codePage) == text)
        return original;
    return text.toUtf8();
}

} // namespace varnell
