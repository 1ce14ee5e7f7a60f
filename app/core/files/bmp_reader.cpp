// Reads BMP files: 1, 4, 8, 16, 24 and 32 bits, RLE8 and RLE4, bit fields, bottom-up and
// top-down, Windows and OS/2 headers, into a 24-bit DIB.

#include "bmp_p.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace varnell::kit::bmp {

namespace {

// Sizes 40, 52 and 56 lie in the range but belong to Windows headers. The distinction matters for
// compression codes from 3 up, which mean something else in OS/2 files.
bool isOs2V2Header(uint32_t size) {
    return size >= 16 && size <= 64 && size != 40 && size != 52 && size != 56;
}

// Maps one channel of a 16- or 32-bit pixel to 8 bits.
class ChannelMap {
public:
    // Finds the lowest bit of the mask and the number of its bits, then fills a table that
    // stretches the channel to 0..255. A zero mask leaves shift_ and mask_ at 0, so the channel
    // reads as 0 for every pixel.
    explicit ChannelMap(uint32_t mask) {
        if (mask == 0)
            return;
        shift_ = std::countr_zero(mask);
        int bits = std::popcount(mask >> shift_);
        // Wider channels keep their top 8 bits, which bounds the table at 256 entries: a 10-bit
        // mask 0x3FF gives a shift of 2 and 8 bits.
        if (bits > 8) {
            shift_ += bits - 8;
            bits = 8;
        }
        mask_ = (1u << bits) - 1;
        // Adding half of mask_ rounds to nearest. With 5 bits, mask_ is 31 and v = 16 gives (4080
        // + 15) / 31 = 132, while v = 31 gives 255.
        for (uint32_t v = 0; v <= mask_; ++v)
            table_[v] = static_cast<uint8_t>((v * 255 + mask_ / 2) / mask_);
    }
    uint8_t operator()(uint32_t pixel) const { return table_[(pixel >> shift_) & mask_]; }

private:
    int shift_ = 0;
    uint32_t mask_ = 0;
    std::array<uint8_t, 256> table_{};
};

// The leftmost pixel sits in the highest bits of a byte. With 4 bits, x = 0 gives shift 4 and x =
// 1 gives shift 0; with 1 bit, x = 10 is in byte 1 at shift 5. An index is at most 255, so it
// stays within the palette.
void convertIndexed(const uint8_t* src, uint8_t* dst, int32_t width, int bits,
                    const Palette& palette) {
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int32_t x = 0; x < width; ++x, dst += 3) {
        const int shift = 8 - bits * (x % perByte + 1);
        const Colour& c = palette[(src[x / perByte] >> shift) & mask];
        dst[0] = c.b;
        dst[1] = c.g;
        dst[2] = c.r;
    }
}

// The maps come in the order red, green, blue, but the DIB stores blue first, hence the reversed
// indexes. `bytes` is 2 or 4.
void convertMasked(const uint8_t* src, uint8_t* dst, int32_t width, int bytes,
                   const std::array<ChannelMap, 3>& maps) {
    for (int32_t x = 0; x < width; ++x, src += bytes, dst += 3) {
        const uint32_t px = bytes == 2 ? getU16(src) : getU32(src);
        dst[0] = maps[2](px);
        dst[1] = maps[1](px);
        dst[2] = maps[0](px);
    }
}

