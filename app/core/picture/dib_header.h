#pragma once
// The 40-byte header of a packed device-independent bitmap and the sizes derived from it.
// The header is read and written field by field, little-endian.

#include <cstdint>
#include <span>

namespace varnell {

struct TBitmapInfoHeader {
    static constexpr uint32_t kSize = 40;
    // Largest pixel area (ImageSize) a picture may have; larger headers are refused.
    static constexpr int64_t kMaxImageBytes = int64_t(1) << 31;

    uint32_t Size = kSize;
    int32_t Width = 0;
    int32_t Height = 0; // positive: rows stored bottom-up
    uint16_t Planes = 1;
    uint16_t BitCount = 24;
    uint32_t Compression = 0; // 0: uncompressed RGB
    uint32_t SizeImage = 0;
    int32_t XPelsPerMeter = 0;
    int32_t YPelsPerMeter = 0;
    uint32_t ClrUsed = 0;
    uint32_t ClrImportant = 0;

    // The header at the start of bytes; false when fewer than 40 bytes are given.
    static bool Read(std::span<const uint8_t> bytes, TBitmapInfoHeader& header);
    void Write(uint8_t* bytes) const; // 40 bytes

    // Derived sizes, computed without overflow; 0 for a header that IsValid refuses.
    int64_t ColorEntries() const;
    int64_t HeaderSize() const { return kSize + 4 * ColorEntries(); }
    int64_t RowSize() const;
    int64_t ImageSize() const { return RowSize() * Height; }

    // A header this program can hold: size field 40, uncompressed, width and height positive,
    // a bit count of 1, 4, 8, 16, 24 or 32, a colour table that fits the bit count and at most
    // kMaxImageBytes bytes of pixels.
    bool IsValid() const;
};

// Little-endian field access used by the header and the pictures' own header accessors.
inline uint32_t ReadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t ReadLE16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline void WriteLE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void WriteLE16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Byte offsets of the header fields.
namespace dib_field {
constexpr int kSize = 0, kWidth = 4, kHeight = 8, kPlanes = 12, kBitCount = 14, kCompression = 16,
              kSizeImage = 20, kXPelsPerMeter = 24, kYPelsPerMeter = 28, kClrUsed = 32,
              kClrImportant = 36;
} // namespace dib_field

} // namespace varnell
