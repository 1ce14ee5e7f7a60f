// The file kit on bad input and bad luck: missing, empty, truncated, foreign and hostile files,
// wrong requests, failed and stopped exports that must leave the old file alone, and the
// progress callback.

#include "tests/support/file_kit_test_util.h"

#include "app/core/files/file_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace varnell;
using namespace varnell::test;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes a little-endian value, as BMP, PCX and the TIFF fixtures use it. It overwrites bytes in
// place, so the buffer must already reach to at + 4.
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
// The same in big-endian order, which PNG uses for its sizes and checksums.
void put32be(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (24 - 8 * i));
}
// Only the low 16 bits are kept, so larger values are cut without notice.
void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// The CRC that PNG chunks carry, computed bit by bit without a table: it starts with all bits set,
// shifts right and is inverted at the end.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG fixture whose IHDR claims another size, with a correct checksum.
Bytes pngClaiming(uint32_t width, uint32_t height) {
    Bytes b = readBytes(fixture("png_rgb8.png"));
    put32be(b, 16, width);
    put32be(b, 20, height);
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from byte 12, and is
    // stored behind them at 29. With the old value the file would fail as damaged, like
    // png_bad_checksum, and the claimed size would not be what is tested.
    put32be(b, 29, crc32(&b[12], 17));
    return b;
}

// A JPEG fixture whose frame header claims another size.
Bytes jpegClaiming(uint16_t width, uint16_t height) {
    Bytes b = readBytes(fixture("jpeg_colour.jpg"));
    // Looks for the first baseline (C0) or progressive (C2) frame marker. Behind the marker come
    // two bytes of length and one of precision, then the height at 5 and the width at 7, both with
    // the high byte first. The loop bound keeps all of these inside the buffer.
    for (size_t i = 2; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            b[i + 5] = uint8_t(height >> 8);
            b[i + 6] = uint8_t(height);
            b[i + 7] = uint8_t(width >> 8);
            b[i + 8] = uint8_t(width);
            break;
        }
    return b;
}

// Changes four header fields and leaves the pixel data as it is, so a claim of more pixels than
// the fixture has also makes the file too short for its header.
Bytes bmpClaiming(int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
    Bytes b = readBytes(fixture("bmp_24bit.bmp"));
    put32(b, 18, uint32_t(width));
    put32(b, 22, uint32_t(height));
    put16(b, 28, bits);
    put32(b, 30, compression);
    return b;
}

// An 8-bit RLE BMP of 4 x 2 pixels with the given pixel data.
Bytes bmpRle8(const Bytes& data) {
    // Room for both headers and 256 palette entries of 4 bytes, so the data starts at 1078. All
    // entries stay black, which does no harm because only the result code is checked.
    Bytes b(54 + 1024, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, 54 + 1024);
    put32(b, 14, 40);
    put32(b, 18, 4);
    put32(b, 22, 2);
    put16(b, 26, 1);
    put16(b, 28, 8);
    put32(b, 30, 1);
    b.resize(54 + 1024 + data.size());
    std::copy(data.begin(), data.end(), b.begin() + 54 + 1024);
    return b;
}

// Overwrites bytes of the 24-bit PCX fixture from a given offset on. The length does not change,
// so offset and values together must stay within the file.
Bytes pcxWith(size_t at, std::initializer_list<uint8_t> values) {
    Bytes b = readBytes(fixture("pcx_24bit.pcx"));
    size_t i = at;
    for (uint8_t v : values)
        b[i++] = v;
    return b;
}