// Takes one of three ways: strips fetched by seeking for a streamed bottom-up file, large direct
// reads for a 24-bit bottom-up file held whole, and row by row for the rest. The last two read on
// from the current position, so the caller must have moved to the pixel data.
int32_t readUncompressed(FileReader& in, const Header& h, DibOutput& dib, Progress& progress) {
    // File rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes for 15 bytes of colour.
    const size_t fileRow = ((static_cast<size_t>(h.width) * h.bitCount + 31) / 32) * 4;
    const bool plainBgr = h.bitCount == 24;
    // With these masks the bytes already lie as blue, green, red and one spare, so three bytes are
    // copied without the channel tables.
    const bool plainBgrx =
        h.bitCount == 32 && h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF;
    std::vector<uint8_t> buffer(plainBgr ? 0 : fileRow);
    const std::array<ChannelMap, 3> maps = {ChannelMap(h.masks[0]), ChannelMap(h.masks[1]),
                                            ChannelMap(h.masks[2])};
    const int32_t height = dib.height();
    const int32_t width = dib.width();
    const auto convert = [&](const uint8_t* src, uint8_t* dst) {
        if (plainBgr)
            std::memcpy(dst, src, 3 * static_cast<size_t>(width));
        else if (plainBgrx)
            for (int32_t x = 0; x < width; ++x, src += 4, dst += 3)
                std::memcpy(dst, src, 3);
        else if (h.bitCount <= 8)
            convertIndexed(src, dst, width, h.bitCount, h.palette);
        else
            convertMasked(src, dst, width, h.bitCount / 8, maps);
    };
    if (dib.streaming() && !h.topDown) {
        // The picture's rows top-down, a strip at a time: each strip's rows lie together in
        // the file, from its bottom row up.
        std::vector<uint8_t> chunk;
        for (int32_t y = 0; y < height;) {
            const int32_t rows = std::min(dib.rowsHeld(y), height - y);
            chunk.resize(fileRow * static_cast<size_t>(rows));
            // With height 100, y = 0 and 16 rows, the seek goes to file row 84 and the chunk holds
            // file rows 84 to 99. Picture row 0 is file row 99, the last in the chunk, which is
            // why the loop below takes index rows - 1 - i.
            if (!in.seek(h.dataOffset + fileRow * static_cast<uint64_t>(height - y - rows)) ||
                !in.read(chunk.data(), chunk.size()))
                return kKitReadError;
            for (int32_t i = 0; i < rows; ++i)
                convert(chunk.data() + fileRow * static_cast<size_t>(rows - 1 - i), dib.row(y + i));
            y += rows;
            if (!progress.report(y, height))
                return kKitStopped;
        }
        return kKitOk;
    }
    if (plainBgr && !h.topDown) {
        // The file's rows are the DIB's: read them in large pieces straight into the block.
        const auto perPiece = static_cast<int32_t>(std::clamp<size_t>(
            std::min<size_t>((size_t{8} << 20) / fileRow, (size_t(height) + 19) / 20), 1,
            size_t(height)));
        for (int32_t r = 0; r < height; r += perPiece) {
            const int32_t rows = std::min(perPiece, height - r);
            if (!in.read(dib.storedRow(r), fileRow * size_t(rows)))
                return kKitReadError;
            if (!progress.report(r + rows, height))
                return kKitStopped;
        }
        return kKitOk;
    }
    for (int32_t i = 0; i < height; ++i) {
        // Top-down files are read top-down: a strip's rows come in order.
        uint8_t* dst = h.topDown ? dib.row(i) : dib.storedRow(i);
        if (plainBgr) {
            // The file's row, padding included, has the length of a DIB row, so it needs no buffer
            // between.
            if (!in.read(dst, fileRow))
                return kKitReadError;
        } else {
            if (!in.read(buffer.data(), fileRow))
                return kKitReadError;
            convert(buffer.data(), dst);
        }
        if (!progress.report(i + 1, height))
            return kKitStopped;
    }
    return kKitOk;
}

} // namespace

