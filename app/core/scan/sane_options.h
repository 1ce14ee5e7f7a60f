#pragma once
// The few options of a SANE device that the scan dialog offers: scan mode, resolution and
// document source. Everything else keeps the device's own defaults.

#include "sane_library.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace varnell {

// A choice among texts (scan mode, source).
struct TScanChoice {
    bool Available = false; // the device has the option and it can be set
    QStringList Values;
    QString Current;
};

// Resolution in dots per inch: either a list of values or a range from Min to Max in Step.
struct TScanResolution {
    bool Available = false;
    std::vector<int> Values; // empty for a range
    int Min = 0;
    int Max = 0;
    int Step = 0;
    int Current = 0;
};

struct TScanSettings {
    TScanChoice Mode;
    TScanResolution Resolution;
    TScanChoice Source;
};

// The device's current mode, resolution and source with their allowed values.
TScanSettings ReadScanSettings(const TSaneApi& api, SANE_Handle handle);

// Sets mode, then source, then resolution (a mode can change what the others allow); options
// the device lacks are skipped. False when the device refuses a value.
bool ApplyScanSettings(const TSaneApi& api, SANE_Handle handle, const TScanSettings& settings);

// The resolution the device will scan at, in dots per inch, or 0 when it does not say.
double ScanResolution(const TSaneApi& api, SANE_Handle handle);

// Whether a source name is a document feeder, which delivers page after page until it is
// empty; any other source gives one page per acquisition.
bool IsFeederSource(const QString& source);

} // namespace varnell
