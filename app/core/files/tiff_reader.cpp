// Reads the first picture of a TIFF file with libtiff: strips and tiles; uncompressed,
// PackBits, LZW, Deflate and JPEG; 1, 8 and 16 bits; gray, palette, RGB, CMYK, with or
// without alpha (composed over white). Plain 8-bit strips are converted row by row, every
// other layout through libtiff's RGBA interface strip by strip or tile by tile.

#include "tiff_p.h"

#include <algorithm>
#include <cstring>

namespace varnell::kit::tiff {

namespace {

constexpr uint64_t kMaxRasterBytes = uint64_t{64} << 20;

struct Layout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 1;
    uint16_t samples = 1;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t extraSamples = 0;
    bool tiled = false;
};

Layout readLayout(TIFF* tif) {
    Layout l;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &l.compression);
    uint16_t* kinds = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &l.extraSamples, &kinds);
    l.tiled = TIFFIsTiled(tif) != 0;
    return l;
}

// How many bytes of pixels one byte of the file can give at most, per compression.
uint64_t maxExpansion(uint16_t compression) {
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        return 64;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return 1032;
    default:
        return 4096;
    }
}

int32_t ppmOf(TIFF* tif, ttag_t tag) {
    float resolution = 0;
    uint16_t unit = RESUNIT_INCH;
    if (!TIFFGetField(tif, tag, &resolution) || !(resolution > 0))
        return 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_INCH)
        return ppmFromDpi(resolution);
    if (unit == RESUNIT_CENTIMETER)
        return ppmFromDpcm(resolution);
    return 0;
}

enum class Direct { None, Gray, WhiteIsZero, Palette, Rgb };

// The layouts read scan line by scan line without libtiff's RGBA interface.
Direct directKind(TIFF* tif, const Layout& l) {
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    if (l.tiled || l.planar != PLANARCONFIG_CONTIG || l.bits != 8 || l.extraSamples != 0 ||
        orientation != ORIENTATION_TOPLEFT)
        return Direct::None;
    if (l.samples == 1 && l.photometric == PHOTOMETRIC_MINISBLACK)
        return Direct::Gray;
    if (l.samples == 1 && l.photometric == PHOTOMETRIC_MINISWHITE)
        return Direct::WhiteIsZero;
    if (l.samples == 1 && l.photometric == PHOTOMETRIC_PALETTE)
        return Direct::Palette;
    if (l.samples == 3 && l.photometric == PHOTOMETRIC_RGB)
        return Direct::Rgb;
    if (l.samples == 3 && l.photometric == PHOTOMETRIC_YCBCR && l.compression == COMPRESSION_JPEG &&
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
        return Direct::Rgb;
    return Direct::None;
}

int32_t readDirect(Handle& h, Direct kind, DibOutput& dib, Progress& progress) {
    TIFF* tif = h.get();
    uint8_t palette[3][256] = {};
    if (kind == Direct::Palette) {
        uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b))
            return kKitDamaged;
        // Colour maps are 16 bits; a few writers store 8-bit values in them.
        bool eightBit = true;
        for (int i = 0; i < 256; ++i)
            eightBit = eightBit && r[i] < 256 && g[i] < 256 && b[i] < 256;
        for (int i = 0; i < 256; ++i) {
            palette[0][i] = static_cast<uint8_t>(eightBit ? r[i] : (r[i] + 128) / 257);
            palette[1][i] = static_cast<uint8_t>(eightBit ? g[i] : (g[i] + 128) / 257);
            palette[2][i] = static_cast<uint8_t>(eightBit ? b[i] : (b[i] + 128) / 257);
        }
    }
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    const int32_t width = dib.width();
    if (lineSize < static_cast<tmsize_t>(width) * (kind == Direct::Rgb ? 3 : 1))
        return kKitDamaged;
    auto line = MemoryBlock::create(static_cast<size_t>(lineSize));
    if (!line)
        return kKitTooLarge;
    const int32_t height = dib.height();
    for (int32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tif, line->data(), static_cast<uint32_t>(y), 0) < 0)
            return h.errorCode(kKitDamaged);
        const uint8_t* src = line->data();
        uint8_t* dst = dib.row(y);
        for (int32_t x = 0; x < width; ++x, dst += 3) {
            switch (kind) {
            case Direct::Rgb:
                dst[0] = src[3 * x + 2];
                dst[1] = src[3 * x + 1];
                dst[2] = src[3 * x];
                break;
            case Direct::Palette:
                dst[0] = palette[2][src[x]];
                dst[1] = palette[1][src[x]];
                dst[2] = palette[0][src[x]];
                break;
            case Direct::WhiteIsZero:
                dst[0] = dst[1] = dst[2] = static_cast<uint8_t>(255 - src[x]);
                break;
            default:
                dst[0] = dst[1] = dst[2] = src[x];
                break;
            }
        }
        if (!progress.report(y + 1, height))
            return kKitStopped;
    }
    return kKitOk;
}

// A pixel of libtiff's RGBA raster (alpha premultiplied) over white.
inline void putRgba(uint32_t px, uint8_t* dst) {
    const unsigned white = 255 - TIFFGetA(px);
    dst[0] = static_cast<uint8_t>(std::min(255u, TIFFGetB(px) + white));
    dst[1] = static_cast<uint8_t>(std::min(255u, TIFFGetG(px) + white));
    dst[2] = static_cast<uint8_t>(std::min(255u, TIFFGetR(px) + white));
}