// Reads straight on through file header, info header, masks and palette, so each part must be
// consumed in full for the next to be found. Only the first bytes decide whether the file is a BMP
// at all; after "BM", a file that is too short gives a read error.
int32_t readHeader(FileReader& in, Header& h) {
    uint8_t fh[kFileHeaderSize];
    if (in.size() < 2)
        return in.size() == 0 ? kKitReadError : kKitNotThisFormat;
    if (!in.read(fh, 2))
        return kKitReadError;
    if (fh[0] != 'B' || fh[1] != 'M')
        return kKitNotThisFormat;
    // Zero-filled because an OS/2 header may end after 16 bytes: the fields it lacks then read as
    // 0, meaning no compression and a full palette.
    uint8_t ih[kMaxHeaderSize] = {};
    if (!in.read(fh + 2, kFileHeaderSize - 2) || !in.read(ih, 4))
        return kKitReadError;
    h.dataOffset = getU32(fh + 10);
    const uint32_t headerSize = getU32(ih);
    // A size of 13 to 15 would cut through the bit count at bytes 14 and 15.
    if (headerSize < kCoreHeaderSize || (headerSize > 12 && headerSize < 16))
        return kKitDamaged;
    // Of a header longer than 124 bytes the rest is skipped, so that the palette is read from its
    // right place.
    const uint32_t stored = headerSize < kMaxHeaderSize ? headerSize : kMaxHeaderSize;
    if (!in.read(ih + 4, stored - 4) || !in.skip(headerSize - stored))
        return kKitReadError;

    const bool core = headerSize == kCoreHeaderSize;
    uint32_t coloursUsed = 0;
    if (core) {
        h.width = getU16(ih + 4);
        h.height = static_cast<int16_t>(getU16(ih + 6));
        h.bitCount = getU16(ih + 10);
    } else {
        h.width = static_cast<int32_t>(getU32(ih + 4));
        h.height = static_cast<int32_t>(getU32(ih + 8));
        h.bitCount = getU16(ih + 14);
        h.compression = getU32(ih + 16);
        h.ppmX = static_cast<int32_t>(getU32(ih + 24));
        h.ppmY = static_cast<int32_t>(getU32(ih + 28));
        coloursUsed = getU32(ih + 32);
        if (isOs2V2Header(headerSize) && h.compression >= kBitFields)
            return kKitUnsupported; // OS/2 Huffman and RLE24
    }
    // A negative height marks rows stored from the top. The field has 64 bits, so even -2147483648
    // can be negated.
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    if (h.width <= 0 || h.height <= 0)
        return kKitDamaged;

    switch (h.compression) {
    case kRgb:
        if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
            h.bitCount != 24 && h.bitCount != 32)
            return kKitUnsupported;
        break;
    case kRle8:
    case kRle4:
        if (h.bitCount != (h.compression == kRle8 ? 8 : 4))
            return kKitDamaged;
        break;
    case kBitFields:
    case kAlphaBitFields:
        if (h.bitCount != 16 && h.bitCount != 32)
            return kKitDamaged;
        break;
    default:
        return kKitUnsupported; // embedded JPEG or PNG, or an unknown compression
    }

    // Defaults for files without masks of their own: five bits a channel at 16 bits, eight at 32.
    // Bit-field files replace them below.
    if (h.bitCount == 16)
        h.masks = {0x7C00, 0x03E0, 0x001F};
    else if (h.bitCount == 32)
        h.masks = {0xFF0000, 0xFF00, 0xFF};
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        // Headers of 52 bytes or more contain the masks at offset 40; after a shorter one they
        // follow as separate data. The fourth, alpha mask is read to move past it and then
        // ignored.
        if (headerSize >= 52) {
            h.masks = {getU32(ih + 40), getU32(ih + 44), getU32(ih + 48)};
        } else {
            uint8_t m[16];
            const size_t n = h.compression == kAlphaBitFields ? 16 : 12;
            if (!in.read(m, n))
                return kKitReadError;
            h.masks = {getU32(m), getU32(m + 4), getU32(m + 8)};
        }
    }

    if (h.bitCount <= 8) {
        const uint32_t most = 1u << h.bitCount;
        // A count of 0 or one too large means the full table: at 4 bits, 10 gives 10 entries, and
        // 0 or 300 gives 16. Entries not in the file stay black.
        const uint32_t entries = coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
        const size_t entrySize = core ? 3 : 4;
        uint8_t table[256 * 4];
        if (!in.read(table, entries * entrySize))
            return kKitReadError;
        for (uint32_t i = 0; i < entries; ++i)
            h.palette[i] = {table[i * entrySize], table[i * entrySize + 1],
                            table[i * entrySize + 2]};
    }
    // An offset that points into the headers or the palette is moved to the first byte after them.
    if (h.dataOffset < in.tell())
        h.dataOffset = static_cast<uint32_t>(in.tell());
    return kKitOk;
}