// A tiled TIFF fixture whose tiles claim another size.
Bytes tiffTilesOf(uint32_t side) {
    Bytes b = readBytes(fixture("tiff_tiles.tif"));
    // Bytes 4 to 7 of a little-endian TIFF header give the place of the first directory, which
    // starts with its 2-byte entry count.
    const uint32_t dir = uint32_t(b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24);
    const unsigned count = b[dir] | b[dir + 1] << 8;
    for (unsigned i = 0; i < count; ++i) {
        // Each entry has 12 bytes: tag at 0, type at 2, count at 4 and value at 8. The third one,
        // with i = 2, starts 26 bytes behind the directory's start.
        const size_t e = dir + 2 + 12 * i;
        const unsigned tag = b[e] | b[e + 1] << 8;
        const unsigned type = b[e + 2] | b[e + 3] << 8;
        // Tags 322 and 323 are the tile width and length. The value has to be written in the
        // entry's own type, since a short fills only the first two of the four value bytes.
        if (tag == 322 || tag == 323) {
            if (type == 3) // short
                put16(b, e + 8, side);
            else
                put32(b, e + 8, side);
        }
    }
    return b;
}

// Keeps the headers of the larger fixtures and cuts the data, so a reader gets well into the file
// before it runs out of bytes.
Bytes firstHalf(const char* name) {
    Bytes b = readBytes(fixture(name));
    b.resize(b.size() / 2);
    return b;
}

// One bad file and the code it has to give. The extension of the name selects the reader, which
// lets a case hand PNG bytes to the BMP reader, for example.
struct BadFile {
    const char* label;
    const char* name;
    // A function instead of the bytes themselves, so each file is built when its own test runs and
    // not when the table is set up.
    std::function<Bytes()> bytes;
    int32_t code;
};

class FileKitBadFile : public testing::TestWithParam<BadFile> {};

// Checks the block as well as the code, so a reader that fails halfway may not hand out a partly
// filled picture.
TEST_P(FileKitBadFile, GivesItsCodeAndNoPicture) {
    const BadFile& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder.path(c.name);
    writeBytes(path, c.bytes());
    const Imported got = importFile(path);
    EXPECT_EQ(got.code, c.code);
    EXPECT_FALSE(got.block);
}

// At namespace scope, so the lambdas below can use it without a capture. Those that change it take
// a copy first.
const Bytes kPng = readBytes(fixture("png_rgb8.png"));

