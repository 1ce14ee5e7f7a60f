#pragma once
// The Windows and OS/2 bitmap file layout the BMP codec reads and writes.

#include "file_kit_p.h"

#include <array>
#include <cstdint>

namespace varnell::kit::bmp {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12; // OS/2 1.x: 16-bit sizes, 3-byte palette entries
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMaxHeaderSize = 124; // BITMAPV5HEADER

enum Compression : uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

struct Colour {
    uint8_t b = 0, g = 0, r = 0;
};
using Palette = std::array<Colour, 256>;

// What the headers of a file say, checked for sense.
struct Header {
    uint32_t dataOffset = 0;
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    uint16_t bitCount = 0;
    uint32_t compression = kRgb;
    int32_t ppmX = 0;
    int32_t ppmY = 0;
    std::array<uint32_t, 3> masks{}; // red, green, blue for 16 and 32 bits
    Palette palette{};
};

// Reads and checks the file header, the info header, the masks and the palette.
int32_t readHeader(FileReader& in, Header& header);

// Decodes RLE8 or RLE4 data into the DIB, which is filled with palette entry 0 first.
int32_t decodeRle(FileReader& in, const Header& header, DibOutput& dib, Progress& progress);

} // namespace varnell::kit::bmp
