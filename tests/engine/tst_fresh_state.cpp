// What a freshly loaded engine answers before any operation: nothing to repeat, save or apply.
// One test only, so that it always sees the state of a fresh load.
#include "engine_test_support.h"
#include "platform/core/memory_block.h"

#include <gtest/gtest.h>

using namespace enginetest;

TEST(FreshEngine, SlotsPreparedCorrectionsAndPresetAreEmpty) {
    TestPicture src(2, 2), dst(2, 2);
    TRepeatParams r = repeatRequest(src, dst);
    for (int32_t op = 0; op < 6; ++op) {
        EXPECT_EQ(TNCIsRepeatedOperationAvailable(op), 0) << op;
        EXPECT_EQ(TNCDoRepeatedImageOperation(op, &r, nullptr), TNC_NOTHING_TO_REPEAT) << op;
        EXPECT_EQ(TNCSaveLastProcessing("unused.prs", op), TNC_NOTHING_TO_REPEAT) << op;
    }
    EXPECT_EQ(TNCDoPreparedImageOperation(0, &r, nullptr), TNC_NOTHING_TO_REPEAT);
    EXPECT_EQ(TNCDoPreparedImageOperation(1, &r, nullptr), TNC_NOTHING_TO_REPEAT);
    auto block = varnell::MemoryBlock::create(40 + 8);
    EXPECT_EQ(TNCApplyPresetCorrection(block.get()), TNC_NO_PRESET);
    EXPECT_EQ(TNCApplyPreparedCorrection(0, block.get()), TNC_INVALID_REQUEST); // bad header
}
