#include "platform/core/memory_block.h"

#include <gtest/gtest.h>

using varnell::MemoryBlock;

TEST(MemoryBlock, CreateResizeAndLock) {
    auto block = MemoryBlock::create(8);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 8u);
    uint8_t* p = block->lock();
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p[i], 0);
    p[7] = 42;
    block->unlock();
    EXPECT_EQ(block->lockCount(), 0);

    ASSERT_TRUE(block->resize(12));
    EXPECT_EQ(block->data()[7], 42);
    EXPECT_EQ(block->data()[11], 0);
    auto copy = block->clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->data()[7], 42);

    ASSERT_TRUE(block->resize(0));
    EXPECT_EQ(block->lock(), nullptr); // an empty block cannot be locked
}

TEST(MemoryBlock, ImpossibleSizeFailsWithoutThrowing) {
    EXPECT_EQ(MemoryBlock::create(SIZE_MAX / 2), nullptr);
    auto block = MemoryBlock::create(4);
    block->data()[0] = 9;
    EXPECT_FALSE(block->resize(SIZE_MAX / 2));
    EXPECT_EQ(block->size(), 4u);
    EXPECT_EQ(block->data()[0], 9);
}

// A large block being written while its pages are faulted in ahead: every byte the writer put
// there stays, the rest reads zero, and the block can go or change size mid-way.
TEST(MemoryBlock, PopulatingAheadKeepsWhatTheWriterWrote) {
    const size_t size = size_t(40) << 20; // mapped on its own
    for (const bool writeFromTheBack : {false, true}) {
        auto block = MemoryBlock::create(size);
        ASSERT_TRUE(block);
        block->populateAhead();
        uint8_t* p = block->data();
        // Every 1000th byte, racing the helpers from either end.
        for (size_t i = 0; i < size; i += 1000) {
            const size_t at = writeFromTheBack ? size - 1 - i : i;
            p[at] = uint8_t(at % 251 + 1);
        }
        for (size_t i = 0; i < size; i += 1000) {
            const size_t at = writeFromTheBack ? size - 1 - i : i;
            ASSERT_EQ(p[at], uint8_t(at % 251 + 1)) << at;
            if (at + 1 < size) {
                ASSERT_EQ(p[at + 1], 0) << at + 1;
            }
        }
    }

    auto resized = MemoryBlock::create(size);
    resized->populateAhead();
    resized->data()[5] = 7;
    ASSERT_TRUE(resized->resize(size * 2)); // the helpers stop before the old bytes go
    EXPECT_EQ(resized->data()[5], 7);
    resized->populateAhead();
    resized.reset(); // and before the block goes
}
