/*
 * Converts the local settings to a fixed-size record and back, and loads and saves that record as
 * one value in the settings store. LocalRecordBytes and LocalFromRecordBytes share the Offset
 * table, so a field has to be added to the table and to both of them. A record of any other size
 * is refused as a whole, and LoadLocalSettings then falls back to the defaults for every field.
 */
#include "local_settings.h"

#include "record_bytes.h"
#include "registry_settings.h"

#include <algorithm>

namespace varnell {

namespace {

const QString kRecordValue = QStringLiteral("LocalSettings");

// Byte positions in the record, with gaps after many of the one-byte fields: DisplayTips takes
// byte 312 and JpegQuality starts at 316. The font name has the 256 bytes from 16 to 271, one for
// its length and 255 for its characters.
enum Offset : int {
    OpenFilterIndexAt = 0,
    SaveFilterIndexAt = 4,
    TitleFontCharsetAt = 8,
    TitleFontColorAt = 12,
    TitleFontNameAt = 16,
    TitleFontPitchAt = 272,
    TitleFontSizeAt = 276,
    TitleFontStyleAt = 280,
    PrintCopiesAt = 284,
    PrintUnitsAt = 288,
    ReservedAt = 292,
    TipNumberAt = 308,
    DisplayTipsAt = 312,
    JpegQualityAt = 316,
    ShowJpegOptionsAt = 320,
    TiffCompressionAt = 324,
    ShowTiffOptionsAt = 328,
    PngInterlacedAt = 332,
    ShowPngOptionsAt = 333,
    ShowSpeedAt = 336,
};

// The name's bytes, at most 255, never ending inside a multi-byte character.
QByteArray fontNameBytes(const QString& name) {
    QByteArray bytes = name.toUtf8();
    if (bytes.size() <= TLocalSettings::kFontNameMax)
        return bytes;
    qsizetype cut = TLocalSettings::kFontNameMax;
    // bytes[cut] is the first byte to be dropped. While it is a continuation byte (10xxxxxx), the
    // cut would split a character, so it moves back to that character's lead byte. With a
    // three-byte character at 254 to 256, the cut goes from 255 to 254 and the whole character is
    // left out.
    while (cut > 0 && (static_cast<uint8_t>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut);
}

} // namespace

void SetLocalDefaults(TLocalSettings& s) {
    s = TLocalSettings();
}

QByteArray LocalRecordBytes(const TLocalSettings& s) {
    // The zeros remain in the gaps and in the part of the name field behind a short name.
    QByteArray r(TLocalSettings::kRecordSize, '\0');
    PutRecordInt32(r, OpenFilterIndexAt, s.OpenFilterIndex);
    PutRecordInt32(r, SaveFilterIndexAt, s.SaveFilterIndex);
    PutRecordUInt8(r, TitleFontCharsetAt, s.TitleFontCharset);
    PutRecordUInt32(r, TitleFontColorAt, s.TitleFontColor);
    const QByteArray name = fontNameBytes(s.TitleFontName);
    // The length counts UTF-8 bytes, not characters, and fontNameBytes has limited it to what one
    // byte can hold. The characters follow from offset 17 without a terminator.
    PutRecordUInt8(r, TitleFontNameAt, static_cast<uint8_t>(name.size()));
    std::copy(name.begin(), name.end(), r.begin() + TitleFontNameAt + 1);
    PutRecordUInt8(r, TitleFontPitchAt, s.TitleFontPitch);
    PutRecordInt32(r, TitleFontSizeAt, s.TitleFontSize);
    PutRecordUInt8(r, TitleFontStyleAt, s.TitleFontStyle);
    PutRecordInt32(r, PrintCopiesAt, s.PrintCopies);
    PutRecordUInt8(r, PrintUnitsAt, s.PrintUnits);
    // The reserved bytes are carried through unchanged in both directions, so loading and saving
    // again does not clear them.
    for (size_t i = 0; i < s.Reserved.size(); ++i)
        PutRecordUInt8(r, ReservedAt + static_cast<int>(i), s.Reserved[i]);
    PutRecordInt32(r, TipNumberAt, s.TipNumber);
    PutRecordUInt8(r, DisplayTipsAt, s.DisplayTips);
    PutRecordInt32(r, JpegQualityAt, s.JpegQuality);
    PutRecordUInt8(r, ShowJpegOptionsAt, s.ShowJpegOptions);
    PutRecordInt32(r, TiffCompressionAt, s.TiffCompression);
    PutRecordUInt8(r, ShowTiffOptionsAt, s.ShowTiffOptions);
    PutRecordUInt8(r, PngInterlacedAt, s.PngInterlaced);
    PutRecordUInt8(r, ShowPngOptionsAt, s.ShowPngOptions);
    PutRecordInt32(r, ShowSpeedAt, s.ShowSpeed);
    return r;
}

bool LocalFromRecordBytes(const QByteArray& r, TLocalSettings& s) {
    if (r.size() != TLocalSettings::kRecordSize)
        return false;
    // Filled completely before s is assigned, so s never holds a mixture of old and new fields.
    TLocalSettings read;
    read.OpenFilterIndex = RecordInt32(r, OpenFilterIndexAt);
    read.SaveFilterIndex = RecordInt32(r, SaveFilterIndexAt);
    read.TitleFontCharset = RecordUInt8(r, TitleFontCharsetAt);
    read.TitleFontColor = RecordUInt32(r, TitleFontColorAt);
    const int nameLength = RecordUInt8(r, TitleFontNameAt); // at most 255: fits the field
    read.TitleFontName = QString::fromUtf8(r.mid(TitleFontNameAt + 1, nameLength));
    read.TitleFontPitch = RecordUInt8(r, TitleFontPitchAt);
    read.TitleFontSize = RecordInt32(r, TitleFontSizeAt);
    read.TitleFontStyle = RecordUInt8(r, TitleFontStyleAt);
    read.PrintCopies = RecordInt32(r, PrintCopiesAt);
    read.PrintUnits = RecordUInt8(r, PrintUnitsAt);
    for (size_t i = 0; i < read.Reserved.size(); ++i)
        read.Reserved[i] = RecordUInt8(r, ReservedAt + static_cast<int>(i));
    read.TipNumber = RecordInt32(r, TipNumberAt);
    // As with the other flags here, any nonzero byte is true; saving writes it back as 1.
    read.DisplayTips = RecordUInt8(r, DisplayTipsAt) != 0;
    read.JpegQuality = RecordInt32(r, JpegQualityAt);
    read.ShowJpegOptions = RecordUInt8(r, ShowJpegOptionsAt) != 0;
    read.TiffCompression = RecordInt32(r, TiffCompressionAt);
    read.ShowTiffOptions = RecordUInt8(r, ShowTiffOptionsAt) != 0;
    read.PngInterlaced = RecordUInt8(r, PngInterlacedAt) != 0;
    read.ShowPngOptions = RecordUInt8(r, ShowPngOptionsAt) != 0;
    read.ShowSpeed = RecordInt32(r, ShowSpeedAt);
    s = read;
    return true;
}

void LoadLocalSettings(TLocalSettings& s) {
    QByteArray record;
    // Both the store and the decoder must succeed. Unlike the config record, a shorter record is
    // not filled up with defaults.
    if (ReadSettingRecord(QString(), kRecordValue, record, TLocalSettings::kRecordSize) &&
        LocalFromRecordBytes(record, s))
        return;
    SetLocalDefaults(s);
}

// Stores no separate byte count, since the record size is fixed.
void SaveLocalSettings(const TLocalSettings& s) {
    WriteSettingRecord(QString(), kRecordValue, LocalRecordBytes(s));
}

} // namespace varnell