// Reads through libtiff's RGBA interface, a strip or a tile at a time. Each raster holds its
// rows bottom-up: raster row (rows - 1 - i) is picture row top + i.
int32_t readRgba(Handle& h, const Layout& l, DibOutput& dib, Progress& progress) {
    TIFF* tif = h.get();
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message))
        return kKitUnsupported;
    uint32_t pieceWidth = l.width;
    uint32_t pieceHeight = l.height;
    if (l.tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &pieceWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &pieceHeight);
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &pieceHeight);
        pieceHeight = std::min(pieceHeight, l.height);
    }
    if (pieceWidth == 0 || pieceHeight == 0)
        return kKitDamaged;
    const uint64_t rasterBytes = uint64_t{pieceWidth} * pieceHeight * 4;
    // A piece may be as large as the whole picture (single-strip files), never much larger
    // (hostile tile sizes).
    if (rasterBytes > std::max<uint64_t>(kMaxRasterBytes, uint64_t{l.width} * l.height * 4))
        return kKitTooLarge;
    auto block = MemoryBlock::create(static_cast<size_t>(rasterBytes));
    if (!block)
        return kKitTooLarge;
    auto* raster = reinterpret_cast<uint32_t*>(block->data());
    const uint64_t total = uint64_t{l.width} * l.height;
    uint64_t done = 0;
    for (uint32_t top = 0; top < l.height; top += pieceHeight) {
        const uint32_t rows = std::min(pieceHeight, l.height - top);
        for (uint32_t left = 0; left < l.width; left += pieceWidth) {
            const uint32_t cols = std::min(pieceWidth, l.width - left);
            const bool ok = l.tiled ? TIFFReadRGBATile(tif, left, top, raster) != 0
                                    : TIFFReadRGBAStrip(tif, top, raster) != 0;
            if (!ok)
                return h.errorCode(kKitDamaged);
            // Tiles keep their full height in the raster; a strip is as high as its rows.
            const uint32_t rasterRows = l.tiled ? pieceHeight : rows;
            for (uint32_t i = 0; i < rows; ++i) {
                const uint32_t* src = raster + size_t{rasterRows - 1 - i} * pieceWidth;
                uint8_t* dst = dib.row(static_cast<int32_t>(top + i)) + 3 * size_t{left};
                for (uint32_t x = 0; x < cols; ++x, dst += 3)
                    putRgba(src[x], dst);
            }
            done += uint64_t{cols} * rows;
            if (!progress.report(done, total))
                return kKitStopped;
        }
    }
    return kKitOk;
}

} // namespace

} // namespace varnell::kit::tiff

namespace varnell::kit {

int32_t readTiff(ImportJob& job) {
    uint8_t magic[8] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, job.file);
    if (got == 0)
        return kKitReadError;
    const bool little = magic[0] == 'I' && magic[1] == 'I' && (magic[2] == 42 || magic[2] == 43);
    const bool big = magic[0] == 'M' && magic[1] == 'M' && (magic[3] == 42 || magic[3] == 43);
    if ((!little && !big) || (little && magic[3] != 0) || (big && magic[2] != 0))
        return got < 4 && magic[0] == magic[1] ? kKitReadError : kKitNotThisFormat;
    if (got < sizeof magic)
        return kKitReadError;
    tiff::Handle h;
    // Read, not mapped ("m"): the file's pages do not add to the memory a load takes.
    if (!h.open(fileno(job.file), job.path, "rm")) {
        // A classic file whose first directory lies beyond its end was cut short.
        const uint32_t first =
            little ? getU32(magic + 4)
                   : uint32_t{magic[4]} << 24 | magic[5] << 16 | magic[6] << 8 | magic[7];
        const bool classic = (little ? magic[2] : magic[3]) == 42;
        if (classic && first + uint64_t{2} > job.fileSize)
            return kKitReadError;
        return h.errorCode(kKitDamaged);
    }
    const tiff::Layout l = tiff::readLayout(h.get());
    if (l.width == 0 || l.height == 0)
        return kKitDamaged;
    const uint64_t pixels = uint64_t{l.width} * l.height;
    if (pixels > kMaxPixels)
        return kKitTooLarge;
    const uint64_t decoded = (uint64_t{l.width} * l.samples * l.bits + 7) / 8 * l.height;
    if (decoded > job.fileSize * tiff::maxExpansion(l.compression) + 65536)
        return kKitReadError; // the file is far too short for what its header claims
    // The tiles of a row of tiles are read one after the other, each over all its rows.
    if (l.tiled && job.dib.streaming())
        return kKitNotStreamable;
    const int32_t code =
        job.dib.allocate(l.width, l.height, tiff::ppmOf(h.get(), TIFFTAG_XRESOLUTION),
                         tiff::ppmOf(h.get(), TIFFTAG_YRESOLUTION));
    if (code != kKitOk)
        return code;
    const tiff::Direct direct = tiff::directKind(h.get(), l);
    if (direct != tiff::Direct::None)
        return tiff::readDirect(h, direct, job.dib, job.progress);
    return tiff::readRgba(h, l, job.dib, job.progress);
}

} // namespace varnell::kit
