// Last processings, repeats, processing files, presets, prepared corrections, result codes and
// progress reports through the exported interface.
#include "engine_test_support.h"
#include "platform/core/memory_block.h"
#include "tests/support/fifo.h"
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace enginetest;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector rather than an error, because the stream
// iterator is then at its end at once. The size and content checks of the callers are what notice
// it.
std::vector<uint8_t> readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Replaces the whole file. The stream is closed when the function returns, so the bytes are in
// place before the engine opens the same name. An empty vector gives an empty file, which the
// truncation test needs for its first step.
void writeAll(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
// Shifts the value out lowest byte first, so the bytes do not depend on the machine: 1000 is 0x3E8
// and is stored as E8 03 00 00. The caller must provide four writable bytes at p.
void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Overwrites four bytes that must already be inside the vector; it never grows it. appendU32 makes
// the room first.
void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    putU32(b.data() + at, v);
}

// Gives each test its own scratch folder and helpers that fill the engine's slots. The engine
// keeps the last processing of an operation between calls, outside the fixture, so a test first
// runs the operation whose slot it is going to save or repeat.
class Processing : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps the folders of different tests apart. For a parameterised test that
        // name contains a slash, as in "AreRefusedWithoutTouchingTheSlot/short", so the path gets
        // one level more and create_directories has to make both.
        dir_ =
            fs::temp_directory_path() /
            ("tst_processing_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const char* name) const { return (dir_ / name).string(); }

    // Image correction whose white point 127 doubles every channel.
    void runDoubling(TestPicture& src, TestPicture& dst, double tone = 1.0) {
        // The white reference covers just this pixel, so 127 maps to 255 and other values scale by
        // 255/127: 50 becomes 100, 70 becomes 141 and 100 becomes 201. The pixel stays changed in
        // src, so a test that needs an even picture must set it again afterwards.
        src.set(0, 0, {127, 127, 127, 0});
        std::vector<TReference> refs{reference(TNC_REF_WHITE, 0, 0, 1, 1)};
        TCorrectionParams p = correction(src, dst, &refs);
        p.Tone = tone;
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and fails later on its own expectations.
        ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, nullptr), TNC_OK);
    }
    // Leaves a fill with this colour in the slot, with one range for each region. The regions are
    // single pixels side by side in the top row, so src must be at least as wide as the number of
    // regions. The painted picture is thrown away; only the kept processing matters to the
    // callers.
    void runFill(TestPicture& src, Px color, int32_t regions = 1) {
        TestPicture dst(src.width(), src.height());
        std::vector<TLayerRegion> list;
        for (int32_t i = 0; i < regions; ++i)
            list.push_back(layerRegion(src, i, 0, i + 1, 1, 0));
        TLayerParams p = layerRequest(src, dst, list);
        std::memcpy(p.Parameter.Color, color.data(), 4);
        ASSERT_EQ(TNCDoImageOperation(TNC_OP_LAYER_FILL, &p, nullptr), TNC_OK);
    }

    fs::path dir_;
};

TEST_F(Processing, RepeatAppliesTheKeptTableToAnotherPicture) {
    TestPicture a(4, 2), ad(4, 2);
    a.fill({10, 20, 30, 0});
    runDoubling(a, ad);
    // Available is reported as -1 and not available as 0, so a comparison with 1 would be wrong.
    EXPECT_EQ(TNCIsRepeatedOperationAvailable(TNC_OP_IMAGE_CORRECTION), -1);

    // Another size than the picture the table came from, which shows that the slot holds the table
    // and nothing tied to the first picture.
    TestPicture b(7, 3, 3, 1), bd(7, 3, 3, 1);
    b.fill({60, 70, 80, 0});
    TRepeatParams r = repeatRequest(b, bd);
    for (int i = 0; i < 2; ++i) { // a repeat leaves the slot as it was
        ASSERT_EQ(TNCDoRepeatedImageOperation(TNC_OP_IMAGE_CORRECTION, &r, nullptr), TNC_OK);
        // Rounded to the nearest value, not cut: 70 * 255 / 127 is 140.55 and gives 141, and 80
        // gives 160.63 and so 161. Plain doubling would give 140 and 160.
        EXPECT_EQ(bd.get(6, 2), (Px{120, 141, 161, 0}));
    }
    // The area is column 0 over all three rows. Pixels outside it must still arrive in the
    // destination, as copies of the source: cd starts out zeroed, so 60, 70, 80 at column 1 can
    // only have been copied.
    TArea area{0, 0, 1, 3, nullptr};
    r.Area = &area;
    TestPicture cd(7, 3, 3, 1);
    r.Destination = cd.pixels();
    ASSERT_EQ(TNCDoRepeatedImageOperation(TNC_OP_IMAGE_CORRECTION, &r, nullptr), TNC_OK);
    EXPECT_EQ(cd.get(0, 1), (Px{120, 141, 161, 0}));
    EXPECT_EQ(cd.get(1, 1), (Px{60, 70, 80, 0}));
}

// A processing file that cannot be written completely, on a full disk or at any failing step
// of the save, leaves the old file as it was and nothing beside it, and the save says so.
TEST_F(Processing, FailedSaveKeepsTheOldFile) {
    TestPicture a(4, 2), ad(4, 2);
    // Without a processing in the slot the save would have nothing to write, and its failure would
    // say nothing about the disk.
    runDoubling(a, ad, 2.0);
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    // Tries the save over an existing file and checks three things: the result code, the old
    // bytes, and the full list of names in the folder, so that a leftover under whatever name is
    // noticed.
    auto expectKept = [&](const fs::path& folder, std::vector<std::string> names) {
        const fs::path target = folder / "old.prs";
        EXPECT_EQ(TNCSaveLastProcessing(target.c_str(), TNC_OP_IMAGE_CORRECTION),
                  TNC_CANNOT_WRITE_FILE);
        EXPECT_EQ(readAll(target), old);
        EXPECT_EQ(varnell::test::folderNames(folder), names) << "no temporary file is left";
    };
    for (const char* fault : varnell::test::kSaveFaults) {
        SCOPED_TRACE(fault);
        // Written before the fault is switched on, so that only the engine's own save meets it.
        // The fault object lives to the end of the loop body, and the next round starts without
        // it.
        writeAll(dir_ / "old.prs", old);
        const varnell::test::ScopedSaveFault failing(fault);
        expectKept(dir_, {"old.prs"});
    }
    // The real full disk comes last because it may not be available here. The skip then leaves out
    // only this part; the faults above have already been checked.
    const varnell::test::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    // The old file must be there before fill() takes the remaining room; afterwards there would be
    // no space to write it.
    writeAll(disk.folder() / "old.prs", old);
    disk.fill();
    expectKept(disk.folder(), {"filler", "old.prs"});
}

