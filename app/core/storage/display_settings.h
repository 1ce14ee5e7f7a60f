#pragma once
// What the main window shows beyond its standard layout: every operation (the Operation menu
// and the filter panel) and the histogram panel. Both are off by default and kept as integer
// values in the program key, beside the settings records.

namespace varnell {

inline constexpr char kShowAllOperationsValue[] = "ShowAllOperations";
inline constexpr char kShowHistogramValue[] = "ShowHistogram";

struct TDisplaySettings {
    bool ShowAllOperations = false;
    bool ShowHistogram = false;
    bool operator==(const TDisplaySettings&) const = default;
};

// Missing or malformed values give the defaults.
TDisplaySettings LoadDisplaySettings();
void SaveDisplaySettings(const TDisplaySettings& settings);

} // namespace varnell
