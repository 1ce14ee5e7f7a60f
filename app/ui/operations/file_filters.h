#pragma once
// The file dialogs' filters of the files that keep a correction for other pictures: processing
// files (the engine's last processing) and references files (the places of the marks with the
// panel's values). The File menu, the Operation commands and the batch dialog offer the same.

namespace varnell {

inline constexpr char kProcessingFilter[] = "Processing files (*.prs)";
inline constexpr char kProcessingExtension[] = ".prs";

inline constexpr char kReferencesFilter[] = "Reference places (*.vref)";
// The save dialog's filters: the first keeps the places by pixels, the second by fractions of
// the picture's size.
inline constexpr char kReferencesSaveFilter[] =
    "Reference places by pixels (*.vref);;"
    "Reference places by fractions of the size (*.vref)";
inline constexpr int kFractionsFilter = 2; // its number among the save dialog's filters

} // namespace varnell
