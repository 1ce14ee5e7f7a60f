/*
 * Converts a bitmap header between its 40 little-endian bytes and a record, and derives the table
 * and row sizes from that record. Read only decodes, so its result may hold arbitrary values until
 * IsValid has accepted it. IsValid builds on ColorEntries and RowSize, and the order of its checks
 * matters. SizeImage is carried along but plays no part in the derived sizes.
 */
#include "dib_header.h"

namespace varnell {

bool TBitmapInfoHeader::Read(std::span<const uint8_t> bytes, TBitmapInfoHeader& header) {
    if (bytes.size() < kSize)
        return false;
    const uint8_t* p = bytes.data();
    namespace f = dib_field;
    header.Size = ReadLE32(p + f::kSize);
    header.Width = int32_t(ReadLE32(p + f::kWidth));
    header.Height = int32_t(ReadLE32(p + f::kHeight));
    header.Planes = ReadLE16(p + f::kPlanes);
    header.BitCount = ReadLE16(p + f::kBitCount);
    header.Compression = ReadLE32(p + f::kCompression);
    header.SizeImage = ReadLE32(p + f::kSizeImage);
    header.XPelsPerMeter = int32_t(ReadLE32(p + f::kXPelsPerMeter));
    header.YPelsPerMeter = int32_t(ReadLE32(p + f::kYPelsPerMeter));
    header.ClrUsed = ReadLE32(p + f::kClrUsed);
    header.ClrImportant = ReadLE32(p + f::kClrImportant);
    return true;
}

void TBitmapInfoHeader::Write(uint8_t* p) const {
    namespace f = dib_field;
    WriteLE32(p + f::kSize, Size);
    WriteLE32(p + f::kWidth, uint32_t(Width));
    WriteLE32(p + f::kHeight, uint32_t(Height));
    WriteLE16(p + f::kPlanes, Planes);
    WriteLE16(p + f::kBitCount, BitCount);
    WriteLE32(p + f::kCompression, Compression);
    WriteLE32(p + f::kSizeImage, SizeImage);
    WriteLE32(p + f::kXPelsPerMeter, uint32_t(XPelsPerMeter));
    WriteLE32(p + f::kYPelsPerMeter, uint32_t(YPelsPerMeter));
    WriteLE32(p + f::kClrUsed, ClrUsed);
    WriteLE32(p + f::kClrImportant, ClrImportant);
}

namespace {

bool SupportedBitCount(uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Entries a colour table may hold: the palette of the bit count, or for direct-colour
// pictures an optional table of at most 256 entries.
int64_t MaxColorEntries(uint16_t bits) {
    return bits <= 8 ? int64_t(1) << bits : 256;
}

} // namespace

int64_t TBitmapInfoHeader::ColorEntries() const {
    // A stored count wins over the default palette: 8 bits with ClrUsed 16 give 16 entries, with
    // ClrUsed 0 they give 256.
    if (ClrUsed != 0)
        return ClrUsed;
    if (BitCount == 24)
        return 0;
    return BitCount <= 8 ? int64_t(1) << BitCount : 0;
}

int64_t TBitmapInfoHeader::RowSize() const {
    if (Width <= 0)
        return 0;
    // Rounds the row's bits up to whole 32-bit units: 5 pixels at 24 bits give (120 + 31) / 32 * 4
    // = 16 bytes.
    return (int64_t(BitCount) * Width + 31) / 32 * 4;
}

bool TBitmapInfoHeader::IsValid() const {
    if (Size != kSize || Compression != 0 || Width <= 0 || Height <= 0)
        return false;
    // SupportedBitCount must come first, since MaxColorEntries shifts by the bit count.
    if (!SupportedBitCount(BitCount) || ColorEntries() > MaxColorEntries(BitCount))
        return false;
    // Height is known to be positive here, so the division is defined.
    return RowSize() <= kMaxImageBytes / Height; // ImageSize without overflow
}

} // namespace varnell
