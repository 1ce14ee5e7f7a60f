#pragma once
// TLocalSettings: the application settings kept between runs, stored as the raw 340-byte
// little-endian record in the value "LocalSettings".

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace varnell {

enum TFontStyleBit : uint8_t {
    FontBold = 1,
    FontItalic = 2,
    FontUnderline = 4,
    FontStrikeOut = 8,
};

struct TLocalSettings {
    static constexpr int kRecordSize = 340;
    static constexpr int kFontNameMax = 255; // bytes after the length byte

    int32_t OpenFilterIndex = 1;                               // offset 0
    int32_t SaveFilterIndex = 1;                               // 4
    uint8_t TitleFontCharset = 1;                              // 8
    uint32_t TitleFontColor = 0x80000008;                      // 12: the window-text system colour
    QString TitleFontName = QStringLiteral("Times New Roman"); // 16: length byte + 255
    uint8_t TitleFontPitch = 0;                                // 272
    int32_t TitleFontSize = 8;                                 // 276
    uint8_t TitleFontStyle = 0;                                // 280: TFontStyleBit set
    int32_t PrintCopies = 1;                                   // 284
    uint8_t PrintUnits = 0;                                    // 288: 0 millimetres, 1 inches
    std::array<uint8_t, 16> Reserved{};                        // 292
    int32_t TipNumber = 1;                                     // 308
    bool DisplayTips = true;                                   // 312
    int32_t JpegQuality = 8;                                   // 316
    bool ShowJpegOptions = true;                               // 320
    int32_t TiffCompression = 0;                               // 324
    bool ShowTiffOptions = true;                               // 328
    bool PngInterlaced = true;                                 // 332
    bool ShowPngOptions = true;                                // 333
    int32_t ShowSpeed = 7;                                     // 336
};

void SetLocalDefaults(TLocalSettings& settings);

// The 340-byte record (bytes not listed are zero; a font name longer than 255 bytes is cut at
// a character boundary).
QByteArray LocalRecordBytes(const TLocalSettings& settings);
// Reads a record of exactly 340 bytes; false (settings unchanged) otherwise.
bool LocalFromRecordBytes(const QByteArray& record, TLocalSettings& settings);

// "LocalSettings" of the settings store, or the defaults when it is missing or of another size.
void LoadLocalSettings(TLocalSettings& settings);
void SaveLocalSettings(const TLocalSettings& settings);

} // namespace varnell
