// Sizes of the memory budget as --memory-budget reads and messages write them, the memory
// available as /proc/meminfo tells it, and what a picture takes decoded and while its steps
// run.

#include "app/batch/memory_budget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace varnell::batch;

namespace {

// The size tables multiply by kK once per unit step, so 300 * kK * kK is 300M. It is 64 bits wide
// because sizes such as 2G are already past the range of an int.
constexpr uint64_t kK = 1024;

struct SizeCase {
    const char* text;
    // Empty when the text must be refused. Zero is refused too, so a parsed size is at least one
    // byte.
    std::optional<uint64_t> bytes;
};

class ByteSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ByteSizeTest, ReadsWholeNumbersWithAUnit) {
    EXPECT_EQ(parseByteSize(GetParam().text), GetParam().bytes) << GetParam().text;
}

// The last case is 2^34 times 2^30, which is 2^64, one more than a uint64_t holds. A product left
// to wrap would come out as 0, so the parser has to notice the overflow.
INSTANTIATE_TEST_SUITE_P(
    Batch, ByteSizeTest,
    testing::Values(SizeCase{"4096", 4096}, SizeCase{"64K", 64 * kK}, SizeCase{"64k", 64 * kK},
                    SizeCase{"300M", 300 * kK* kK}, SizeCase{"2G", 2 * kK* kK* kK},
                    SizeCase{"0", std::nullopt}, SizeCase{"0M", std::nullopt},
                    SizeCase{"", std::nullopt}, SizeCase{"M", std::nullopt},
                    SizeCase{"-1M", std::nullopt}, SizeCase{"1.5G", std::nullopt},
                    SizeCase{"2T", std::nullopt}, SizeCase{"1 G", std::nullopt},
                    SizeCase{"17179869184G", std::nullopt}));

// 1500K is 1.46M and is written as 2M, while 1000 bytes do not fill 1K and stay a plain number.
// Rounding down would print a size that, typed back as a budget, is too small for the picture it
// was printed for.
TEST(ByteSizeText, UsesTheLargestWholeUnitRoundedUp) {
    EXPECT_EQ(byteSizeText(1000), "1000");
    EXPECT_EQ(byteSizeText(64 * kK), "64K");
    EXPECT_EQ(byteSizeText(1500 * kK), "2M");
    EXPECT_EQ(byteSizeText(805257256), "768M");
    EXPECT_EQ(byteSizeText(3 * kK * kK * kK), "3G");
    // What is written reads back as at least the size.
    for (const uint64_t bytes : {uint64_t{1}, uint64_t{1025}, uint64_t{805257256}})
        EXPECT_GE(parseByteSize(byteSizeText(bytes)).value_or(0), bytes);
}

// A missing line and a line without a number both give no value rather than zero. The last check
// reads the machine the test runs on, so it needs a system that tells its available memory.
TEST(MemAvailable, IsReadFromItsLineInKilobytes) {
    EXPECT_EQ(memAvailableOf("MemTotal:       16000000 kB\nMemFree:         1000 kB\n"
                             "MemAvailable:    8000000 kB\nBuffers:  12 kB\n"),
              8000000 * kK);
    EXPECT_EQ(memAvailableOf("MemTotal:       16000000 kB\n"), std::nullopt);
    EXPECT_EQ(memAvailableOf("MemAvailable:    lots kB\n"), std::nullopt);
    EXPECT_GT(defaultMemoryBudget().value_or(0), 0u);
}

// In the first case a row is 16384 x 3 = 49152 bytes, already a multiple of 4, so nothing is
// padded and the sum is 805257256. A picture without width takes 0 bytes, not even the 40 of the
// header.
TEST(DecodedPictureBytes, AreTheKitsPaddedRowsAndHeader) {
    EXPECT_EQ(decodedPictureBytes(16384, 16383), 40 + 16384ull * 3 * 16383);
    // Rows of 3 x 5 = 15 bytes are padded to 16.
    EXPECT_EQ(decodedPictureBytes(5, 2), 40u + 16 * 2);
    EXPECT_EQ(decodedPictureBytes(0, 10), 0u);
}

struct PeakCase {
    const char* name;
    std::vector<std::string> steps; // as written on the command line
    uint64_t peak;
};

class PicturePeakTest : public testing::TestWithParam<PeakCase> {};

// The steps go through the real parser, which refuses a command line without pictures, hence the
// added a.bmp. The peak is the largest need of a single moment, not the sum over all steps.
TEST_P(PicturePeakTest, HoldsTheOldAndTheNewPictureOfATransform) {
    std::vector<std::string> arguments = GetParam().steps;
    arguments.push_back("a.bmp");
    const ParseResult parsed = parseArguments(arguments, 1);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(picturePeakBytes(100, 50, parsed.options.steps), GetParam().peak);
}

const uint64_t kWide = decodedPictureBytes(100, 50);

// In crop_then_resize the crop leaves 100 x 25, or 7540 bytes, and the resize holds that beside
// 45040 new ones, 52580 together. The crop itself holds at most 15040 + 7540 = 22580, so the later
// step decides. Steps that work in place add nothing to the picture's own size.
INSTANTIATE_TEST_SUITE_P(
    Batch, PicturePeakTest,
    testing::Values(
        PeakCase{"none", {}, kWide},
        PeakCase{"in_place", {"--gray", "--invert", "-p", "x.prs"}, kWide},
        PeakCase{"rotate_half", {"--rotate", "180"}, 2 * kWide},
        // A quarter turn makes a 50 x 100 picture, of rows padded from 150 to 152 bytes.
        PeakCase{"rotate_quarter", {"--rotate", "90"}, kWide + decodedPictureBytes(50, 100)},
        PeakCase{"flip", {"--flip", "h"}, 2 * kWide},
        PeakCase{"resize_up", {"--resize", "200x100"}, kWide + decodedPictureBytes(200, 100)},
        PeakCase{"crop_then_resize",
                 {"--crop", "0,0,100,25", "--resize", "100x150"},
                 decodedPictureBytes(100, 25) + decodedPictureBytes(100, 150)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
