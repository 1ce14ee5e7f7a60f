// Sizes of the memory budget as --memory-budget reads and messages write them, the memory
// available as /proc/meminfo tells it, and the decoded size of a picture.

#include "app/batch/memory_budget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace varnell::batch;

namespace {

constexpr uint64_t kK = 1024;

struct SizeCase {
    const char* text;
    std::optional<uint64_t> bytes;
};

class ByteSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(ByteSizeTest, ReadsWholeNumbersWithAUnit) {
    EXPECT_EQ(parseByteSize(GetParam().text), GetParam().bytes) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Batch, ByteSizeTest,
    testing::Values(SizeCase{"4096", 4096}, SizeCase{"64K", 64 * kK}, SizeCase{"64k", 64 * kK},
                    SizeCase{"300M", 300 * kK* kK}, SizeCase{"2G", 2 * kK* kK* kK},
                    SizeCase{"0", std::nullopt}, SizeCase{"0M", std::nullopt},
                    SizeCase{"", std::nullopt}, SizeCase{"M", std::nullopt},
                    SizeCase{"-1M", std::nullopt}, SizeCase{"1.5G", std::nullopt},
                    SizeCase{"2T", std::nullopt}, SizeCase{"1 G", std::nullopt},
                    SizeCase{"17179869184G", std::nullopt}));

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

TEST(MemAvailable, IsReadFromItsLineInKilobytes) {
    EXPECT_EQ(memAvailableOf("MemTotal:       16000000 kB\nMemFree:         1000 kB\n"
                             "MemAvailable:    8000000 kB\nBuffers:  12 kB\n"),
              8000000 * kK);
    EXPECT_EQ(memAvailableOf("MemTotal:       16000000 kB\n"), std::nullopt);
    EXPECT_EQ(memAvailableOf("MemAvailable:    lots kB\n"), std::nullopt);
    EXPECT_GT(defaultMemoryBudget().value_or(0), 0u);
}

TEST(DecodedPictureBytes, AreTheKitsPaddedRowsAndHeader) {
    EXPECT_EQ(decodedPictureBytes(16384, 16383), 40 + 16384ull * 3 * 16383);
    // Rows of 3 x 5 = 15 bytes are padded to 16.
    EXPECT_EQ(decodedPictureBytes(5, 2), 40u + 16 * 2);
    EXPECT_EQ(decodedPictureBytes(0, 10), 0u);
}

} // namespace