TEST_F(Processing, SavedImageCorrectionIs1052Bytes) {
    TestPicture a(4, 2), ad(4, 2);
    runDoubling(a, ad, 2.0);
    ASSERT_EQ(TNCSaveLastProcessing(file("c.prs").c_str(), TNC_OP_IMAGE_CORRECTION), TNC_OK);
    const std::vector<uint8_t> bytes = readAll(file("c.prs"));
    // 20 bytes of header, four tables of 256 bytes and the tone as an 8-byte double: 20 + 1024 + 8
    // = 1052. The check is an ASSERT because the fixed offsets below would otherwise read past the
    // vector.
    ASSERT_EQ(bytes.size(), 1052u);
    // The string is built up to the first zero byte, so this also needs the terminator at offset
    // 8, which the next line checks by itself.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "KQPRESET");
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[12], 1);         // version
    EXPECT_EQ(bytes[16], 0);         // operation
    EXPECT_EQ(bytes[20 + 127], 255); // channel 0 maps 127 to 255
    // The tables follow one another without gaps, so the second channel starts at 20 + 256.
    EXPECT_EQ(bytes[20 + 256 + 127], 255);
    double tone = 0;
    // The tone starts right after the tables, at 20 + 4 * 256 = 1044, and ends with the file. It
    // is copied out because that address need not be aligned for a double.
    std::memcpy(&tone, &bytes[1044], 8); // little-endian machine
    EXPECT_EQ(tone, 2.0);
}

TEST_F(Processing, SavedLayerCorrectionWithTwoRegionsIs1080Bytes) {
    TestPicture src(4, 2), dst(4, 2);
    src.fill({40, 80, 120, 0});
    std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 1, 1, 0),
                                      layerRegion(src, 1, 0, 2, 1, 0)};
    TCorrectionParams p = correction(src, dst);
    p.LayerRegions = regions.data();
    p.LayerRegionCount = 2;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_LAYER_CORRECTION, &p, nullptr), TNC_OK);
    ASSERT_EQ(TNCSaveLastProcessing(file("l.prs").c_str(), TNC_OP_LAYER_CORRECTION), TNC_OK);
    const std::vector<uint8_t> bytes = readAll(file("l.prs"));
    // The layout of the image correction, then a 4-byte count at offset 1052 and 12 bytes for each
    // range: 1052 + 4 + 2 * 12 = 1080.
    ASSERT_EQ(bytes.size(), 1080u);
    EXPECT_EQ(bytes[1052], 2); // count
}

TEST_F(Processing, SavedTransformationAndFilterSizes) {
    TestPicture src(6, 2);
    src.fill({40, 80, 120, 0});
    runFill(src, {1, 2, 3, 0}, 3);
    ASSERT_EQ(TNCSaveLastProcessing(file("t.prs").c_str(), TNC_OP_LAYER_FILL), TNC_OK);
    // Header, four bytes of colour, the count, and one range for each of the three regions, which
    // makes 64 bytes. The regions have the same colour, so equal ranges are kept and not merged.
    EXPECT_EQ(readAll(file("t.prs")).size(), 20u + 4 + 4 + 3 * 12);

    TestPicture dst(6, 2);
    // The filter keeps one range for each pixel of its region, not one for the region, so 3 by 2
    // pixels give six ranges even in a picture of one colour. That is 20 + 4 + 4 + 72 = 100 bytes.
    std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 3, 2, 0)}; // six pixels
    TLayerParams p = layerRequest(src, dst, regions);
    p.Parameter.Passes = 4;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &p, nullptr), TNC_OK);
    ASSERT_EQ(TNCSaveLastProcessing(file("f.prs").c_str(), TNC_OP_COLOR_FILTER), TNC_OK);
    const std::vector<uint8_t> bytes = readAll(file("f.prs"));
    ASSERT_EQ(bytes.size(), 20u + 4 + 4 + 6 * 12);
    EXPECT_EQ(bytes[20], 4);
    EXPECT_EQ(bytes[24], 6);
}