// The codes also fix where a claim is caught. A BMP of 100000 x 100000 needs about 30 GB and is
// refused by its size; one of 16000 x 16000 needs 768 MB, passes that check and fails only when
// the data runs out. The largest JPEG claim ends as a read error too, not as too large.
INSTANTIATE_TEST_SUITE_P(
    Files, FileKitBadFile,
    testing::Values(
        BadFile{"empty_bmp", "e.bmp", [] { return Bytes{}; }, kKitReadError},
        BadFile{"empty_jpg", "e.jpg", [] { return Bytes{}; }, kKitReadError},
        BadFile{"empty_png", "e.png", [] { return Bytes{}; }, kKitReadError},
        BadFile{"empty_tif", "e.tif", [] { return Bytes{}; }, kKitReadError},
        BadFile{"empty_pcx", "e.pcx", [] { return Bytes{}; }, kKitReadError},
        BadFile{"half_bmp", "h.bmp", [] { return firstHalf("bmp_24bit.bmp"); }, kKitReadError},
        BadFile{"half_rle8", "h.bmp", [] { return firstHalf("bmp_rle8.bmp"); }, kKitReadError},
        BadFile{"half_jpg", "h.jpg", [] { return firstHalf("jpeg_colour.jpg"); }, kKitReadError},
        BadFile{"half_progressive", "h.jpg", [] { return firstHalf("jpeg_progressive.jpg"); },
                kKitReadError},
        BadFile{"half_png", "h.png", [] { return firstHalf("png_rgb8.png"); }, kKitReadError},
        BadFile{"half_tif", "h.tif", [] { return firstHalf("tiff_none.tif"); }, kKitReadError},
        BadFile{"half_pcx", "h.pcx", [] { return firstHalf("pcx_24bit.pcx"); }, kKitReadError},
        BadFile{"png_as_bmp", "f.bmp", [] { return kPng; }, kKitNotThisFormat},
        BadFile{"png_as_jpg", "f.jpg", [] { return kPng; }, kKitNotThisFormat},
        BadFile{"png_as_tif", "f.tif", [] { return kPng; }, kKitNotThisFormat},
        BadFile{"png_as_pcx", "f.pcx", [] { return kPng; }, kKitNotThisFormat},
        BadFile{"bmp_as_png", "f.png", [] { return readBytes(fixture("bmp_24bit.bmp")); },
                kKitNotThisFormat},
        BadFile{"bmp_huge", "x.bmp", [] { return bmpClaiming(100000, 100000, 24, 0); },
                kKitTooLarge},
        BadFile{"bmp_claims_more", "x.bmp", [] { return bmpClaiming(16000, 16000, 24, 0); },
                kKitReadError},
        BadFile{"bmp_zero_width", "x.bmp", [] { return bmpClaiming(0, 23, 24, 0); }, kKitDamaged},
        BadFile{"bmp_7_bits", "x.bmp", [] { return bmpClaiming(37, 23, 7, 0); }, kKitUnsupported},
        BadFile{"bmp_embedded_jpeg", "x.bmp", [] { return bmpClaiming(37, 23, 24, 4); },
                kKitUnsupported},
        BadFile{"rle8_runs_past_top", "r.bmp",
                [] {
                    // The picture has two rows. Two runs of 4, each with an end of line, fill
                    // them, and the third run would write above the top row.
                    return bmpRle8({4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 1});
                },
                kKitDamaged},
        BadFile{"rle8_delta_past_top", "r.bmp",
                [] {
                    // A delta of five rows up in a picture of two leaves the bitmap even though no
                    // pixel is written there.
                    return bmpRle8({0, 2, 0, 5, 0, 1});
                },
                kKitDamaged},
        BadFile{"rle8_no_end", "r.bmp",
                [] {
                    // One full row, then the data stops without an end of bitmap code. That counts
                    // as a file that is too short, unlike the two cases above.
                    return bmpRle8({4, 1});
                },
                kKitReadError},
        BadFile{"png_huge", "x.png", [] { return pngClaiming(100000, 100000); }, kKitTooLarge},
        BadFile{"png_bomb", "x.png", [] { return pngClaiming(15000, 15000); }, kKitReadError},
        BadFile{"png_wide", "x.png", [] { return pngClaiming(2000000, 1); }, kKitTooLarge},
        BadFile{"png_bad_checksum", "x.png",
                [] {
                    Bytes b = kPng;
                    // Flips a bit in the width and leaves the checksum as it was, so the two no
                    // longer agree.
                    b[17] ^= 1;
                    return b;
                },
                kKitDamaged},
        BadFile{"jpg_huge", "x.jpg", [] { return jpegClaiming(60000, 60000); }, kKitReadError},
        BadFile{"jpg_zero", "x.jpg", [] { return jpegClaiming(0, 23); }, kKitDamaged},
        BadFile{"pcx_huge", "x.pcx",
                [] {
                    // The last column and row become 65534. The bytes per line are raised with
                    // them, because otherwise the line would be too short for the width and the
                    // file would count as damaged, as in pcx_short_lines.
                    Bytes b = pcxWith(8, {0xFE, 0xFF, 0xFE, 0xFF});
                    put16(b, 66, 0xFFFF);
                    return b;
                },
                kKitTooLarge},
        BadFile{"pcx_short_lines", "x.pcx",
                [] {
                    // Two bytes per line cannot hold a row of the fixture, so the header
                    // contradicts itself.
                    return pcxWith(66, {2, 0});
                },
                kKitDamaged},
        BadFile{"pcx_claims_more", "x.pcx",
                [] {
                    // Last column and row 4095 with 4096 bytes per line: about 50 MB in three
                    // planes when the left and top edges are 0. That is a size the reader accepts,
                    // so the error comes from the data running out.
                    Bytes b = pcxWith(8, {0xFF, 0x0F, 0xFF, 0x0F});
                    put16(b, 66, 0x1000);
                    return b;
                },
                kKitReadError},
        BadFile{"pcx_7_bits", "x.pcx", [] { return pcxWith(3, {7}); }, kKitUnsupported},
        BadFile{"tif_bad_header", "x.tif",
                [] {
                    Bytes b = readBytes(fixture("tiff_none.tif"));
                    // Moves the start of the directory far behind the end of the file, while the
                    // first four bytes still say TIFF. The result is a read error and not a wrong
                    // format.
                    put32(b, 4, 0x7FFFFFF0);
                    return b;
                },
                kKitReadError},
        BadFile{"tif_huge_tiles", "x.tif", [] { return tiffTilesOf(0xFFF0); }, kKitTooLarge},
        BadFile{"tif_no_size", "x.tif",
                [] {
                    // The directory of the fixture without its width and height.
                    Bytes b = readBytes(fixture("tiff_none.tif"));
                    const uint32_t dir = uint32_t(b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24);
                    // Steps through the directory in entries of 12 bytes. Tags 256 and 257 are
                    // stored as 00 01 and 01 01, and changing the low byte to F0 makes both
                    // 0x01F0.
                    for (size_t e = dir + 2; e + 12 <= b.size(); e += 12)
                        if ((b[e] == 0 || b[e] == 1) && b[e + 1] == 1)
                            b[e] = 0xF0; // tags 256 and 257 become private tags
                    return b;
                },
                kKitDamaged}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.label); });

