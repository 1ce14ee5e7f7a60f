// The file kit's main paths: the extension rule, the export flags, every import variant
// against ImageMagick's own reading of the same file, and round trips in every format and
// option with the resolution.

#include "tests/support/file_kit_test_util.h"

#include "app/core/files/file_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include <cstdlib>
#include <jpeglib.h>
#include <random>

using namespace varnell;
using namespace varnell::test;

namespace {

// Turns pixels per metre into dots per inch, since one inch is 0.0254 m. Rounding matters: 11811
// gives 299.9994, which a plain cast would cut to 299, and 5906 gives 150.01, which becomes 150.
int dpiOf(int32_t ppm) {
    return int(std::nearbyint(ppm * 0.0254));
}

// Only the last extension of the last path part counts, whatever its case. A dot in a folder name
// does not help ("dir.bmp/file"), a name that is nothing but an extension does (".png"), and a
// trailing space or the longer spellings jpeg and tiff match no format.
TEST(FileKitFormats, ExtensionDecidesInLowerCase) {
    const struct {
        const char* name;
        KitFormat format;
    } cases[] = {
        {"a.bmp", KitFormat::Bmp},      {"PHOTO.JPG", KitFormat::Jpeg},
        {"x.Tif", KitFormat::Tiff},     {"dir.png/y.png", KitFormat::Png},
        {"y.PCX", KitFormat::Pcx},      {"b.jpeg", KitFormat::None},
        {"b.tiff", KitFormat::None},    {"b.gif", KitFormat::None},
        {"bmp", KitFormat::None},       {"dir.bmp/file", KitFormat::None},
        {"a.bmp.txt", KitFormat::None}, {"", KitFormat::None},
        {".png", KitFormat::Png},       {"a.jpg ", KitFormat::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kitFormatForName(c.name), c.format) << c.name;
}

// The first bool is the PNG interlace option and the second the TIFF PackBits option; the number
// is the JPEG quality step, which lands in bits 12 to 15. Options that do not belong to the format
// must leave its flags alone, so BMP and PCX stay at 0x30A with everything switched on.
TEST(FileKitFormats, ExportFlagsCarryTheOptions) {
    EXPECT_EQ(kitExportFlags(KitFormat::Jpeg, true, true, 8), 0x830Au);
    EXPECT_EQ(kitExportFlags(KitFormat::Jpeg, false, false, 1), 0x130Au);
    // Interlacing adds 0x10000 to the base 0x30A and the quality step 8 is ignored. The next line
    // switches on the PackBits option instead, which must not show in a PNG's flags.
    EXPECT_EQ(kitExportFlags(KitFormat::Png, true, true, 8), 0x1030Au);
    EXPECT_EQ(kitExportFlags(KitFormat::Png, false, true, 8), 0x30Au);
    // PackBits adds 0xC0 to the base 0x30A, no compression adds 0x20. The two are alternatives: a
    // TIFF request with both sets of bits, 0x3EA, is refused on export.
    EXPECT_EQ(kitExportFlags(KitFormat::Tiff, true, true, 8), 0x3CAu);
    EXPECT_EQ(kitExportFlags(KitFormat::Tiff, true, false, 8), 0x32Au);
    EXPECT_EQ(kitExportFlags(KitFormat::Bmp, true, true, 8), 0x30Au);
    EXPECT_EQ(kitExportFlags(KitFormat::Pcx, true, true, 8), 0x30Au);
}

TEST(FileKitFormats, ErrorTextsFollowTheCodes) {
    // The codes have gaps, so the text index is a position in this list and not the code itself:
    // 12 gives 8 and 16 gives 9.
    const int32_t codes[] = {2, 3, 4, 5, 6, 7, 8, 9, 12, 16};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(kitErrorTextIndex(codes[i]), i);
    // Codes without a text give -1. Among them is 1, the result of a stopped import, which callers
    // therefore have to handle apart from the errors.
    for (int32_t other : {0, 1, 10, 11, 13, -1})
        EXPECT_EQ(kitErrorTextIndex(other), -1);
}

// One import case. The file name also leads to the expected picture and to the name of the test,
// so its part before the extension has to be unique among all formats.
struct Variant {
    const char* file;
    int tolerance; // against ImageMagick's decoding of the same file
    int dpi;       // resolution the file carries, 0 when none is checked
};

class FileKitImport : public testing::TestWithParam<Variant> {};

// Imports a fixture and compares it with the PPM of the same base name, made ahead of time by
// ImageMagick, so this test does not need that program at run time.
TEST_P(FileKitImport, ReadsLikeAnotherProgram) {
    const Variant& v = GetParam();
    const Imported got = importFile(fixture(v.file));
    // Both checks have to be ASSERTs: the lines after them dereference the block, which a failed
    // import does not deliver.
    ASSERT_EQ(got.code, kKitOk);
    ASSERT_TRUE(got.block);
    // The extension is cut at the last dot and replaced, so "bmp_1bit.bmp" is compared with
    // "bmp_1bit.ppm".
    const Rgb expected =
        readPpm(fixture(std::string(v.file).substr(0, std::string(v.file).rfind('.')) + ".ppm"));
    EXPECT_LE(maxDifference(*got.block, expected), v.tolerance);
    // A dpi of 0 in the table means that the resolution is not looked at, not that it has to be
    // zero; ZeroResolutionStaysZero covers that case.
    if (v.dpi) {
        EXPECT_EQ(dpiOf(dibHeader(*got.block).ppmX), v.dpi);
        EXPECT_EQ(dpiOf(dibHeader(*got.block).ppmY), v.dpi);
    }
}

// A new variant needs two files in the fixture folder, the picture and its PPM. Tolerance 0 asks
// for identical pixels; larger values are given to variants such as JPEG, 16-bit samples, alpha
// and CMYK, where two decoders may round differently.
INSTANTIATE_TEST_SUITE_P(
    Variants, FileKitImport,
    testing::Values(Variant{"bmp_1bit.bmp", 0, 0}, Variant{"bmp_4bit.bmp", 0, 0},
                    Variant{"bmp_8bit.bmp", 0, 0}, Variant{"bmp_rle8.bmp", 0, 0},
                    Variant{"bmp_16bit_565.bmp", 4, 0}, Variant{"bmp_16bit_555.bmp", 4, 0},
                    Variant{"bmp_24bit.bmp", 0, 150}, Variant{"bmp_32bit.bmp", 0, 0},
                    Variant{"bmp_os2.bmp", 0, 0}, Variant{"jpeg_colour.jpg", 3, 150},
                    Variant{"jpeg_gray.jpg", 3, 0}, Variant{"jpeg_progressive.jpg", 3, 0},
                    Variant{"jpeg_cmyk.jpg", 6, 0}, Variant{"jpeg_444.jpg", 3, 102},
                    Variant{"png_gray1.png", 0, 0}, Variant{"png_gray2.png", 0, 0},
                    Variant{"png_gray4.png", 0, 0}, Variant{"png_gray8.png", 0, 0},
                    Variant{"png_gray16.png", 1, 0}, Variant{"png_rgb8.png", 0, 7620},
                    Variant{"png_rgb16.png", 1, 0}, Variant{"png_palette4.png", 0, 0},
                    Variant{"png_palette8.png", 0, 0}, Variant{"png_palette_trns.png", 1, 0},
                    Variant{"png_gray_alpha8.png", 1, 0}, Variant{"png_gray_alpha16.png", 1, 0},
                    Variant{"png_rgba8.png", 1, 0}, Variant{"png_rgba16.png", 1, 0},
                    Variant{"png_interlaced.png", 0, 0}, Variant{"png_interlaced_rgba.png", 1, 0},
                    Variant{"tiff_none.tif", 0, 300}, Variant{"tiff_packbits.tif", 0, 0},
                    Variant{"tiff_lzw.tif", 0, 0}, Variant{"tiff_deflate.tif", 0, 0},
                    Variant{"tiff_jpeg.tif", 4, 0}, Variant{"tiff_tiles.tif", 0, 0},
                    Variant{"tiff_1bit.tif", 0, 0}, Variant{"tiff_gray8.tif", 0, 0},
                    Variant{"tiff_gray16.tif", 1, 0}, Variant{"tiff_rgb16.tif", 1, 0},
                    Variant{"tiff_palette.tif", 1, 0}, Variant{"tiff_cmyk.tif", 2, 0},
                    Variant{"tiff_rgba.tif", 1, 0}, Variant{"tiff_separate.tif", 0, 0},
                    Variant{"tiff_pages.tif", 0, 0}, Variant{"tiff_bottom_left.tif", 0, 0},
                    Variant{"pcx_1bit.pcx", 0, 0}, Variant{"pcx_16colour.pcx", 0, 0},
                    Variant{"pcx_packed4.pcx", 0, 0}, Variant{"pcx_8bit.pcx", 0, 0},
                    Variant{"pcx_24bit.pcx", 0, 96}),
    [](const testing::TestParamInfo<Variant>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the dot and
        // extension are dropped.
        std::string name = info.param.file;
        return name.substr(0, name.rfind('.'));
    });

// One export setting to be written and read back. The name is used as the file name too, so its
// extension selects the format on both the export and the import side, and the flags have to suit
// that format.
struct RoundTrip {
    const char* name;
    uint32_t flags;
    double meanTolerance; // 0: every pixel exact
    bool ppmExact;        // pixels per metre kept exactly, not only as dpi
};

class FileKitRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(FileKitRoundTrip, PixelsAndResolutionComeBack) {
    const RoundTrip& t = GetParam();
    // The folder is shared by all sizes and the path stays the same, so from the second size on
    // the export replaces an existing file of another size.
    ScratchFolder folder;
    // Widths 1 to 5 give every row padding; 150 and 300 dpi as pixels per metre.
    // 701 x 301 is larger than the buffers of the readers.
    for (const auto& [w, h] :
         {std::pair{1, 1}, {2, 3}, {3, 2}, {5, 4}, {37, 23}, {64, 64}, {701, 301}}) {
        // Settings with a tolerance, the JPEG ones, get the smooth picture, because lossy
        // compression would change the hard edges of the other pattern too much for a mean limit
        // to say anything.
        const Rgb source = patternPicture(w, h, t.meanTolerance > 0);
        // The two resolutions differ on purpose: a reader or writer that swapped the axes would
        // otherwise pass.
        auto block = dibFromRgb(source, 5906, 11811);
        const std::string path = folder.path(t.name);
        ASSERT_EQ(exportFile(path, *block, t.flags), kKitOk) << w << "x" << h;
        const Imported back = importFile(path);
        ASSERT_EQ(back.code, kKitOk) << w << "x" << h;
        // Three levels of strictness: exact pixels for lossless settings, a mean limit for JPEG
        // from 16 pixels of width, and below that only a check that the comparison does not return
        // 999.
        if (t.meanTolerance == 0)
            EXPECT_EQ(maxDifference(*back.block, source), 0) << w << "x" << h;
        else if (w >= 16) // a ramp over a few pixels is an edge that JPEG blurs
            EXPECT_LE(meanDifference(*back.block, source), t.meanTolerance) << w << "x" << h;
        else
            EXPECT_NE(maxDifference(*back.block, source), 999) << w << "x" << h;
        // The dpi has to survive in every format, even where the exact number of pixels per metre
        // does not.
        EXPECT_EQ(dpiOf(dibHeader(*back.block).ppmX), 150);
        EXPECT_EQ(dpiOf(dibHeader(*back.block).ppmY), 300);
        // Formats marked false, PCX and JPEG here, are held only to the rounded dpi above, since
        // 150 dpi is 5905.5 pixels per metre and cannot lead back to one certain whole number.
        if (t.ppmExact) {
            EXPECT_EQ(dibHeader(*back.block).ppmX, 5906);
            EXPECT_EQ(dibHeader(*back.block).ppmY, 11811);
        }
        // The exported block is left as it was.
        EXPECT_EQ(maxDifference(*block, source), 0);
    }
    // After seven exports to one path a single file may remain, so no temporary file of the kit is
    // left behind.
    EXPECT_EQ(folder.names().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Formats, FileKitRoundTrip,
                         testing::Values(RoundTrip{"b.bmp", 0x30A, 0, true},
                                         RoundTrip{"p.pcx", 0x30A, 0, false},
                                         RoundTrip{"png.png", 0x30A, 0, true},
                                         RoundTrip{"interlaced.png", 0x1030A, 0, true},
                                         RoundTrip{"none.tif", 0x32A, 0, true},
                                         RoundTrip{"packbits.tif", 0x3CA, 0, true},
                                         RoundTrip{"default.tif", 0x30A, 0, true},
                                         RoundTrip{"best.jpg", 0x930A, 2, false},
                                         RoundTrip{"low.jpg", 0x130A, 12, false}),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                             std::string name = info.param.name;
                             // The dot is replaced rather than cut, which keeps the extension
                             // readable in the test name: "b.bmp" becomes "b_bmp".
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

// Files the kit writes are read alike by another program.
TEST(FileKitRoundTrip, AnotherProgramReadsTheWrittenFiles) {
    // The shell returns a nonzero status when the program is absent or fails, and the test is then
    // skipped instead of failed. The output is thrown away, as only the status counts.
    if (std::system("convert -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    ScratchFolder folder;
    const Rgb source = patternPicture(37, 23);
    const Rgb smooth = patternPicture(37, 23, true);
    for (const auto& [name, flags] : {std::pair{"w.bmp", 0x30Au},
                                      {"w.pcx", 0x30Au},
                                      {"w.png", 0x30Au},
                                      {"wi.png", 0x1030Au},
                                      {"w.tif", 0x32Au},
                                      {"wp.tif", 0x3CAu},
                                      {"w.jpg", 0x930Au}}) {
        const bool jpeg = std::string(name) == "w.jpg";
        auto block = dibFromRgb(jpeg ? smooth : source, 5906, 5906);
        ASSERT_EQ(exportFile(folder.path(name), *block, flags), kKitOk) << name;
        const std::string ppm = folder.path(std::string(name) + ".ppm");
        // The depth of 8 asks for one byte per sample, the same as in the source picture. The
        // quotes keep a path with spaces together as one argument.
        const std::string command =
            "convert '" + folder.path(name) + "' -depth 8 '" + ppm + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << name;
        const Rgb read = readPpm(ppm);
        // The PPM that was read becomes a DIB first because the comparison helpers take a block on
        // one side and an Rgb picture on the other. Its resolution of 0 plays no part.
        auto again = dibFromRgb(read, 0, 0);
        if (jpeg)
            EXPECT_LE(meanDifference(*again, smooth), 2) << name;
        else
            EXPECT_EQ(maxDifference(*again, source), 0) << name;
    }
}

TEST(FileKitRoundTrip, JpegQualityStepsGrowTheFile) {
    ScratchFolder folder;
    const Rgb source = patternPicture(64, 64);
    auto block = dibFromRgb(source, 0, 0);
    uintmax_t last = 0;
    // Every step has to give a strictly larger file than the one before. Starting from a size of 0
    // makes the first comparison merely demand a file that is not empty.
    for (int step = 1; step <= 9; ++step) {
        const std::string path = folder.path("q" + std::to_string(step) + ".jpg");
        ASSERT_EQ(exportFile(path, *block, kKitExportFlags | kitJpegQualityFlags(step)), kKitOk);
        const uintmax_t size = std::filesystem::file_size(path);
        EXPECT_GT(size, last) << step;
        last = size;
    }
}

TEST(FileKitRoundTrip, PackBitsAndInterlaceChangeTheFile) {
    ScratchFolder folder;
    // One colour everywhere is the best case for run lengths. A row has 600 equal bytes, and
    // PackBits covers up to 128 of them in two bytes, so five runs or 10 bytes are enough for it.
    // That leaves ample room for the factor of ten below, even with the headers.
    Rgb flat{200, 50, std::vector<uint8_t>(200 * 50 * 3, 77)};
    auto block = dibFromRgb(flat, 0, 0);
    ASSERT_EQ(exportFile(folder.path("n.tif"), *block, 0x32A), kKitOk);
    ASSERT_EQ(exportFile(folder.path("p.tif"), *block, 0x3CA), kKitOk);
    EXPECT_LT(std::filesystem::file_size(folder.path("p.tif")) * 10,
              std::filesystem::file_size(folder.path("n.tif")));
    ASSERT_EQ(exportFile(folder.path("i.png"), *block, 0x1030A), kKitOk);
    const std::vector<uint8_t> png = readBytes(folder.path("i.png"));
    // Guards the index below, so that a file that came out too short fails the test instead of
    // being read past its end.
    ASSERT_GT(png.size(), 29u);
    // The position follows from the PNG layout: 8 bytes of signature, 4 of length, 4 of type, then
    // width and height up to byte 23, and depth, colour type, compression, filter and interlace in
    // bytes 24 to 28.
    EXPECT_EQ(png[28], 1); // interlace method of IHDR: Adam7
    EXPECT_EQ(importFile(folder.path("i.png")).code, kKitOk);
}

// Zero stands for an unknown resolution and has to come back as zero, so neither the writers nor
// the readers may put a default in its place.
TEST(FileKitRoundTrip, ZeroResolutionStaysZero) {
    ScratchFolder folder;
    auto block = dibFromRgb(patternPicture(8, 8), 0, 0);
    for (const char* name : {"z.bmp", "z.png", "z.tif", "z.pcx", "z.jpg"}) {
        // The third character is the first of the extension, so 'j' picks out the JPEG. It needs a
        // quality step in its flags, as an export with plain 0x30A is refused.
        const uint32_t flags = name[2] == 'j' ? 0x830A : 0x30A;
        ASSERT_EQ(exportFile(folder.path(name), *block, flags), kKitOk) << name;
        const Imported back = importFile(folder.path(name));
        ASSERT_EQ(back.code, kKitOk) << name;
        EXPECT_EQ(dibHeader(*back.block).ppmX, 0) << name;
    }
}

} // namespace

namespace {

using Bytes = std::vector<uint8_t>;

// BMP variants no common program writes, built by hand from a fixture or from scratch.
Bytes topDown(const char* name) {
    // The fixture must be stored bottom-up, with a positive height, and its pixel data must run to
    // the end of the file, because the row size is worked out from those two facts.
    Bytes b = readBytes(fixture(name));
    const uint32_t offset = b[10] | b[11] << 8;
    // The top byte is widened to unsigned before the shift; as a plain int, a value with its
    // highest bit set would overflow.
    const int32_t height = int32_t(b[22] | b[23] << 8 | b[24] << 16 | uint32_t(b[25]) << 24);
    // Dividing the pixel bytes by the height gives the stored row size with its padding, so the
    // function needs neither the width nor the bit depth.
    const size_t rowSize = (b.size() - offset) / size_t(height);
    Bytes flipped(b.begin(), b.begin() + offset);
    // Stored rows are copied whole from last to first. Together with the negative height written
    // below, the picture stays the same, so the PPM of the unchanged fixture still serves as the
    // expected result.
    for (int32_t r = height - 1; r >= 0; --r)
        flipped.insert(flipped.end(), b.begin() + offset + rowSize * r,
                       b.begin() + offset + rowSize * (r + 1));
    // A negative height marks a top-down BMP. A height of 23 becomes 0xFFFFFFE9 and is stored as
    // E9 FF FF FF.
    const uint32_t negative = uint32_t(-height);
    for (int i = 0; i < 4; ++i)
        flipped[22 + i] = uint8_t(negative >> (8 * i));
    return flipped;
}

// A 5 x 3 BMP with 16 palette entries (entry i is gray 16 * i) and RLE data.
Bytes rleBmp(uint16_t bits, const Bytes& data) {
    const uint32_t entries = 16;
    // The 54 bytes are the file header of 14 and the info header of 40; 16 palette entries of 4
    // bytes bring the total to 118. Fields that are not set below stay zero, among them the file
    // size and the image size, and the reader has to accept that.
    Bytes b(54 + entries * 4, 0);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The offset of the pixel data is the length so far, 118, so this has to run before the data
    // is appended.
    put(10, uint32_t(b.size()), 4);
    put(14, 40, 4);
    put(18, 5, 4);
    put(22, 3, 4);
    put(26, 1, 2);
    put(28, bits, 2);
    // Compression 1 is RLE for 8 bits per pixel and 2 is RLE for 4 bits.
    put(30, bits == 8 ? 1 : 2, 4);
    // The number of entries has to be stated, since zero would mean a full palette, which is 256
    // entries at 8 bits, and the pixel data would then seem to start inside it.
    put(46, entries, 4);
    for (uint32_t i = 0; i < entries; ++i)
        for (int c = 0; c < 3; ++c)
            b[54 + 4 * i + c] = uint8_t(16 * i);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Gray levels of a 5 x 3 picture, rows from the top.
Rgb grays(std::initializer_list<int> levels) {
    // Takes exactly 15 levels, and the factor of 16 has to match the palette of rleBmp, so that
    // level n is the colour of entry n.
    Rgb rgb{5, 3, {}};
    for (int v : levels)
        for (int c = 0; c < 3; ++c)
            rgb.bytes.push_back(uint8_t(16 * v));
    return rgb;
}

TEST(FileKitCrafted, BmpVariants) {
    ScratchFolder folder;
    // The rle8 data reads from the bottom row up: five times 9 and end of line; a delta of two to
    // the right, two times 7 and end of line; a literal 1, 2, 3 with a padding byte, two times 4
    // and end of bitmap. Pixels that are skipped stay at entry 0.
    const struct {
        const char* label;
        Bytes bytes;
        Rgb expected;
    } cases[] = {
        {"top-down 24 bits", topDown("bmp_24bit.bmp"), readPpm(fixture("bmp_24bit.ppm"))},
        {"top-down 8 bits", topDown("bmp_8bit.bmp"), readPpm(fixture("bmp_8bit.ppm"))},
        // Bottom row: a run of 1,2 alternating and a literal 3,4,5; then end of line. Middle
        // row: a delta over it (left at entry 0). Top row: literal 6..10, end of bitmap.
        {"rle4",
         rleBmp(4, {2, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 0, 1, 0, 5, 0x67, 0x89, 0xA0, 0, 0, 1}),
         grays({6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5})},
        {"rle8 with delta",
         rleBmp(8, {5, 9, 0, 0, 0, 2, 2, 0, 2, 7, 0, 0, 0, 3, 1, 2, 3, 0, 2, 4, 0, 1}),
         grays({1, 2, 3, 4, 4, 0, 0, 7, 7, 0, 9, 9, 9, 9, 9})},
    };
    for (const auto& c : cases) {
        const std::string path = folder.path("crafted.bmp");
        writeBytes(path, c.bytes);
        const Imported got = importFile(path);
        ASSERT_EQ(got.code, kKitOk) << c.label;
        EXPECT_EQ(maxDifference(*got.block, c.expected), 0) << c.label;
    }
}

} // namespace

namespace {

// Adobe CMYK and YCCK JPEGs (as written by prepress programs) hold inverted ink: the kit
// shows a stored (c, m, y, k) as red c * k / 255, green m * k / 255, blue y * k / 255.
// A 24-bit PCX of random run-length data: literals, codes of every count (0 included), values
// with both top bits set, long runs, and runs that go on into the next line, as other programs
// may write them. The pixels expected come from decoding the bytes one by one.
TEST(FileKitCrafted, PcxRunsAtEveryPlaceOfTheData) {
    ScratchFolder folder;
    // The fixed seed gives the same files in every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (const int width : {5, 37, 203}) {
        // PCX lines have an even number of bytes per plane. All three widths are odd, so each
        // plane line ends in one padding byte, for example 5 pixels in 6 bytes.
        const int height = 40, bpl = width + (width & 1);
        const size_t lineBytes = size_t(bpl) * 3, total = lineBytes * height;
        Bytes file(128, 0);
        file[0] = 0x0A;
        file[1] = 5;
        file[2] = 1;
        file[3] = 8;
        // The header holds the last column and row, not the size, so both are stored less one. The
        // left and top edges stay 0.
        file[8] = uint8_t((width - 1) & 0xFF);
        file[9] = uint8_t((width - 1) >> 8);
        file[10] = uint8_t(height - 1);
        file[65] = 3;
        file[66] = uint8_t(bpl & 0xFF);
        file[67] = uint8_t(bpl >> 8);
        Bytes decoded;
        while (decoded.size() < total) {
            // Kinds 0 and 1 give values with both top bits set, which PCX can store only as a run;
            // kinds 2 to 4 give literals when the value allows it; 5 and 6 give runs of 0 to 3,
            // and 7 gives runs of up to 63.
            const auto kind = random() % 8;
            const auto value = uint8_t(kind < 2 ? 0xC0 + random() % 64 : random() % 256);
            if (kind < 5 && value < 0xC0) { // a literal
                file.push_back(value);
                decoded.push_back(value);
                continue;
            }
            // The count is cut to the bytes still wanted, so the data ends exactly with the last
            // line. Nothing stops a run at the end of a plane or line, which is the case under
            // test.
            const size_t count =
                std::min<size_t>(kind == 7 ? random() % 64 : random() % 4, total - decoded.size());
            file.push_back(uint8_t(0xC0 | count));
            file.push_back(value);
            decoded.insert(decoded.end(), count, value);
        }
        const std::string path = folder.path("runs" + std::to_string(width) + ".pcx");
        writeBytes(path, file);
        Rgb expected{width, height, {}};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    expected.bytes.push_back(decoded[lineBytes * y + size_t(bpl) * c + x]);
        const Imported got = importFile(path);
        ASSERT_EQ(got.code, kKitOk) << width;
        EXPECT_EQ(maxDifference(*got.block, expected), 0) << width;
    }
}

// Writes the same ink values once as CMYK and once as YCCK with libjpeg itself and expects the
// same picture from both. The values change slowly and quality is high, so that little of the
// allowed difference is used up by compression.
TEST(FileKitCrafted, JpegCmykAndYcck) {
    ScratchFolder folder;
    const int w = 32, h = 16;
    std::vector<uint8_t> cmyk(size_t(w) * h * 4);
    Rgb expected{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &cmyk[4 * (size_t(y) * w + x)];
            // The ramps stay within a byte over the whole picture: the first runs from 255 to 131,
            // the second from 128 to 188 and the fourth from 255 to 225.
            p[0] = uint8_t(255 - 4 * x);
            p[1] = uint8_t(128 + 4 * y);
            p[2] = 200;
            p[3] = uint8_t(255 - 2 * y);
            // Adding 127 rounds to the nearest value. In row 8 the second ink is 160 and the
            // fourth 239: 38240 / 255 is 149.96, which gives 150 here and would give 149 without
            // it.
            for (int c = 0; c < 3; ++c)
                expected.bytes[3 * (size_t(y) * w + x) + c] = uint8_t((p[c] * p[3] + 127) / 255);
        }
    for (J_COLOR_SPACE space : {JCS_CMYK, JCS_YCCK}) {
        const std::string path = folder.path(space == JCS_CMYK ? "cmyk.jpg" : "ycck.jpg");
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        // The error manager has to be in place before the compressor is created, because creating
        // it can already report an error.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = w;
        info.image_height = h;
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
        jpeg_set_defaults(&info);
        // The input stays CMYK in both rounds and only the colour space in the file changes. This
        // has to follow jpeg_set_defaults, which chooses the file's colour space itself.
        jpeg_set_colorspace(&info, space);
        jpeg_set_quality(&info, 98, TRUE);
        jpeg_start_compress(&info, TRUE);
        for (int y = 0; y < h; ++y) {
            JSAMPROW row = &cmyk[4 * size_t(y) * w];
            jpeg_write_scanlines(&info, &row, 1);
        }
        // Finishing writes out what is still buffered, so it has to come before the destroy and
        // the close, and the file has to be closed before the import reads it.
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(file);
        const Imported got = importFile(path);
        ASSERT_EQ(got.code, kKitOk);
        EXPECT_LE(meanDifference(*got.block, expected), 2.0) << path;
    }
}

} // namespace