// Saving, loading and saving again gives the same bytes for every operation's processing.
TEST_F(Processing, SaveLoadSaveRoundTripsEveryOperation) {
    TestPicture src(6, 3), dst(6, 3);
    src.randomize(8);
    std::vector<TReference> refs{reference(TNC_REF_WHITE, 0, 0, 2, 2),
                                 reference(TNC_REF_GRAY, 2, 0, 4, 3)};
    std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 2, 2, 10),
                                      layerRegion(src, 3, 1, 5, 3, -20)};
    TCorrectionParams c = correction(src, dst, &refs);
    c.Tone = 1.7;
    c.LayerRegions = regions.data();
    c.LayerRegionCount = 2;
    // One run of each operation fills its slot, and all six must be filled before the loop below,
    // which saves them by number.
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &c, nullptr), TNC_OK);
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_LAYER_CORRECTION, &c, nullptr), TNC_OK);
    TLayerParams l = layerRequest(src, dst, regions);
    const uint8_t color[4] = {10, 20, 30, 0};
    std::memcpy(l.Parameter.Color, color, 4);
    for (int32_t op : {TNC_OP_LAYER_REPLACE, TNC_OP_LAYER_FILL, TNC_OP_LAYER_TRANSFER})
        ASSERT_EQ(TNCDoImageOperation(op, &l, nullptr), TNC_OK);
    l.Parameter.Passes = 3;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &l, nullptr), TNC_OK);

    // Indexed by operation number. The first two are the corrections, the next three the layer
    // transformations with two ranges each, and the last is the filter, whose two regions of 2 by
    // 2 pixels give eight ranges.
    const size_t sizes[6] = {1052, 1080, 20 + 4 + 4 + 24, 52, 52, 20 + 4 + 4 + 8 * 12};
    for (int32_t op = 0; op < 6; ++op) {
        ASSERT_EQ(TNCSaveLastProcessing(file("a.prs").c_str(), op), TNC_OK);
        int32_t loaded = -1;
        ASSERT_EQ(TNCLoadLastProcessing(file("a.prs").c_str(), &loaded), TNC_OK);
        EXPECT_EQ(loaded, op);
        // This second save takes what the load has just put into the slot, so a value lost or
        // changed in reading shows up as a difference between the two files.
        ASSERT_EQ(TNCSaveLastProcessing(file("b.prs").c_str(), op), TNC_OK);
        const std::vector<uint8_t> first = readAll(file("a.prs"));
        EXPECT_EQ(first.size(), sizes[op]) << op;
        EXPECT_EQ(first, readAll(file("b.prs"))) << op;
    }
}

TEST_F(Processing, LoadedFillRepeatsWithItsColour) {
    TestPicture src(4, 1);
    src.fill({40, 80, 120, 0});
    runFill(src, {9, 8, 7, 0});
    ASSERT_EQ(TNCSaveLastProcessing(file("fill.prs").c_str(), TNC_OP_LAYER_FILL), TNC_OK);
    // Without this the repeat below would give the right colour even if the load had left the slot
    // alone.
    runFill(src, {1, 1, 1, 0}); // the slot now holds another colour

    int32_t op = -1;
    ASSERT_EQ(TNCLoadLastProcessing(file("fill.prs").c_str(), &op), TNC_OK);
    EXPECT_EQ(op, TNC_OP_LAYER_FILL);
    EXPECT_EQ(TNCIsRepeatedOperationAvailable(TNC_OP_LAYER_FILL), -1);
    TestPicture other(3, 2), out(3, 2);
    // The same colour as the picture the fill was made on, so that its pixels fall into the saved
    // range; another colour would be left unpainted.
    other.fill({40, 80, 120, 0});
    TRepeatParams r = repeatRequest(other, out);
    ASSERT_EQ(TNCDoRepeatedImageOperation(TNC_OP_LAYER_FILL, &r, nullptr), TNC_OK);
    EXPECT_EQ(out.get(2, 1), (Px{9, 8, 7, 0}));
}

TEST_F(Processing, VersionAndReservedBytesAreNotRead) {
    TestPicture a(4, 2), ad(4, 2);
    runDoubling(a, ad);
    ASSERT_EQ(TNCSaveLastProcessing(file("v.prs").c_str(), TNC_OP_IMAGE_CORRECTION), TNC_OK);
    std::vector<uint8_t> bytes = readAll(file("v.prs"));
    // Offsets 9 and 11 lie between the terminator of the signature and the version at offset 12. A
    // load must ignore what they hold, and must also take a version other than 1.
    bytes[9] = 0x55;
    bytes[11] = 0xAA;
    putU32(bytes, 12, 77);
    writeAll(file("v.prs"), bytes);
    int32_t op = -1;
    EXPECT_EQ(TNCLoadLastProcessing(file("v.prs").c_str(), &op), TNC_OK);
    EXPECT_EQ(op, 0);
}

// Broken files are refused with their code and leave the slot as it was.
struct BrokenFile {
    const char* name;
    size_t keep;    // bytes of a good operation-3 file with 2 ranges kept (0 = all)
    size_t patchAt; // where to write patchValue (0 = nowhere)
    uint32_t patchValue;
    int32_t result;
    int32_t reportedOperation; // through the pointer; -1 = untouched
};
// Printed by name: the padding bytes of a case hold nothing.
void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFiles : public Processing, public ::testing::WithParamInterface<BrokenFile> {};

// Saves a good file, damages a copy as the case says, and puts another colour into the slot before
// loading. The repeat at the end then tells whether the slot was touched: 5, 5, 5 means it kept
// its own fill, 9, 8, 7 would mean that the refused file got in.
TEST_P(BrokenFiles, AreRefusedWithoutTouchingTheSlot) {
    const BrokenFile& c = GetParam();
    TestPicture src(4, 1);
    src.fill({40, 80, 120, 0});
    runFill(src, {9, 8, 7, 0}, 2);
    ASSERT_EQ(TNCSaveLastProcessing(file("good.prs").c_str(), TNC_OP_LAYER_FILL), TNC_OK);
    std::vector<uint8_t> bytes = readAll(file("good.prs"));
    // 20 bytes of header, 4 of colour, 4 of count and two ranges of 12. The offsets in the cases
    // rely on this layout: the operation is at 16 and the count at 24.
    ASSERT_EQ(bytes.size(), 52u);
    if (c.keep)
        bytes.resize(c.keep);
    if (c.patchAt)
        putU32(bytes, c.patchAt, c.patchValue);
    writeAll(file("bad.prs"), bytes);
    runFill(src, {5, 5, 5, 0}); // what the slot holds now

    int32_t op = -1;
    EXPECT_EQ(TNCLoadLastProcessing(file("bad.prs").c_str(), &op), c.result);
    // The operation is reported as soon as the header has been accepted, even if the body is then
    // refused. A file that fails in the header leaves the caller's variable at -1.
    EXPECT_EQ(op, c.reportedOperation);
    TestPicture out(4, 1);
    TRepeatParams r = repeatRequest(src, out);
    ASSERT_EQ(TNCDoRepeatedImageOperation(TNC_OP_LAYER_FILL, &r, nullptr), TNC_OK);
    EXPECT_EQ(out.get(0, 0), (Px{5, 5, 5, 0}));

    // The preset reads files the same way; a failed read leaves no preset.
    EXPECT_EQ(TNCSetPresetFile(file("bad.prs").c_str()), c.result);
    // Room for the 40-byte header and one padded row of a single 24-bit pixel, though no header is
    // filled in. The missing preset must be what is reported.
    auto block = varnell::MemoryBlock::create(40 + 4);
    EXPECT_EQ(TNCApplyPresetCorrection(block.get()), TNC_NO_PRESET);
}

