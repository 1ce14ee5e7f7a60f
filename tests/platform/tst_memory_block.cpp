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