TEST(FileKitRequest, MissingFilesAndFoldersCannotBeOpened) {
    ScratchFolder folder;
    for (const char* name : {"none.bmp", "none.jpg", "none.png", "none.tif", "none.pcx"})
        EXPECT_EQ(importFile(folder.path(name)).code, kKitCannotOpen) << name;
    // A folder with a picture's extension exists and passes the name rule, yet it has to be
    // refused when it is opened, not later as a read error.
    std::filesystem::create_directory(folder.path("folder.png"));
    EXPECT_EQ(importFile(folder.path("folder.png")).code, kKitCannotOpen);
    // A named pipe is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo(folder.path("pipe.bmp").c_str(), 0600), 0);
    EXPECT_EQ(importFile(folder.path("pipe.bmp")).code, kKitCannotOpen);
}

// Both files hold good pictures, so only their names can be the reason for the refusal.
TEST(FileKitRequest, OtherNamesAndBadRecordsAreRefused) {
    ScratchFolder folder;
    writeBytes(folder.path("a.jpeg"), readBytes(fixture("jpeg_colour.jpg")));
    writeBytes(folder.path("a.tiff"), readBytes(fixture("tiff_none.tif")));
    EXPECT_EQ(importFile(folder.path("a.jpeg")).code, kKitBadRequest);
    EXPECT_EQ(importFile(folder.path("a.tiff")).code, kKitBadRequest);

    KitFileRecord record;
    // Everything but the size is in order, and x.bmp does not exist. The answer is still a bad
    // request and not a failed open, so the record is checked before the file is touched.
    record.size = 100;
    record.flags = kKitImportFlags;
    record.fileName = "x.bmp";
    EXPECT_EQ(ipImportInd(&record), kKitBadRequest);
    EXPECT_EQ(ipImportInd(nullptr), kKitBadRequest);
    EXPECT_EQ(ipExportInd(nullptr), kKitBadRequest);
    // Puts the size right, so that the null name is the only fault left for the last check.
    record.size = kKitRecordSize;
    record.fileName = nullptr;
    EXPECT_EQ(ipImportInd(&record), kKitBadRequest);
}

