/*
 * Converts the working settings to a fixed 112-byte record and back, and keeps that record in the
 * settings store or inside a longer stream. Writing goes from the fields through ConfigRecordBytes
 * to StoredConfigSettings, which puts the preamble in front. Both ways of reading end in
 * ParseStoredConfigSettings, which checks the preamble, lays the stored bytes over a default
 * record and passes the result to ConfigFromRecordBytes. The settings are assigned after the whole
 * record has been decoded, so a failed parse leaves them alone.
 */
#include "config_settings.h"

#include "binary_io.h"
#include "extended_float.h"
#include "record_bytes.h"
#include "registry_settings.h"

#include <QBuffer>

namespace varnell {

namespace {

constexpr char kSignature[] = "KQCONF";
constexpr int32_t kSignatureLength = 6;
// The preamble: the 32-bit signature length, the signature and the 32-bit record size.
constexpr int kRecordSizeAt = 4 + kSignatureLength;
// 4 + 6 + 4 = 14 bytes; a full record of 112 bytes brings the stored form to 126.
constexpr int kPreambleSize = kRecordSizeAt + 4;
const QString kSizeValue = QStringLiteral("ConfigSettingsSize");
const QString kRecordValue = QStringLiteral("ConfigSettings");

// Byte positions in the record. They cannot be derived from the field sizes, because there are
// gaps: AutoCorrection takes byte 16 alone and the next field starts at 20. Moving one makes
// records already stored read wrongly.
enum Offset : int {
    CreateNewWindowAt = 0,
    CurrentColorAt = 4,
    ColorModeAt = 7,
    OperationAt = 8,
    LayerRangeAt = 12,
    AutoCorrectionAt = 16,
    FilterRangeAt = 20,
    FilterPassesAt = 24,
    ReservedGammaAt = 32,
    SizeUnitsAt = 48,
    KeepProportionsAt = 52,
    ResolutionSourceAt = 56,
    PromptToSaveAt = 60,
    SaveCollectionOnExitAt = 61,
    FitWindowOnZoomAt = 62,
    ProgressDelayAt = 64,
    PlacementAt = 68,
};

void putPlacement(QByteArray& r, int at, const TWindowPlacement& p) {
    // The array order is the stored order, and placementAt must use the same indexes: NormalLeft
    // is number 7, so with at = 68 it lies at 68 + 4 * 7 = 96.
    const int32_t fields[] = {p.Length,    p.Flags,       p.ShowCmd,     p.MinX,
                              p.MinY,      p.MaxX,        p.MaxY,        p.NormalLeft,
                              p.NormalTop, p.NormalRight, p.NormalBottom};
    for (int i = 0; i < 11; ++i)
        PutRecordInt32(r, at + 4 * i, fields[i]);
}

TWindowPlacement placementAt(const QByteArray& r, int at) {
    auto f = [&](int i) { return RecordInt32(r, at + 4 * i); };
    TWindowPlacement p;
    p.Length = f(0);
    p.Flags = f(1);
    p.ShowCmd = f(2);
    p.MinX = f(3);
    p.MinY = f(4);
    p.MaxX = f(5);
    p.MaxY = f(6);
    p.NormalLeft = f(7);
    p.NormalTop = f(8);
    p.NormalRight = f(9);
    p.NormalBottom = f(10);
    return p;
}

} // namespace

// Rebuilds the whole struct from its member initialisers, so a new field gets its default without
// another line here. The colour is put aside first because the assignment would clear it.
void SetConfigDefaults(TConfigSettings& s) {
    const auto color = s.CurrentColor;
    s = TConfigSettings();
    s.CurrentColor = color;
}

QByteArray ConfigRecordBytes(const TConfigSettings& s) {
    // Starting from zeros gives the gaps, such as bytes 9 to 11, a fixed content.
    QByteArray r(TConfigSettings::kRecordSize, '\0');
    PutRecordUInt8(r, CreateNewWindowAt, s.CreateNewWindow);
    for (int i = 0; i < 3; ++i)
        PutRecordUInt8(r, CurrentColorAt + i, s.CurrentColor[static_cast<size_t>(i)]);
    PutRecordUInt8(r, ColorModeAt, s.ColorMode);
    PutRecordUInt8(r, OperationAt, s.Operation);
    PutRecordInt32(r, LayerRangeAt, s.LayerRange);
    PutRecordUInt8(r, AutoCorrectionAt, s.AutoCorrection);
    PutRecordInt32(r, FilterRangeAt, s.FilterRange);
    PutRecordInt32(r, FilterPassesAt, s.FilterPasses);
    EncodeExtended(s.ReservedGamma, reinterpret_cast<uint8_t*>(r.data()) + ReservedGammaAt);
    PutRecordInt32(r, SizeUnitsAt, s.SizeUnits);
    PutRecordUInt8(r, KeepProportionsAt, s.KeepProportions);
    PutRecordInt32(r, ResolutionSourceAt, s.ResolutionSource);
    PutRecordUInt8(r, PromptToSaveAt, s.PromptToSave);
    PutRecordUInt8(r, SaveCollectionOnExitAt, s.SaveCollectionOnExit);
    PutRecordUInt8(r, FitWindowOnZoomAt, s.FitWindowOnZoom);
    PutRecordInt32(r, ProgressDelayAt, s.ProgressDelay);
    putPlacement(r, PlacementAt, s.MainWindowPlacement);
    return r;
}

bool ConfigFromRecordBytes(const QByteArray& r, TConfigSettings& s) {
    if (r.size() != TConfigSettings::kRecordSize)
        return false;
    TConfigSettings read;
    // Any nonzero byte counts as true, while ConfigRecordBytes writes 1 for true, so a stored 2
    // becomes 1 on the next save.
    read.CreateNewWindow = RecordUInt8(r, CreateNewWindowAt) != 0;
    for (int i = 0; i < 3; ++i)
        read.CurrentColor[static_cast<size_t>(i)] = RecordUInt8(r, CurrentColorAt + i);
    read.ColorMode = RecordUInt8(r, ColorModeAt);
    read.Operation = RecordUInt8(r, OperationAt);
    read.LayerRange = RecordInt32(r, LayerRangeAt);
    read.AutoCorrection = RecordUInt8(r, AutoCorrectionAt) != 0;
    read.FilterRange = RecordInt32(r, FilterRangeAt);
    read.FilterPasses = RecordInt32(r, FilterPassesAt);
    read.ReservedGamma =
        DecodeExtended(reinterpret_cast<const uint8_t*>(r.constData()) + ReservedGammaAt);
    read.SizeUnits = RecordInt32(r, SizeUnitsAt);
    read.KeepProportions = RecordUInt8(r, KeepProportionsAt) != 0;
    read.ResolutionSource = RecordInt32(r, ResolutionSourceAt);
    read.PromptToSave = RecordUInt8(r, PromptToSaveAt) != 0;
    read.SaveCollectionOnExit = RecordUInt8(r, SaveCollectionOnExitAt) != 0;
    read.FitWindowOnZoom = RecordUInt8(r, FitWindowOnZoomAt) != 0;
    read.ProgressDelay = RecordInt32(r, ProgressDelayAt);
    read.MainWindowPlacement = placementAt(r, PlacementAt);
    s = read;
    return true;
}

QByteArray StoredConfigSettings(const TConfigSettings& s) {
    QByteArray stored;
    QBuffer buffer(&stored);
    buffer.open(QIODevice::WriteOnly);
    WriteInt32(buffer, kSignatureLength);
    WriteExact(buffer, kSignature, kSignatureLength);
    WriteInt32(buffer, TConfigSettings::kRecordSize);
    WriteBytes(buffer, ConfigRecordBytes(s));
    return stored;
}

bool ParseStoredConfigSettings(const QByteArray& stored, TConfigSettings& s) {
    // QBuffer takes a pointer to a non-const array, hence the copy.
    QByteArray bytes = stored;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        const int32_t length = ReadInt32(buffer);
        if (length != kSignatureLength)
            return false;
        if (ReadBytes(buffer, length) != QByteArray(kSignature))
            return false;
        const int32_t size = ReadInt32(buffer);
        if (size < 0 || size > TConfigSettings::kRecordSize)
            return false;
        // A shorter record, written by an older version, leaves the fields past its end at
        // their defaults.
        TConfigSettings defaults = s;
        SetConfigDefaults(defaults);
        QByteArray record = ConfigRecordBytes(defaults);
        // Takes out as many bytes as it puts in, so the record keeps the 112 bytes that
        // ConfigFromRecordBytes insists on. With size 60, bytes 0 to 59 come from the store and
        // PromptToSave, at 60, keeps its default.
        record.replace(0, size, ReadBytes(buffer, size));
        return ConfigFromRecordBytes(record, s);
    } catch (const TStreamError&) {
        return false;
    }
}