// The offsets refer to the 52-byte file. At 47 bytes the second range has only 7 of its 12 bytes;
// a count of 3 would need 64 bytes. The huge and negative counts must be refused without being
// used as a size. Operation 6 is the first number past the six that can be kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFiles,
    ::testing::Values(
        BrokenFile{"short", 10, 0, 0, TNC_CANNOT_READ_FILE, -1},
        BrokenFile{"headerOnly", 20, 0, 0, TNC_CANNOT_READ_FILE, 3},
        BrokenFile{"truncatedRanges", 47, 0, 0, TNC_CANNOT_READ_FILE, 3},
        BrokenFile{"negativeCount", 0, 24, 0xFFFFFFFFu, TNC_CANNOT_READ_FILE, 3},
        BrokenFile{"hugeCount", 0, 24, 0x7FFFFFFFu, TNC_CANNOT_READ_FILE, 3},
        BrokenFile{"countBeyondFile", 0, 24, 3, TNC_CANNOT_READ_FILE, 3},
        BrokenFile{"signature", 0, 4, 0x54455352u ^ 0x20u, TNC_NOT_PROCESSING_FILE, -1},
        BrokenFile{"operation", 0, 16, 6, TNC_NOT_PROCESSING_FILE, -1},
        BrokenFile{"negativeOperation", 0, 16, 0xFFFFFFFFu, TNC_NOT_PROCESSING_FILE, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Every proper prefix of a good file is refused; none is taken for a processing.
TEST_F(Processing, EveryTruncationIsRefused) {
    TestPicture src(6, 2), dst(6, 2);
    src.randomize(4);
    std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 3, 2, 10)};
    TLayerParams p = layerRequest(src, dst, regions);
    p.Parameter.Passes = 2;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &p, nullptr), TNC_OK);
    ASSERT_EQ(TNCSaveLastProcessing(file("f.prs").c_str(), TNC_OP_COLOR_FILTER), TNC_OK);
    const std::vector<uint8_t> good = readAll(file("f.prs"));
    // Starts with the empty file and stops one byte short of the full one, so cuts fall inside the
    // header, the passes, the count and each of the ranges. All of them give the same code, as the
    // bytes that are left are themselves valid.
    for (size_t n = 0; n < good.size(); ++n) {
        writeAll(file("cut.prs"), std::vector<uint8_t>(good.begin(), good.begin() + n));
        // Set anew for each length, because a cut after the header may already have reported the
        // operation.
        int32_t op = -1;
        ASSERT_EQ(TNCLoadLastProcessing(file("cut.prs").c_str(), &op), TNC_CANNOT_READ_FILE) << n;
    }
    int32_t op = -1;
    EXPECT_EQ(TNCLoadLastProcessing(file("f.prs").c_str(), &op), TNC_OK);
    EXPECT_EQ(op, TNC_OP_COLOR_FILTER);
}

TEST_F(Processing, MissingFileAndUnwritablePath) {
    int32_t op = -1;
    EXPECT_EQ(TNCLoadLastProcessing(file("none.prs").c_str(), &op), TNC_CANNOT_READ_FILE);
    // A folder can be there and still not be readable as a file; it gets the same code as a
    // missing name, and so does a null path.
    EXPECT_EQ(TNCLoadLastProcessing(dir_.string().c_str(), &op), TNC_CANNOT_READ_FILE);
    EXPECT_EQ(TNCLoadLastProcessing(nullptr, &op), TNC_CANNOT_READ_FILE);
    EXPECT_EQ(op, -1);
    TestPicture a(4, 2), ad(4, 2);
    // Fills the slot, so that the refusals below come from the path and not from a missing
    // processing.
    runDoubling(a, ad);
    EXPECT_EQ(TNCSaveLastProcessing(file("no/such/dir/x.prs").c_str(), TNC_OP_IMAGE_CORRECTION),
              TNC_CANNOT_WRITE_FILE);
    EXPECT_EQ(TNCSaveLastProcessing(dir_.string().c_str(), TNC_OP_IMAGE_CORRECTION),
              TNC_CANNOT_WRITE_FILE);
    EXPECT_EQ(TNCSaveLastProcessing(nullptr, TNC_OP_IMAGE_CORRECTION), TNC_CANNOT_WRITE_FILE);
    // An operation outside 0 to 5 is the caller's mistake and has its own code, even though this
    // path could be written.
    EXPECT_EQ(TNCSaveLastProcessing(file("x.prs").c_str(), 6), TNC_INVALID_REQUEST);
    EXPECT_EQ(TNCSaveLastProcessing(file("x.prs").c_str(), -1), TNC_INVALID_REQUEST);
}

// A packed bottom-up picture: 40-byte header, rows padded to 4 bytes.
struct PackedPicture {
    // Declared before the sizes but filled in the constructor body, because its length needs the
    // stride. In spite of its name, bpp counts bytes for each pixel, 3 for 24 bits.
    std::unique_ptr<varnell::MemoryBlock> block;
    int32_t width, height, bpp, stride;

