#pragma once
// The texts the collection commands make of their data: the palette panel's hint for an entry,
// the status message of a collection file operation and the organizer's caption.

#include "palette_list.h"

#include <QString>

#include <cstdint>

namespace varnell {

// Channels of a collection colour 0x00BBGGRR.
constexpr uint8_t RedOf(uint32_t color) {
    return static_cast<uint8_t>(color & 0xFF);
}
constexpr uint8_t GreenOf(uint32_t color) {
    return static_cast<uint8_t>((color >> 8) & 0xFF);
}
constexpr uint8_t BlueOf(uint32_t color) {
    return static_cast<uint8_t>((color >> 16) & 0xFF);
}
constexpr uint32_t PackColor(uint8_t red, uint8_t green, uint8_t blue) {
    return uint32_t(red) | (uint32_t(green) << 8) | (uint32_t(blue) << 16);
}

// The longest first comment line the hint shows.
inline constexpr int kHintLineLength = 19;

// The comment's first line (up to the first line break, cut to 19 characters), a line feed
// when that line is not empty, then "R:%d, G:%d, B:%d" with the entry's channels.
QString PaletteEntryHint(uint32_t color, const QString& comment);

// The "Common" text of a collection file status (1 -> 38, 2 -> 39, 3 -> 24, 4 -> 25); -1 for
// any other status, whose message is empty.
int CollectionStatusTextPosition(TPaletteStatus status);

// The organizer's caption: the form's caption, " - " and the file name without extension,
// without its folder when the file lies in the collections folder and with its full path
// otherwise. Without a file name the form's caption alone.
QString OrganizerCaption(const QString& formCaption, const QString& fileName,
                         const QString& collectionsFolder);

} // namespace varnell
