/*
 * Loads and saves the two display switches as separate integer values, 1 for on and 0 for off.
 * Each load passes the default from a fresh TDisplaySettings, so the defaults are defined in the
 * struct alone.
 */
#include "display_settings.h"

#include "registry_settings.h"

namespace varnell {

namespace {

// Any nonzero integer reads as on.
bool readFlag(const char* name, bool def) {
    return ReadSettingInteger(QString(), QString::fromLatin1(name), def ? 1 : 0) != 0;
}

void writeFlag(const char* name, bool on) {
    WriteSettingInteger(QString(), QString::fromLatin1(name), on ? 1 : 0);
}

} // namespace

TDisplaySettings LoadDisplaySettings() {
    const TDisplaySettings defaults;
    TDisplaySettings s;
    s.ShowAllOperations = readFlag(kShowAllOperationsValue, defaults.ShowAllOperations);
    s.ShowHistogram = readFlag(kShowHistogramValue, defaults.ShowHistogram);
    return s;
}

void SaveDisplaySettings(const TDisplaySettings& settings) {
    writeFlag(kShowAllOperationsValue, settings.ShowAllOperations);
    writeFlag(kShowHistogramValue, settings.ShowHistogram);
}

} // namespace varnell
