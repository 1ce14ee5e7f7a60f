#pragma once
// The ZSoft PCX file layout the PCX codec reads and writes: a 128-byte header, run-length
// encoded scan lines of one or more planes, and for 256 colours a palette at the end.

#include "file_kit_p.h"

#include <array>
#include <cstdint>

namespace varnell::kit::pcx {

constexpr size_t kHeaderSize = 128;
constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kVersion = 5;
constexpr uint8_t kEncodingRle = 1;
constexpr uint8_t kPaletteMarker = 0x0C;
constexpr size_t kVgaPaletteSize = 1 + 768;
constexpr int kMaxRun = 63;

struct Header {
    uint8_t version = 0;
    uint8_t encoding = 0;
    uint8_t bitsPerPixel = 0;
    int64_t width = 0;
    int64_t height = 0;
    uint16_t dpiX = 0;
    uint16_t dpiY = 0;
    std::array<uint8_t, 48> palette{}; // 16 entries red, green, blue
    uint8_t planes = 0;
    uint16_t bytesPerLine = 0;
};

// Parses the 128 header bytes.
Header parseHeader(const uint8_t* bytes);

// Run-length encodes one plane line into out (room for 2 x n bytes); returns the length.
size_t encodeLine(const uint8_t* line, size_t n, uint8_t* out);

} // namespace varnell::kit::pcx
