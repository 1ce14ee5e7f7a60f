#pragma once
// "Varnell.prn": the filled areas of the four printer sheets, kept between runs. The layout
// is the page filling's stream (a 32-bit count, then 20-byte records of left, top, right,
// bottom and sheet number, little-endian, no header), in the program's writable folder.

#include "page_filling.h"

#include <QString>

namespace varnell {

inline constexpr char kPrintSettingsFileName[] = "Varnell.prn";

// The file in the writable program folder.
QString PrintSettingsPath();

// Reads the filled areas. A missing, unreadable or damaged file leaves the list empty and
// gives false; the file itself is not touched.
bool LoadPrintSettings(TPageFilling& filling, const QString& path);

// Rewrites the file completely, through a temporary file that replaces it only when all was
// written, so that a failed write keeps the earlier file. False when it could not be written.
bool SavePrintSettings(TPageFilling& filling, const QString& path);

} // namespace varnell