    PackedPicture(int32_t w, int32_t h, Px fill, uint16_t bits = 24)
        : width(w), height(h), bpp(bits / 8), stride(((bits * w + 31) / 32) * 4) {
        // A row is rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31)
        // / 32 gives 4 words, and so 16 bytes with one of padding. The block is exactly header
        // plus rows, so a step past the last row leaves it.
        block = varnell::MemoryBlock::create(40 + static_cast<size_t>(stride) * h);
        uint8_t* b = block->data();
        // The fields of a standard bitmap header at their fixed offsets: its own size, width,
        // height, one plane at 12 and the bits per pixel at 14. The bits are written as one byte,
        // which is enough for 24 and 32.
        putU32(b, 40);
        putU32(b + 4, static_cast<uint32_t>(w));
        putU32(b + 8, static_cast<uint32_t>(h));
        b[12] = 1;
        b[14] = static_cast<uint8_t>(bits);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                std::memcpy(pixel(x, y), fill.data(), static_cast<size_t>(bpp));
    }
    // The bottom row comes first in memory, so y is turned round. In a picture of 5 by 3 the pixel
    // (4, 0) is at 40 + 2 * 16 + 4 * 3 = 84. Nothing checks the coordinates.
    uint8_t* pixel(int32_t x, int32_t y) { // y from the top
        return block->data() + 40 + static_cast<size_t>(height - 1 - y) * stride +
               static_cast<size_t>(x) * bpp;
    }
    Px get(int32_t x, int32_t y) {
        // With 24 bits only three bytes are copied and the fourth stays 0, so expected values for
        // such pictures end in 0.
        Px p{0, 0, 0, 0};
        std::memcpy(p.data(), pixel(x, y), static_cast<size_t>(bpp));
        return p;
    }
};

// Processing files written byte by byte: the header, then the body of the operation.
std::vector<uint8_t> processingHeader(int32_t operation) {
    std::vector<uint8_t> b(20, 0);
    std::memcpy(b.data(), "KQPRESET", 8);
    putU32(b, 12, 1);
    putU32(b, 16, static_cast<uint32_t>(operation));
    return b;
}
void appendU32(std::vector<uint8_t>& b, uint32_t v) {
    b.resize(b.size() + 4);
    putU32(b, b.size() - 4, v);
}
// The colour filter over one pixel's range: 40 bytes.
std::vector<uint8_t> filterFile(int32_t passes) {
    std::vector<uint8_t> b = processingHeader(TNC_OP_COLOR_FILTER);
    appendU32(b, static_cast<uint32_t>(passes));
    appendU32(b, 1);
    // Three pairs of lowest and highest value, 16 bits each with the low byte first, which makes
    // the 12 bytes of one range. Each pair spans its full extent, so no pixel falls outside.
    for (const uint16_t bound : {0, 65535, 0, 65535, 0, 255})
        b.insert(b.end(), {static_cast<uint8_t>(bound), static_cast<uint8_t>(bound >> 8)});
    return b;
}
// An identity table and the tone; the layer correction adds one range that takes every pixel.
std::vector<uint8_t> correctionFile(int32_t operation, double tone) {
    std::vector<uint8_t> b = processingHeader(operation);
    for (int channel = 0; channel < 4; ++channel)
        for (int v = 0; v < 256; ++v)
            b.push_back(static_cast<uint8_t>(v));
    // The tone is taken as its bit pattern and written low half first, which is the order a
    // little-endian machine has in memory. This way NaN and infinity reach the file unchanged.
    const uint64_t bits = std::bit_cast<uint64_t>(tone);
    appendU32(b, static_cast<uint32_t>(bits));
    appendU32(b, static_cast<uint32_t>(bits >> 32));
    if (operation == TNC_OP_LAYER_CORRECTION) {
        // Borrows the end of a filter file: skipping the header and the passes, 24 bytes together,
        // leaves the count of 1 and the range. The layer file is then 1052 + 4 + 12 = 1068 bytes
        // long.
        const std::vector<uint8_t> filter = filterFile(1);
        b.insert(b.end(), filter.begin() + 24, filter.end()); // count and range
    }
    return b;
}

// A complete, well-formed file with one value to be judged, and the code expected for it. The
// cases differ from BrokenFile in that no byte is missing and the header is always good.
struct HostileFile {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t result;
};
// Without this the test framework would print the raw bytes of the struct, with the vector's
// pointers among them, which differ from run to run.
void PrintTo(const HostileFile& c, std::ostream* os) {
    *os << c.name;
}

class HostileFiles : public Processing, public ::testing::WithParamInterface<HostileFile> {};

// Values the program's own fields never give are refused as not a processing file, at once and
// without touching the slot; the limits themselves are taken.
TEST_P(HostileFiles, AreRefusedAsNotProcessingFiles) {
    const HostileFile& c = GetParam();
    writeAll(file("h.prs"), c.bytes);
    // The low byte of the operation in the header is enough, as the numbers here are below 256.
    const int32_t operation = static_cast<int32_t>(c.bytes[16]);
    int32_t reported = -1;
    EXPECT_EQ(TNCLoadLastProcessing(file("h.prs").c_str(), &reported), c.result);
    // Expected for refused files too: the header is good and is reported before the value in the
    // body is judged.
    EXPECT_EQ(reported, operation);
    EXPECT_EQ(TNCSetPresetFile(file("h.prs").c_str()), c.result);
    if (c.result != TNC_OK)
        return;
    // A taken file runs on a picture.
    PackedPicture pic(3, 2, {40, 80, 120, 0});
    EXPECT_EQ(TNCApplyPresetCorrection(pic.block.get()), TNC_OK);
}

// NaN compares false with everything, so a check that only asks whether the tone is below the
// lowest or above the highest limit would let it through. It has to be refused like the other
// values.
const double kNaN = std::nan("");
const double kInfinity = HUGE_VAL;

