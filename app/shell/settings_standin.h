#pragma once
// STAND-IN for the settings records and the registry functions, to be replaced by
// ConfigSettings / LocalSettings and their registry access when they land. Holds the fields the
// main window uses with their defaults; the registry functions work over QSettings
// (organisation "Orrowin", application "Varnell", subkeys as groups).

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace varnell {

struct ConfigSettingsStandIn {
    bool CreateNewWindow = true;
    uint8_t ColorMode = 0;
    uint8_t Operation = 0;
    int32_t LayerRange = 0;
    bool AutoCorrection = true;
    int32_t FilterRange = 10;
    int32_t FilterPasses = 1;
    bool PromptToSave = true;
    bool SaveCollectionOnExit = true;
    bool FitWindowOnZoom = true;
    int32_t ProgressDelay = 0;
    QByteArray MainWindowPlacement; // empty: none stored
};

struct LocalSettingsStandIn {
    int32_t OpenFilterIndex = 1;
    int32_t SaveFilterIndex = 1;
    int32_t TipNumber = 1;
    bool DisplayTips = true;
    int32_t JpegQuality = 8;
    bool ShowJpegOptions = true;
    int32_t TiffCompression = 0;
    bool ShowTiffOptions = true;
    bool PngInterlaced = true;
    bool ShowPngOptions = true;
    int32_t ShowSpeed = 7;
};

QString ReadSettingString(const QString& subkey, const QString& name, const QString& fallback);
void WriteSettingString(const QString& subkey, const QString& name, const QString& text);

// Records: the stand-in keeps them for the running program only (the real records have a
// byte layout of their own); loading gives the defaults.
bool LoadConfigSettings(ConfigSettingsStandIn& record);
void SaveConfigSettings(const ConfigSettingsStandIn& record);
bool LoadLocalSettings(LocalSettingsStandIn& record);
void SaveLocalSettings(const LocalSettingsStandIn& record);

} // namespace varnell
