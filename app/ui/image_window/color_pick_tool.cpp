/*
 * Reads single pixels for the status bar and turns a dragged rectangle into a palette colour. The
 * read-out decodes the stored bits itself, while the drag leaves the averaging to the picture's
 * ExtractColor.
 */
#include "color_pick_tool.h"

#include "region_tools.h"

namespace varnell {

std::array<uint8_t, 3> PixelRgb(const TDIBImage& image, int32_t x, int32_t y) {
    if (image.IsEmpty() || x < 0 || y < 0 || x >= image.Width() || y >= image.Height())
        return {0, 0, 0};
    // Rows are stored bottom-up: in a picture 10 high, y = 0 is stored row 9.
    const uint8_t* row = image.StoredRow(image.Height() - 1 - y);
    const int32_t bits = image.BitCount();
    if (bits == 24 || bits == 32) {
        const uint8_t* p = row + x * (bits / 8);
        return {p[2], p[1], p[0]};
    }
    // In a 4-bit picture x = 5 is the low nibble of byte 2; in a 1-bit picture the leftmost pixel
    // is the highest bit, so x = 10 is byte 1 shifted right by 5.
    int32_t index = 0;
    if (bits == 8)
        index = row[x];
    else if (bits == 4)
        index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    else if (bits == 1)
        index = (row[x / 8] >> (7 - x % 8)) & 1;
    else
        return {0, 0, 0};
    const int64_t entries = image.Info().ColorEntries();
    // The colour table may be shorter than the depth allows; an index past its end reads as black.
    if (index >= entries)
        return {0, 0, 0};
    const uint8_t* entry = image.ColorTable() + 4 * index;
    return {entry[2], entry[1], entry[0]};
}

QString PixelReadout(const TDIBImage& image, int32_t x, int32_t y) {
    const auto rgb = PixelRgb(image, x, y);
    return QStringLiteral("(%1,%2)   R:%3,G:%4,B:%5")
        .arg(x)
        .arg(y)
        .arg(rgb[0])
        .arg(rgb[1])
        .arg(rgb[2]);
}

void FinishColorPick(ToolContext& context, const TIntRect& client) {
    // The band is in window client coordinates and must become picture coordinates before the
    // engine sees it.
    const TIntRect r = PictureRectOfBand(context, client);
    const std::array<uint8_t, 3> bgr = context.Image().ExtractColor(ToEngineRect(r));
    context.AddColor(ColorValue(bgr[0], bgr[1], bgr[2]));
}

} // namespace varnell