// Each limit is tried from both sides: the lowest and highest value are taken, the next ones
// outside are refused. The layer correction repeats some tones because its file has a range list
// after the tone.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFiles,
    ::testing::Values(
        HostileFile{"filterMaxInt32Passes", filterFile(INT32_MAX), TNC_NOT_PROCESSING_FILE},
        HostileFile{"filterNegativePasses", filterFile(-1), TNC_NOT_PROCESSING_FILE},
        HostileFile{"filterMinInt32Passes", filterFile(INT32_MIN), TNC_NOT_PROCESSING_FILE},
        HostileFile{"filterNoPasses", filterFile(0), TNC_NOT_PROCESSING_FILE},
        HostileFile{"filterElevenPasses", filterFile(TNC_MAX_FILTER_PASSES + 1),
                    TNC_NOT_PROCESSING_FILE},
        HostileFile{"filterOnePass", filterFile(TNC_MIN_FILTER_PASSES), TNC_OK},
        HostileFile{"filterTenPasses", filterFile(TNC_MAX_FILTER_PASSES), TNC_OK},
        HostileFile{"toneNaN", correctionFile(TNC_OP_IMAGE_CORRECTION, kNaN),
                    TNC_NOT_PROCESSING_FILE},
        HostileFile{"toneZero", correctionFile(TNC_OP_IMAGE_CORRECTION, 0.0),
                    TNC_NOT_PROCESSING_FILE},
        HostileFile{"toneHugeNegative", correctionFile(TNC_OP_IMAGE_CORRECTION, -1e308),
                    TNC_NOT_PROCESSING_FILE},
        HostileFile{"toneInfinite", correctionFile(TNC_OP_IMAGE_CORRECTION, kInfinity),
                    TNC_NOT_PROCESSING_FILE},
        HostileFile{"toneBelowTheField", correctionFile(TNC_OP_IMAGE_CORRECTION, 0.0099),
                    TNC_NOT_PROCESSING_FILE},
        HostileFile{"toneAboveTheField", correctionFile(TNC_OP_IMAGE_CORRECTION, 10.0),
                    TNC_NOT_PROCESSING_FILE},
        HostileFile{"toneLowestOfTheField", correctionFile(TNC_OP_IMAGE_CORRECTION, TNC_MIN_TONE),
                    TNC_OK},
        HostileFile{"toneHighestOfTheField", correctionFile(TNC_OP_IMAGE_CORRECTION, TNC_MAX_TONE),
                    TNC_OK},
        HostileFile{"layerToneNaN", correctionFile(TNC_OP_LAYER_CORRECTION, kNaN),
                    TNC_NOT_PROCESSING_FILE},
        HostileFile{"layerToneNegative", correctionFile(TNC_OP_LAYER_CORRECTION, -1.0),
                    TNC_NOT_PROCESSING_FILE},
        HostileFile{"layerToneOne", correctionFile(TNC_OP_LAYER_CORRECTION, 1.0), TNC_OK}),
    [](const auto& info) { return std::string(info.param.name); });

// A named pipe under the name is refused at once, as a file that cannot be read.
TEST_F(Processing, NamedPipeIsNotWaitedFor) {
    const fs::path pipe = dir_ / "pipe.prs";
    ASSERT_TRUE(varnell::test::makeFifo(pipe));
    // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody
    // does here. The guard therefore has to exist before the first load.
    const varnell::test::HangGuard guard;
    int32_t op = -1;
    EXPECT_EQ(TNCLoadLastProcessing(pipe.c_str(), &op), TNC_CANNOT_READ_FILE);
    EXPECT_EQ(op, -1);
    EXPECT_EQ(TNCSetPresetFile(pipe.c_str()), TNC_CANNOT_READ_FILE);
}

TEST_F(Processing, PresetAppliesInPlaceToAPictureBlock) {
    TestPicture a(4, 2), ad(4, 2);
    runDoubling(a, ad);
    ASSERT_EQ(TNCSaveLastProcessing(file("p.prs").c_str(), TNC_OP_IMAGE_CORRECTION), TNC_OK);
    ASSERT_EQ(TNCSetPresetFile(file("p.prs").c_str()), TNC_OK);

    PackedPicture pic(5, 3, {10, 20, 30, 0});
    // One byte differs from the rest at the far end of the top row, so a mistake in row order or
    // padding would show. 100 * 255 / 127 is 200.8, hence 201 below.
    pic.pixel(4, 0)[0] = 100;
    ASSERT_EQ(TNCApplyPresetCorrection(pic.block.get()), TNC_OK);
    EXPECT_EQ(pic.get(0, 2), (Px{20, 40, 60, 0}));
    EXPECT_EQ(pic.get(4, 0)[0], 201);
    // The engine locks the block to reach its bytes. Each lock must be given back, after success
    // here and after a refusal further down.
    EXPECT_EQ(pic.block->lockCount(), 0);

    EXPECT_EQ(TNCApplyPresetCorrection(nullptr), TNC_INVALID_REQUEST);
    PackedPicture wide(3, 2, {10, 20, 30, 40}, 32);
    EXPECT_EQ(TNCApplyPresetCorrection(wide.block.get()), TNC_INVALID_REQUEST);
    EXPECT_EQ(wide.get(0, 0), (Px{10, 20, 30, 40}));
    EXPECT_EQ(wide.block->lockCount(), 0);
    varnell::MemoryBlock empty;
    EXPECT_EQ(TNCApplyPresetCorrection(&empty), TNC_INVALID_REQUEST);

    // A header announcing more rows than the block holds is refused, not overrun.
    PackedPicture small(4, 2, {10, 20, 30, 0});
    // The height field. With 12 bytes a row, 1000 rows would need 12040 bytes, while the block has
    // 64.
    putU32(small.block->data() + 8, 1000);
    EXPECT_EQ(TNCApplyPresetCorrection(small.block.get()), TNC_INVALID_REQUEST);
}

