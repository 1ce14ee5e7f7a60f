// Reads PCX files: 1-bit, 2- and 4-bit packed, 1-bit in 2 to 4 planes (16 colours), 8-bit with
// the 256-colour palette, and 24 bits in three planes, run-length encoded or not.

#include "pcx_p.h"
#include "plane_merge.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <emmintrin.h>
#include <vector>

namespace varnell::kit::pcx {

namespace {

// The 16 colours of the EGA, for files whose header carries no palette.
constexpr std::array<uint8_t, 48> kEgaPalette = {
    0,  0,   0,   0,   0,   170, 0,   170, 0,  0,   170, 170, 170, 0,   0,   170,
    0,  170, 170, 85,  0,   170, 170, 170, 85, 85,  85,  85,  85,  255, 85,  255,
    85, 85,  255, 255, 255, 85,  85,  255, 85, 255, 255, 255, 85,  255, 255, 255};

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
};

constexpr size_t kLineSlack = 32;

bool variantKnown(const Header& h) {
    if (h.planes == 1)
        return h.bitsPerPixel == 1 || h.bitsPerPixel == 2 || h.bitsPerPixel == 4 ||
               h.bitsPerPixel == 8;
    if (h.bitsPerPixel == 1)
        return h.planes <= 4;
    return h.bitsPerPixel == 8 && (h.planes == 3 || h.planes == 4);
}

void store64(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}

// Decodes run-length data 16 bytes at a time while the input holds 32 more bytes and the line
// has room for 16: the bytes with both top bits set mark the run codes; the literals between
// them are moved as whole blocks, and finding the next code is a bit operation on the mask
// rather than a load. Returns the line's new fill and leaves q at the first byte not taken;
// a run or literals that do not fit into the line are left to the byte-wise loop.
size_t decodeBlocks(const uint8_t*& q, const uint8_t* end, uint8_t* out, size_t filled, size_t n) {
    const __m128i top = _mm_set1_epi8(static_cast<char>(0xC0));
    while (end - q >= 32 && n - filled >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        auto codes = static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(block, top), top)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + filled), block);
        uint32_t at = 0; // the first byte of the block not yet accounted for
        while (codes) {
            const auto code = static_cast<uint32_t>(std::countr_zero(codes));
            const size_t count = q[code] & 0x3Fu;
            if (code - at > n - filled || count > n - filled - (code - at)) {
                if (code - at <= n - filled) {
                    filled += code - at;
                    at = code;
                }
                q += at;
                return filled;
            }
            filled += code - at; // the literals before the code, stored already
            const uint8_t value = q[code + 1];
            store64(out + filled, value * 0x0101010101010101u);
            if (count > 8)
                std::memset(out + filled, value, count);
            filled += count;
            at = code + 2; // the value may be byte 16, the first of the next block
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + filled),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + at)));
            codes &= ~0u << at;
        }
        const size_t tail = at < 16 ? 16 - at : 0;
        if (tail > n - filled) {
            q += at;
            return filled;
        }
        filled += tail;
        q += std::max<uint32_t>(at, 16);
    }
    return filled;
}

// Decodes scan lines; a run may go on from one line into the next. The line buffer needs
// kLineSlack bytes beyond the line: whole blocks are stored past its end.
class LineDecoder {
public:
    LineDecoder(ByteSource& src, bool rle) : src_(src), rle_(rle) {}
    int32_t line(uint8_t* out, size_t n) {
        if (!rle_)
            return src_.read(out, n) ? kKitOk : kKitReadError;
        size_t filled = std::min(runLeft_, n);
        std::memset(out, runValue_, filled);
        runLeft_ -= filled;
        while (filled < n) {
            size_t available = 0;
            const uint8_t* p = src_.peek(available);
            if (!p)
                return kKitReadError;
            const uint8_t* q = p;
            const uint8_t* end = p + available;
            filled = decodeBlocks(q, end, out, filled, n);
            // Literal bytes and whole runs straight from the buffer.
            while (filled < n && q < end) {
                const uint8_t c = *q;
                if (c < 0xC0) {
                    out[filled++] = c;
                    ++q;
                    continue;
                }
                if (q + 1 == end)
                    break; // the run's value is in the next part of the file
                filled += fill(out + filled, n - filled, c & 0x3F, q[1]);
                q += 2;
            }
            src_.take(static_cast<size_t>(q - p));
            if (filled < n && q + 1 == end) {
                const uint8_t code = *q;
                src_.take(1);
                const int v = src_.next();
                if (v < 0)
                    return kKitReadError;
                filled += fill(out + filled, n - filled, code & 0x3F, static_cast<uint8_t>(v));
            }
        }
        return kKitOk;
    }

private:
    // Writes as much of a run as the line takes and keeps the rest for the next line.
    size_t fill(uint8_t* out, size_t room, size_t count, uint8_t value) {
        const size_t part = std::min(count, room);
        for (size_t k = 0; k < part; ++k)
            out[k] = value;
        if (part < count) {
            runLeft_ = count - part;
            runValue_ = value;
        }
        return part;
    }

    ByteSource& src_;
    bool rle_;
    size_t runLeft_ = 0;
    uint8_t runValue_ = 0;
};