TEST(FileKitRequest, ExportRefusesWhatItCannotWrite) {
    ScratchFolder folder;
    auto good = dibFromRgb(patternPicture(4, 4), 0, 0);
    // Wrong flags and options.
    EXPECT_EQ(exportFile(folder.path("a.jpg"), *good, 0x30A), kKitBadRequest); // no quality
    // 0xA30A asks for quality step 10, one above the highest.
    EXPECT_EQ(exportFile(folder.path("a.jpg"), *good, 0xA30A), kKitBadRequest);
    // 0x3EA joins the bits for no compression (0x32A) and for PackBits (0x3CA), which exclude each
    // other.
    EXPECT_EQ(exportFile(folder.path("a.tif"), *good, 0x3EA), kKitBadRequest);
    EXPECT_EQ(exportFile(folder.path("a.bmp"), *good, kKitImportFlags), kKitBadRequest);
    EXPECT_EQ(exportFile(folder.path("a.gif"), *good, 0x30A), kKitBadRequest);
    EXPECT_EQ(exportFile(folder.path("a.jpeg"), *good, 0x830A), kKitBadRequest);
    // Pictures that are not 24-bit DIBs, or blocks shorter than their header says.
    auto eight = good->clone();
    // The block starts with the 40-byte info header and has no file header before it, so the bit
    // depth is at byte 14. Clones are changed because the good block is used again below.
    eight->data()[14] = 8;
    EXPECT_EQ(exportFile(folder.path("a.bmp"), *eight, 0x30A), kKitUnsupported);
    auto shortBlock = good->clone();
    // One byte less than the header calls for is enough to be refused; otherwise a writer would
    // read past the end of the last row.
    ASSERT_TRUE(shortBlock->resize(good->size() - 1));
    EXPECT_EQ(exportFile(folder.path("a.bmp"), *shortBlock, 0x30A), kKitBadRequest);
    KitFileRecord record;
    record.size = kKitRecordSize;
    record.flags = 0x30A;
    // The record holds only a pointer to the characters, so the string needs a name of its own and
    // has to live until the call below.
    const std::string path = folder.path("a.bmp");
    record.fileName = path.c_str();
    EXPECT_EQ(ipExportInd(&record), kKitBadRequest);
    // A folder that is not there.
    EXPECT_EQ(exportFile(folder.path("none/a.bmp"), *good, 0x30A), kKitCannotCreate);
    // None of the refused exports may leave a file behind, not even an empty or temporary one.
    EXPECT_TRUE(folder.names().empty());
}

// Percentages reported by the callback, and when to answer stop.
std::vector<int32_t> gReported;
// Percentages end at 100, so 1000 means that the callback does not stop anything.
int32_t gStopAt = 1000;
// The callback gets nothing but the percentage, so its state is kept in the two globals above. A
// report that is answered with stop is recorded as well.
int32_t record(int32_t percent) {
    gReported.push_back(percent);
    return percent >= gStopAt ? kKitCancel : kKitContinue;
}

class FileKitProgress : public testing::TestWithParam<const char*> {
protected:
    // The globals outlive a single test, so reports and stop value left by the format before have
    // to be cleared.
    void SetUp() override {
        gReported.clear();
        gStopAt = 1000;
    }
};