// Headers that do not describe the block are refused; none makes the engine reach past it.
TEST_F(Processing, HostileBlockHeadersAreRefused) {
    TestPicture src(2, 2), unused(2, 2);
    TCorrectionParams p = correction(src, unused);
    ASSERT_EQ(TNCPrepareImageOperation(TNC_OP_IMAGE_CORRECTION, &p), TNC_OK);
    // A fixed seed gives the same 2000 headers in each run, so a failure can be repeated.
    std::mt19937 rng(17);
    for (int i = 0; i < 2000; ++i) {
        auto block = varnell::MemoryBlock::create(rng() % 120);
        // The fields written below end at offset 14, so smaller blocks, down to size 0, are passed
        // on without a header.
        if (block->size() >= 16) {
            uint8_t* b = block->data();
            // Plausible values are mixed with arbitrary ones on purpose. With random numbers alone
            // nearly every header would fail at its first field, and the size arithmetic behind it
            // would hardly be reached. The full 32-bit widths and heights include those that are
            // negative when read as signed.
            putU32(b, rng() % 3 == 0 ? 40 : rng() % 200);
            putU32(b + 4, rng() % 4 == 0 ? rng() : rng() % 12);
            putU32(b + 8, rng() % 4 == 0 ? rng() : rng() % 12);
            b[14] = rng() % 2 ? 24 : static_cast<uint8_t>(rng());
        }
        const int32_t r = TNCApplyPreparedCorrection(TNC_OP_IMAGE_CORRECTION, block.get());
        ASSERT_TRUE(r == TNC_OK || r == TNC_INVALID_REQUEST) << r;
        ASSERT_EQ(block->lockCount(), 0);
    }
}

TEST_F(Processing, PresetOfALayerTransformation) {
    TestPicture src(4, 1);
    src.fill({40, 80, 120, 0});
    runFill(src, {9, 8, 7, 0});
    ASSERT_EQ(TNCSaveLastProcessing(file("t.prs").c_str(), TNC_OP_LAYER_FILL), TNC_OK);
    ASSERT_EQ(TNCSetPresetFile(file("t.prs").c_str()), TNC_OK);
    PackedPicture pic(3, 3, {40, 80, 120, 0});
    // Takes this pixel out of the saved range. It must keep its colour, while the others are
    // painted.
    pic.pixel(1, 1)[0] = 250;
    ASSERT_EQ(TNCApplyPresetCorrection(pic.block.get()), TNC_OK);
    EXPECT_EQ(pic.get(0, 0), (Px{9, 8, 7, 0}));
    EXPECT_EQ(pic.get(1, 1), (Px{250, 80, 120, 0}));
}

TEST_F(Processing, PreparedCorrections) {
    TestPicture src(4, 2), unused(4, 2);
    src.fill({50, 50, 50, 0});
    src.set(0, 0, {127, 127, 127, 0});
    std::vector<TReference> refs{reference(TNC_REF_WHITE, 0, 0, 1, 1)};
    TCorrectionParams p = correction(src, unused, &refs);
    ASSERT_EQ(TNCPrepareImageOperation(TNC_OP_IMAGE_CORRECTION, &p), TNC_OK);
    // Preparing only works out the table; the destination named in the request must stay as it
    // was.
    EXPECT_EQ(unused.get(1, 1), (Px{0, 0, 0, 0})); // nothing written

    PackedPicture pic(3, 2, {10, 20, 30, 0});
    ASSERT_EQ(TNCApplyPreparedCorrection(TNC_OP_IMAGE_CORRECTION, pic.block.get()), TNC_OK);
    EXPECT_EQ(pic.get(2, 1), (Px{20, 40, 60, 0}));
    PackedPicture wide(3, 2, {10, 20, 30, 40}, 32);
    EXPECT_EQ(TNCApplyPreparedCorrection(TNC_OP_IMAGE_CORRECTION, wide.block.get()),
              TNC_INVALID_REQUEST);
    EXPECT_EQ(wide.get(2, 1), (Px{10, 20, 30, 40}));
    // Only the two corrections, 0 and 1, can be prepared. A layer transformation is refused here,
    // as it is further down when preparing and when running on a picture.
    EXPECT_EQ(TNCApplyPreparedCorrection(2, pic.block.get()), TNC_INVALID_REQUEST);

    TestPicture other(2, 2), out(2, 2);
    other.fill({30, 30, 30, 0});
    TRepeatParams r = repeatRequest(other, out);
    ASSERT_EQ(TNCDoPreparedImageOperation(TNC_OP_IMAGE_CORRECTION, &r, nullptr), TNC_OK);
    EXPECT_EQ(out.get(1, 1), (Px{60, 60, 60, 0}));
    EXPECT_EQ(TNCDoPreparedImageOperation(5, &r, nullptr), TNC_INVALID_REQUEST);
    EXPECT_EQ(TNCDoPreparedImageOperation(TNC_OP_IMAGE_CORRECTION, nullptr, nullptr),
              TNC_INVALID_REQUEST);

    // Layer preparation: the ranges of the regions; without regions 1 and the slot stays.
    src.fillRect(2, 0, 4, 2, {40, 80, 120, 0});
    std::vector<TLayerRegion> regions{layerRegion(src, 3, 0, 4, 1, 0)};
    p.LayerRegions = regions.data();
    p.LayerRegionCount = 1;
    ASSERT_EQ(TNCPrepareImageOperation(TNC_OP_LAYER_CORRECTION, &p), TNC_OK);
    p.LayerRegionCount = 0;
    // The refused preparation must not clear the one before it; the correction of the layered
    // picture below still uses that.
    EXPECT_EQ(TNCPrepareImageOperation(TNC_OP_LAYER_CORRECTION, &p), TNC_INVALID_REQUEST);
    PackedPicture layered(2, 1, {40, 80, 120, 0});
    layered.pixel(0, 0)[0] = 10; // not in the layer
    ASSERT_EQ(TNCApplyPreparedCorrection(TNC_OP_LAYER_CORRECTION, layered.block.get()), TNC_OK);
    EXPECT_EQ(layered.get(0, 0), (Px{10, 80, 120, 0}));
    EXPECT_EQ(layered.get(1, 0), (Px{80, 161, 241, 0}));
    EXPECT_EQ(TNCPrepareImageOperation(3, &p), TNC_INVALID_REQUEST);
    EXPECT_EQ(TNCPrepareImageOperation(TNC_OP_IMAGE_CORRECTION, nullptr), TNC_INVALID_REQUEST);
}

