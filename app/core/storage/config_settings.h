#pragma once
// TConfigSettings: the working settings kept between runs, a 112-byte little-endian record
// whose byte offsets are part of the stored form. It is stored under "ConfigSettings" behind a
// 14-byte preamble (length 6, "KQCONF", record size 112), with the stored byte count in
// "ConfigSettingsSize".

#include <QByteArray>
#include <QIODevice>

#include <array>
#include <cstdint>

namespace varnell {

// The platform's window-placement record: 11 little-endian 32-bit fields, length first.
struct TWindowPlacement {
    static constexpr int32_t kSize = 44;
    int32_t Length = kSize;
    int32_t Flags = 0;
    int32_t ShowCmd = 0;
    int32_t MinX = 0, MinY = 0;
    int32_t MaxX = 0, MaxY = 0;
    int32_t NormalLeft = 0, NormalTop = 0, NormalRight = 0, NormalBottom = 0;
    bool operator==(const TWindowPlacement&) const = default;
};

struct TConfigSettings {
    static constexpr int kRecordSize = 112;
    static constexpr int kStoredSize = 126;

    bool CreateNewWindow = true;           // offset 0
    std::array<uint8_t, 3> CurrentColor{}; // 4: red, green, blue
    uint8_t ColorMode = 0;                 // 7
    uint8_t Operation = 0;                 // 8
    int32_t LayerRange = 0;                // 12
    bool AutoCorrection = true;            // 16
    int32_t FilterRange = 10;              // 20
    int32_t FilterPasses = 1;              // 24
    long double ReservedGamma = 1.0L;      // 32, 10 bytes extended
    int32_t SizeUnits = 0;                 // 48
    bool KeepProportions = true;           // 52
    int32_t ResolutionSource = 2;          // 56
    bool PromptToSave = true;              // 60
    bool SaveCollectionOnExit = true;      // 61
    bool FitWindowOnZoom = true;           // 62
    int32_t ProgressDelay = 0;             // 64
    TWindowPlacement MainWindowPlacement;  // 68, 44 bytes
};

// Sets every field that has a default; CurrentColor stays as it is.
void SetConfigDefaults(TConfigSettings& settings);

// The 112-byte record; padding bytes are zero.
QByteArray ConfigRecordBytes(const TConfigSettings& settings);
// Reads the fields from a record of exactly 112 bytes; false (settings unchanged) otherwise.
bool ConfigFromRecordBytes(const QByteArray& record, TConfigSettings& settings);

// The 126-byte stored form and its reader. The reader accepts only signature "KQCONF" and a
// record of at most 112 bytes, laid over the defaults (the placement and the current colour
// stay those of settings); anything else is false with settings unchanged.
QByteArray StoredConfigSettings(const TConfigSettings& settings);
bool ParseStoredConfigSettings(const QByteArray& stored, TConfigSettings& settings);
// The stored form inside a longer stream (a show's state snapshot, which goes on with the
// palette). The writer puts the 126 bytes; the reader takes the preamble and as many record
// bytes as it names, nothing past them, and reads them as ParseStoredConfigSettings does.
void WriteStoredConfigSettings(QIODevice& stream, const TConfigSettings& settings);
bool ReadStoredConfigSettings(QIODevice& stream, TConfigSettings& settings);

// Loads the record from the settings store; on any failure the defaults and the given current
// window placement.
void LoadConfigSettings(TConfigSettings& settings, const TWindowPlacement& currentPlacement);
// Stores the current placement in the record, then writes "ConfigSettingsSize" and
// "ConfigSettings".
void SaveConfigSettings(TConfigSettings& settings, const TWindowPlacement& currentPlacement);

} // namespace varnell