TEST_P(FileKitProgress, ReportsEveryTenthAndStops) {
    ScratchFolder folder;
    const std::string path = folder.path(GetParam());
    // One call serves all formats, since options that do not apply to a format do not show in its
    // flags.
    const uint32_t flags = kitExportFlags(kitFormatForName(path), true, true, 8);
    // With 300 rows a tenth is 30 rows, so there are enough of them to report at every step.
    auto block = dibFromRgb(patternPicture(40, 300), 0, 0);
    ASSERT_EQ(exportFile(path, *block, flags, record), kKitOk);
    // The first round checks the reports of the export just made; the second clears them and runs
    // the import. Both have to start at 0, end at 100, rise strictly and move by 10 at most.
    for (bool importing : {false, true}) {
        if (importing) {
            gReported.clear();
            ASSERT_EQ(importFile(path, record).code, kKitOk);
        }
        ASSERT_FALSE(gReported.empty());
        EXPECT_EQ(gReported.front(), 0);
        EXPECT_EQ(gReported.back(), 100);
        for (size_t i = 1; i < gReported.size(); ++i) {
            EXPECT_GT(gReported[i], gReported[i - 1]);
            EXPECT_LE(gReported[i] - gReported[i - 1], 10);
        }
    }
    // Stopping an import gives 1 and no picture; stopping an export leaves the file as it was.
    const Bytes before = readBytes(path);
    // Stops at the first report, in the middle and at the last one. Stopping at 100 is the hard
    // case: the old file must still be there, so it may be replaced only after the last report has
    // been answered.
    for (int32_t stopAt : {0, 50, 100}) {
        gStopAt = stopAt;
        const Imported got = importFile(path, record);
        EXPECT_EQ(got.code, kKitStopped) << stopAt;
        EXPECT_FALSE(got.block);
        // A different picture from the one in the file, so that a replacement by mistake would
        // show in the bytes.
        auto other = dibFromRgb(patternPicture(40, 300, true), 0, 0);
        EXPECT_EQ(exportFile(path, *other, flags, record), kKitStopped) << stopAt;
        EXPECT_EQ(readBytes(path), before);
        // The stopped export also has to clean up whatever it had begun to write.
        EXPECT_EQ(folder.names().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, FileKitProgress,
                         testing::Values("p.bmp", "p.jpg", "p.png", "p.tif", "p.pcx"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Drops the leading "p." and leaves the extension as the test name.
                             return std::string(info.param).substr(2);
                         });

// Writes are cut off after a few kilobytes, as on a full disk.
class FileSizeLimit {
public:
    // Lowers the limit for the whole process until the object is destroyed, so its scope should
    // hold nothing but the write under test.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Going over the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error instead, and that is what the kit has to notice.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is changed. The hard limit is copied from the old values, because
        // once lowered it could not be raised again without privileges.
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the signal handling, so the signal stays ignored for as long as
    // the low limit holds.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

TEST(FileKitNoLoss, AFailedWriteKeepsTheOldFile) {
    ScratchFolder folder;
    for (const char* name : {"d.bmp", "d.jpg", "d.png", "d.tif", "d.pcx"}) {
        const std::string path = folder.path(name);
        const uint32_t flags = kitExportFlags(kitFormatForName(path), false, false, 9);
        // Written before the limit applies, and small enough to serve as the old file; as a BMP it
        // has only 246 bytes.
        auto small = dibFromRgb(patternPicture(8, 8), 0, 0);
        ASSERT_EQ(exportFile(path, *small, flags), kKitOk);
        const Bytes before = readBytes(path);
        // As a BMP this takes 900 * 300 + 54 = 270054 bytes, far more than the 4096 allowed.
        auto big = dibFromRgb(patternPicture(300, 300), 0, 0);
        int32_t code = 0;
        {
            // The inner block ends the limit before the checks run, so that nothing the test
            // itself writes is cut off. The code is declared outside for the same reason.
            FileSizeLimit limit(4096);
            code = exportFile(path, *big, flags);
        }
        EXPECT_EQ(code, kKitWriteError) << name;
        EXPECT_EQ(readBytes(path), before) << name;
        // With the old file gone the folder has to be empty, which shows that the failed export
        // left no partial file beside it.
        std::filesystem::remove(path);
        EXPECT_TRUE(folder.names().empty()) << name;
    }
}

TEST(FileKitNoLoss, SavingThroughALinkReplacesTheFileItNames) {
    ScratchFolder folder;
    const std::string file = folder.path("real.bmp");
    const std::string link = folder.path("link.bmp");
    auto small = dibFromRgb(patternPicture(4, 4), 0, 0);
    ASSERT_EQ(exportFile(file, *small, 0x30A), kKitOk);
    std::filesystem::create_symlink(file, link);
    auto big = dibFromRgb(patternPicture(9, 9), 0, 0);
    // The new file has to go where the link points. Replacing the link itself would leave the old
    // picture in real.bmp and turn the link into a plain file.
    ASSERT_EQ(exportFile(link, *big, 0x30A), kKitOk);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const Imported back = importFile(file);
    ASSERT_EQ(back.code, kKitOk);
    // Read under the real name: 9 is the width of the second picture, 4 that of the first.
    EXPECT_EQ(dibHeader(*back.block).width, 9);
    EXPECT_EQ(folder.names().size(), 2u);
}

TEST(FileKitNoLoss, ReplacingKeepsTheModeAndReadOnlyStaysUntouched) {
    ScratchFolder folder;
    const std::string path = folder.path("m.png");
    auto block = dibFromRgb(patternPicture(8, 8), 0, 0);
    ASSERT_EQ(exportFile(path, *block, 0x30A), kKitOk);
    ::chmod(path.c_str(), 0640);
    // Writes the same picture interlaced, which replaces the file. The mode 0640 has to be carried
    // over to the new file instead of coming from the process's defaults.
    ASSERT_EQ(exportFile(path, *block, 0x1030A), kKitOk);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Root may write regardless of the mode bits, so the refusals below would not happen. The
    // check of the kept mode has already run by then.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    const Bytes before = readBytes(path);
    ::chmod(path.c_str(), 0440);
    // The folder is still writable, so a new file could be moved over this one. The export has to
    // respect the read-only mode of the file itself all the same.
    EXPECT_EQ(exportFile(path, *block, 0x30A), kKitCannotCreate);
    EXPECT_EQ(readBytes(path), before);
    ::chmod(path.c_str(), 0640);
    const std::string dir = std::filesystem::path(path).parent_path().string();
    ::chmod(dir.c_str(), 0500);
    // Here the file is writable but its folder is not, so no new file can be made in it. The
    // export has to give up and may not fall back to overwriting the old file in place.
    EXPECT_EQ(exportFile(path, *block, 0x30A), kKitCannotCreate);
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(folder.names().size(), 1u);
}

} // namespace

namespace {

// Every fixture cut short at many places and with bytes changed at random, and every file
// that once made a reader fail (crash_*), gives a result code; a success gives a whole picture.
TEST(FileKitDamage, DamagedFixturesGiveACodeNotACrash) {
    ScratchFolder folder;
    // The seed is fixed, but the order in which the folder is listed is not, so on another file
    // system a fixture may get other changes.
    std::mt19937 random(1234);
    int tried = 0;
    // Takes whatever lies in the fixture folder, so a new fixture joins in without a change here.
    // Files of other kinds, such as the PPMs, are skipped by the extension rule.
    for (const auto& entry : std::filesystem::directory_iterator(fixture(""))) {
        const std::string name = entry.path().filename().string();
        const KitFormat format = kitFormatForName(name);
        if (format == KitFormat::None)
            continue;
        const Bytes original = readBytes(entry.path().string());
        std::vector<Bytes> variants;
        // Files named crash_* are tried unchanged too, as they are already bad input in that form.
        if (name.rfind("crash_", 0) == 0)
            variants.push_back(original);
        // Eleven cuts, from one twelfth to eleven twelfths of the length, so the data ends in the
        // headers of some files and in the pixels of others.
        for (int cut = 1; cut < 12; ++cut)
            variants.emplace_back(original.begin(),
                                  original.begin() + std::ptrdiff_t(original.size() * cut / 12));
        // Twelve rounds that change from 1 to 12 bytes. An empty file is left out because the
        // position is taken modulo its size.
        for (int round = 0; round < 12 && !original.empty(); ++round) {
            Bytes changed = original;
            for (int k = 0; k < 1 + round; ++k)
                changed[random() % changed.size()] = uint8_t(random());
            variants.push_back(changed);
        }
        // The extension is kept, so the changed bytes go to the same reader as the fixture.
        const std::string path = folder.path("damaged" + name.substr(name.rfind('.')));
        for (const Bytes& bytes : variants) {
            writeBytes(path, bytes);
            const Imported got = importFile(path);
            ++tried;
            if (got.code == kKitOk) {
                ASSERT_TRUE(got.block) << name;
                const DibView v = dibHeader(*got.block);
                EXPECT_EQ(v.bitCount, 24) << name;
                // A success must come with a whole 24-bit block: 40 bytes of header and rows
                // filled up to a multiple of 4. For 37 x 23 that is 40 + 112 * 23 = 2616.
                EXPECT_EQ(got.block->size(), 40 + size_t((v.width * 3 + 3) / 4 * 4) * v.height)
                    << name;
            } else {
                EXPECT_FALSE(got.block) << name;
                // The code has to be one with an error text. This rules out 1, the code for
                // stopped, which would make no sense without a callback.
                EXPECT_NE(kitErrorTextIndex(got.code), -1) << name << " code " << got.code;
            }
        }
    }
    // A fixture that is not empty gives at least 23 files, so it takes about 22 of them to pass.
    // This keeps the test from succeeding on an empty or wrong folder.
    EXPECT_GT(tried, 500);
}

} // namespace