// The callback is given nothing but the fraction, so the count has to live outside the test. Each
// part sets it to zero before the call it measures.
int progressCalls = 0;
double lastFraction = 0;
int32_t countProgress(double fraction) {
    ++progressCalls;
    lastFraction = fraction;
    return 1;
}
// Returning 0 asks the engine to stop; countProgress returns 1 to go on.
int32_t cancelAtOnce(double) {
    ++progressCalls;
    return 0;
}

TEST_F(Processing, ProgressOncePerRowAndCancellation) {
    TestPicture src(5, 6), dst(5, 6);
    src.fill({50, 50, 50, 0});
    runDoubling(src, dst); // slot 0: the doubling table
    src.set(0, 0, {50, 50, 50, 0});
    TCorrectionParams p = correction(src, dst); // identity
    progressCalls = 0;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, countProgress), TNC_OK);
    EXPECT_EQ(progressCalls, 6);
    EXPECT_EQ(lastFraction, 1.0);

    // The identity run above succeeded and so replaced the table in the slot. It must double
    // again, or the check after the cancelled run could not tell the two apart.
    runDoubling(src, dst);
    TestPicture out(5, 6);
    out.fill({1, 1, 1, 0});
    src.set(0, 0, {50, 50, 50, 0});
    p = correction(src, out);
    progressCalls = 0;
    EXPECT_EQ(TNCDoImageOperation(TNC_OP_IMAGE_CORRECTION, &p, cancelAtOnce), TNC_CANCELLED);
    // The report comes after a row is finished, so cancelling at the first call leaves row 0
    // written and the rest of the destination as it was.
    EXPECT_EQ(progressCalls, 1);
    EXPECT_EQ(out.get(0, 0), (Px{50, 50, 50, 0})); // the first row was written
    EXPECT_EQ(out.get(0, 1), (Px{1, 1, 1, 0}));

    // The slot still doubles.
    TestPicture again(1, 1), againOut(1, 1);
    again.fill({20, 20, 20, 0});
    TRepeatParams r = repeatRequest(again, againOut);
    ASSERT_EQ(TNCDoRepeatedImageOperation(TNC_OP_IMAGE_CORRECTION, &r, nullptr), TNC_OK);
    // Had the cancelled run stored its identity table, 20 would have stayed 20.
    EXPECT_EQ(againOut.get(0, 0), (Px{40, 40, 40, 0}));
    EXPECT_EQ(TNCDoRepeatedImageOperation(TNC_OP_IMAGE_CORRECTION, &r, cancelAtOnce),
              TNC_CANCELLED);

    // Layer operations and the filter report per row and cancel too.
    std::vector<TLayerRegion> regions{layerRegion(src, 0, 0, 1, 1, 0)};
    TLayerParams l = layerRequest(src, out, regions);
    progressCalls = 0;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_LAYER_FILL, &l, countProgress), TNC_OK);
    EXPECT_EQ(progressCalls, 6);
    l.Parameter.Passes = 2;
    progressCalls = 0;
    ASSERT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &l, countProgress), TNC_OK);
    // Each pass reports its own rows: 2 passes over 6 rows.
    EXPECT_EQ(progressCalls, 12);
    EXPECT_EQ(TNCDoImageOperation(TNC_OP_COLOR_FILTER, &l, cancelAtOnce), TNC_CANCELLED);
    EXPECT_EQ(TNCDoImageOperation(TNC_OP_LAYER_REPLACE, &l, cancelAtOnce), TNC_CANCELLED);
}

TEST_F(Processing, InvalidRequests) {
    EXPECT_EQ(TNCDoImageOperation(0, nullptr, nullptr), TNC_INVALID_REQUEST);
    TestPicture src(2, 2), dst(2, 2);
    TCorrectionParams p = correction(src, dst);
    // The request itself is valid, so only the operation number can be the reason for the refusal.
    EXPECT_EQ(TNCDoImageOperation(7, &p, nullptr), TNC_INVALID_REQUEST);
    EXPECT_EQ(TNCDoImageOperation(-1, &p, nullptr), TNC_INVALID_REQUEST);
    p.BytesPerPixel = 2;
    EXPECT_EQ(TNCDoImageOperation(0, &p, nullptr), TNC_INVALID_REQUEST);
    // The request is built again before each change, so that only one field is wrong at a time.
    p = correction(src, dst);
    p.Source = nullptr;
    EXPECT_EQ(TNCDoImageOperation(0, &p, nullptr), TNC_INVALID_REQUEST);
    p = correction(src, dst);
    p.Destination = nullptr;
    EXPECT_EQ(TNCDoImageOperation(0, &p, nullptr), TNC_INVALID_REQUEST);
    TPointColorParams q{static_cast<int32_t>(sizeof q), 2, 2, 8, 0, 3, nullptr, nullptr, 1, 1, {}};
    EXPECT_EQ(TNCDoImageOperation(TNC_OP_POINT_COLOR, &q, nullptr), TNC_INVALID_REQUEST);
    EXPECT_EQ(TNCDoRepeatedImageOperation(0, nullptr, nullptr), TNC_INVALID_REQUEST);
    TRepeatParams r = repeatRequest(src, dst);
    // The operations that are kept and repeated end at 5, so 6 is refused here, and the question
    // whether it is available is answered with 0, not with an error code.
    EXPECT_EQ(TNCDoRepeatedImageOperation(6, &r, nullptr), TNC_INVALID_REQUEST);
    EXPECT_EQ(TNCIsRepeatedOperationAvailable(6), 0);
    EXPECT_EQ(TNCIsRepeatedOperationAvailable(-1), 0);
}

} // namespace