void WriteStoredConfigSettings(QIODevice& stream, const TConfigSettings& s) {
    stream.write(StoredConfigSettings(s));
}

bool ReadStoredConfigSettings(QIODevice& stream, TConfigSettings& s) {
    QByteArray stored = stream.read(kPreambleSize);
    if (stored.size() != kPreambleSize)
        return false;
    // Lies at offset 10, behind the length and the signature. It is checked here as well as in the
    // parser because it decides how far the stream is read.
    const int32_t size = RecordInt32(stored, kRecordSizeAt);
    if (size < 0 || size > TConfigSettings::kRecordSize)
        return false;
    // A stream that ends early yields fewer bytes than size, and the parser then fails in
    // ReadBytes. The stream is not moved back after a failure.
    stored += stream.read(size);
    return ParseStoredConfigSettings(stored, s);
}

void LoadConfigSettings(TConfigSettings& s, const TWindowPlacement& currentPlacement) {
    const int32_t size = ReadSettingInteger(QString(), kSizeValue, 0);
    QByteArray stored;
    s.MainWindowPlacement = currentPlacement; // the default of a record too short to hold one
    if (size > 0 && ReadSettingBinary(QString(), kRecordValue, stored, size) &&
        ParseStoredConfigSettings(stored, s))
        return;
    SetConfigDefaults(s);
    // SetConfigDefaults has just reset the placement, so it is set again.
    s.MainWindowPlacement = currentPlacement;
}

void SaveConfigSettings(TConfigSettings& s, const TWindowPlacement& currentPlacement) {
    s.MainWindowPlacement = currentPlacement;
    const QByteArray stored = StoredConfigSettings(s);
    // LoadConfigSettings asks the store for this many bytes and takes 0 as nothing stored, so the
    // count must match the record written with it.
    WriteSettingInteger(QString(), kSizeValue, static_cast<int32_t>(stored.size()));
    WriteSettingBinary(QString(), kRecordValue, stored);
}

} // namespace varnell