void convertLine(const Header& h, const uint8_t* line, const std::array<Colour, 256>& palette,
                 uint8_t* dst, int32_t width) {
    const size_t bpl = h.bytesPerLine;
    if (h.bitsPerPixel == 8 && h.planes >= 3) {
        pixel::mergePlanes(line, line + bpl, line + 2 * bpl, dst, width);
        return;
    }
    for (int32_t x = 0; x < width; ++x, dst += 3) {
        unsigned index = 0;
        if (h.planes == 1) {
            const int bits = h.bitsPerPixel;
            const int perByte = 8 / bits;
            index = (line[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1 << bits) - 1);
        } else {
            for (int p = 0; p < h.planes; ++p)
                index |= ((line[p * bpl + x / 8] >> (7 - x % 8)) & 1u) << p;
        }
        const Colour& c = palette[index];
        dst[0] = c.b;
        dst[1] = c.g;
        dst[2] = c.r;
    }
}

} // namespace

Header parseHeader(const uint8_t* b) {
    Header h;
    h.version = b[1];
    h.encoding = b[2];
    h.bitsPerPixel = b[3];
    const int64_t xMin = getU16(b + 4), yMin = getU16(b + 6);
    const int64_t xMax = getU16(b + 8), yMax = getU16(b + 10);
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;
    h.dpiX = getU16(b + 12);
    h.dpiY = getU16(b + 14);
    std::copy(b + 16, b + 64, h.palette.begin());
    h.planes = b[65];
    h.bytesPerLine = getU16(b + 66);
    return h;
}

} // namespace varnell::kit::pcx

namespace varnell::kit {

int32_t readPcx(ImportJob& job) {
    using namespace pcx;
    FileReader in(job.file, job.fileSize);
    uint8_t bytes[kHeaderSize];
    if (job.fileSize == 0)
        return kKitReadError;
    if (!in.read(bytes, 1) || bytes[0] != kManufacturer)
        return kKitNotThisFormat;
    if (!in.read(bytes + 1, kHeaderSize - 1))
        return kKitReadError;
    const Header h = parseHeader(bytes);
    if (h.version > 5 || h.encoding > kEncodingRle)
        return kKitNotThisFormat;
    if (!variantKnown(h))
        return kKitUnsupported;
    if (h.width <= 0 || h.height <= 0 ||
        uint64_t{h.bytesPerLine} * 8 < static_cast<uint64_t>(h.width) * h.bitsPerPixel)
        return kKitDamaged;

    std::array<Colour, 256> palette{};
    uint64_t dataEnd = job.fileSize;
    if (h.planes == 1 && h.bitsPerPixel == 8) {
        uint8_t vga[kVgaPaletteSize] = {};
        const bool hasPalette = job.fileSize >= kHeaderSize + kVgaPaletteSize &&
                                in.seek(job.fileSize - kVgaPaletteSize) &&
                                in.read(vga, kVgaPaletteSize) && vga[0] == kPaletteMarker;
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<uint8_t>(i);
            palette[i] = hasPalette ? Colour{vga[1 + 3 * i], vga[2 + 3 * i], vga[3 + 3 * i]}
                                    : Colour{v, v, v};
        }
        if (hasPalette)
            dataEnd -= kVgaPaletteSize;
        if (!in.seek(kHeaderSize))
            return kKitReadError;
    } else if (h.planes * h.bitsPerPixel <= 4) {
        const bool mono = h.planes == 1 && h.bitsPerPixel == 1;
        bool empty = true;
        for (int i = 0; i < (mono ? 6 : 48); ++i)
            empty = empty && h.palette[i] == 0;
        const bool sameTwo =
            mono && std::equal(h.palette.begin(), h.palette.begin() + 3, h.palette.begin() + 3);
        std::array<uint8_t, 48> table = h.palette;
        if (mono && (empty || sameTwo))
            table = {0, 0, 0, 255, 255, 255};
        else if (empty)
            table = kEgaPalette;
        for (int i = 0; i < 16; ++i)
            palette[i] = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
    }

    // The decoded lines must be able to come from the data the file holds: a run of two bytes
    // gives at most 63 bytes.
    const size_t lineBytes = size_t{h.bytesPerLine} * h.planes;
    const uint64_t decoded = lineBytes * static_cast<uint64_t>(h.height);
    const uint64_t data = dataEnd - kHeaderSize;
    if (decoded > (h.encoding == kEncodingRle ? data * 32 + kMaxRun : data))
        return static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height) > kMaxPixels
                   ? kKitTooLarge
                   : kKitReadError;

    const int32_t code =
        job.dib.allocate(h.width, h.height, ppmFromDpi(h.dpiX), ppmFromDpi(h.dpiY));
    if (code != kKitOk)
        return code;
    std::vector<uint8_t> line(lineBytes + kLineSlack);
    auto source = std::make_unique<ByteSource>(in);
    LineDecoder decoder(*source, h.encoding == kEncodingRle);
    const int32_t height = job.dib.height();
    for (int32_t y = 0; y < height; ++y) {
        if (const int32_t c = decoder.line(line.data(), lineBytes); c != kKitOk)
            return c;
        convertLine(h, line.data(), palette, job.dib.row(y), job.dib.width());
        if (!job.progress.report(y + 1, height))
            return kKitStopped;
    }
    return kKitOk;
}

} // namespace varnell::kit