// Works through pairs of bytes: a count above 0 repeats a value, and a count of 0 introduces a
// line end, the end, a move or literal pixels. Needs the file at the pixel data and a DIB held
// whole, since moves can leave pixels unset; those keep the background filled in here.
int32_t decodeRle(FileReader& in, const Header& h, DibOutput& dib, Progress& progress) {
    const Colour& background = h.palette[0];
    dib.fill(background.b, background.g, background.r);
    const bool rle4 = h.compression == kRle4;
    ByteSource src(in);
    const int32_t width = dib.width();
    const int32_t height = dib.height();
    int64_t x = 0;
    int32_t y = 0;
    // Runs may go on into the padding of the row (some writers encode whole padded rows);
    // what lies beyond the width is dropped.
    auto put = [&](uint8_t index) {
        // x grows past the width without harm, as only pixels inside the row are stored. The row
        // is not tested here: each branch checks y before it calls this.
        if (x < width) {
            // Stored rows count from the bottom, so in a top-down picture of height 10 row 0 goes
            // to stored row 9.
            uint8_t* p = dib.storedRow(h.topDown ? height - 1 - y : y) + 3 * static_cast<size_t>(x);
            const Colour& c = h.palette[index];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
        ++x;
    };
    for (;;) {
        const int count = src.next();
        const int value = src.next();
        // Data that ends without an end-of-bitmap code is accepted once every row has been closed
        // by a line end.
        if (value < 0)
            return y >= height ? kKitOk : kKitReadError;
        if (count > 0) {
            if (y >= height)
                return kKitDamaged;
            // In RLE4 the two halves of the value alternate, high half first: count 5 with value
            // 0x3A gives 3, 10, 3, 10, 3.
            for (int i = 0; i < count; ++i)
                put(static_cast<uint8_t>(rle4 ? (i % 2 ? value & 15 : value >> 4) : value));
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
            // y may equal height here, because the last row can have its own line end before the
            // end-of-bitmap code.
            if (y > height)
                return kKitDamaged;
            if (!progress.report(y, height))
                return kKitStopped;
        } else if (value == 1) { // end of bitmap
            return kKitOk;
        } else if (value == 2) { // move right and up
            const int dx = src.next();
            const int dy = src.next();
            if (dy < 0)
                return kKitReadError;
            x += dx;
            y += dy;
            // The start of the row just past the top is a valid resting place; any pixel position
            // in it is not.
            if (y > height || (y == height && x > 0))
                return kKitDamaged;
            if (dy > 0 && !progress.report(y, height))
                return kKitStopped;
        } else { // literal pixels, padded to a 16-bit boundary
            if (y >= height)
                return kKitDamaged;
            // Five RLE4 pixels take 3 bytes and one of padding, so 4 are read. The longest case,
            // 255 RLE8 pixels, reads 256 bytes and just fills the buffer.
            const int bytes = rle4 ? (value + 1) / 2 : value;
            uint8_t literal[256];
            if (!src.read(literal, static_cast<size_t>(bytes + (bytes & 1))))
                return kKitReadError;
            for (int i = 0; i < value; ++i)
                put(rle4 ? static_cast<uint8_t>(i % 2 ? literal[i / 2] & 15 : literal[i / 2] >> 4)
                         : literal[i]);
        }
    }
}

} // namespace varnell::kit::bmp

namespace varnell::kit {

// Header first, then the test of the file's length, then allocation, and only then the pixels, so
// a truncated uncompressed file is refused cheaply.
int32_t readBmp(ImportJob& job) {
    FileReader in(job.file, job.fileSize);
    bmp::Header h;
    if (const int32_t code = bmp::readHeader(in, h); code != kKitOk)
        return code;
    const bool rle = h.compression == bmp::kRle8 || h.compression == bmp::kRle4;
    if (!rle) {
        // Everything the header claims must be in the file before anything is allocated.
        const uint64_t fileRow = ((static_cast<uint64_t>(h.width) * h.bitCount + 31) / 32) * 4;
        // A picture of more than kMaxPixels skips the length test and goes on to allocate, whose
        // code is returned.
        const uint64_t pixels = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
        if (pixels <= kMaxPixels && h.dataOffset + fileRow * h.height > job.fileSize)
            return kKitReadError;
    }
    // Run-length data may skip about the picture.
    if (rle && job.dib.streaming())
        return kKitNotStreamable;
    if (const int32_t code = job.dib.allocate(h.width, h.height, h.ppmX, h.ppmY); code != kKitOk)
        return code;
    if (!in.seek(h.dataOffset))
        return kKitReadError;
    return rle ? bmp::decodeRle(in, h, job.dib, job.progress)
               : bmp::readUncompressed(in, h, job.dib, job.progress);
}

} // namespace varnell::kit
