/*
 * Checks which regions a new one displaces in the reference region list, where it is placed, and
 * which region is active afterwards. Insertion cases are strings of kind letters: kindOf turns a
 * letter into a kind for Insert, and kinds turns the resulting list back into letters for
 * comparison. Both depend on the letter order in kLetters. The other tests follow the active
 * region through selection and deletion and check the engine type of each kind.
 */
#include "app/core/marks/ref_region_list.h"

#include <gtest/gtest.h>

#include <string>

using namespace varnell;

namespace {

// A letter's position is its TRefKind value, so this string must change together with the enum, or
// the cases below test other kinds than they show.
const std::string kLetters = "BWGCLDN"; // by kind number

// The letter must occur in kLetters: the result of find is cast without a check.
TRefKind kindOf(char letter) {
    return static_cast<TRefKind>(kLetters.find(letter));
}

std::string kinds(const TRefRegionList& list) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i)
        s += kLetters[static_cast<size_t>(list.Items(i)->Kind)];
    return s;
}

} // namespace

TEST(RefRegionList, InsertionRules) {
    struct Case {
        // Traced for "BWGN": W goes in front of B and G in front of W, giving GWB; N then removes
        // all three, reported in list order. C goes to the end instead, so "BLC" gives LBC.
        // Several C can stand together, but a G removes them all, as in "CCG".
        const char* inserted; // in order, the last one is the region under test
        const char* expected; // list order afterwards
        const char* removedByLast;
    } cases[] = {
        {"WL", "L", "W"},     {"LW", "W", "L"}, {"BD", "D", "B"},     {"DB", "B", "D"},
        {"CCG", "G", "CC"},   {"GC", "C", "G"}, {"BWGN", "N", "GWB"}, {"NB", "B", "N"},
        {"NC", "C", "N"},     {"CB", "BC", ""}, {"BW", "WB", ""},     {"CC", "CC", ""},
        {"WGB", "BGW", ""},   {"GG", "G", "G"}, {"BLC", "LBC", ""},   {"WLW", "W", "L"},
        {"CBCG", "GB", "CC"}, {"N", "N", ""},   {"NN", "N", "N"},     {"DW", "WD", ""},
    };
    for (const Case& c : cases) {
        TRefRegionList list;
        const std::string order = c.inserted;
        std::vector<TRefRegion> removed;
        // The result is overwritten at each step, so just the last insertion is judged: in "WLW"
        // the W removed by L is forgotten and "L" remains. The left edge carries the insertion
        // index, to identify the region later.
        for (size_t i = 0; i < order.size(); ++i)
            removed = list.Insert({int32_t(i), 0, int32_t(i) + 5, 5}, kindOf(order[i]), 0x123);
        EXPECT_EQ(kinds(list), c.expected) << c.inserted;
        std::string removedKinds;
        for (const TRefRegion& r : removed)
            removedKinds += kLetters[static_cast<size_t>(r.Kind)];
        EXPECT_EQ(removedKinds, c.removedByLast) << c.inserted;
        // The region just made is the one active region.
        ASSERT_NE(list.ActiveRegion(), nullptr) << c.inserted;
        EXPECT_EQ(list.ActiveRegion()->Rect.Left, int32_t(order.size() - 1)) << c.inserted;
        int active = 0;
        for (int i = 0; i < list.Count(); ++i)
            active += list.Items(i)->Active;
        EXPECT_EQ(active, 1) << c.inserted;
    }
}

TEST(RefRegionList, ActiveRegionFollowsDeletionAndSelection) {
    TRefRegionList list;
    list.Insert({0, 0, 1, 1}, TRefKind::Color, 0xFF);
    list.Insert({1, 0, 2, 1}, TRefKind::Color, 0xFF00);
    list.Insert({2, 0, 3, 1}, TRefKind::Color);
    EXPECT_EQ(list.Items(0)->RegionColor, 0xFFu);
    // These pointers are compared by identity and used before the first deletion below.
    TRefRegion* first = list.Items(0);
    TRefRegion* last = list.Items(2);
    EXPECT_EQ(list.SetActive(last), nullptr); // already active
    // SetActive returns the region that lost the active state, or null if nothing changed, so a
    // caller knows what else to redraw.
    EXPECT_EQ(list.SetActive(first), last);
    EXPECT_EQ(list.ClearActive(), first);
    EXPECT_EQ(list.ActiveRegion(), nullptr);
    EXPECT_FALSE(list.DeleteActiveRegion());

    // Starting from the middle one of three regions takes DeleteActiveRegion through its cases in
    // turn: one with a predecessor, the first one, and the last one left.
    list.SetActive(list.Items(1));
    TRefRegion removed;
    ASSERT_TRUE(list.DeleteActiveRegion(&removed));
    EXPECT_EQ(removed.Rect.Left, 1);
    EXPECT_EQ(list.ActiveRegion(), list.Items(0)); // the one before it
    ASSERT_TRUE(list.DeleteActiveRegion());
    EXPECT_EQ(list.ActiveRegion(), list.Items(0)); // it was first: the new first one
    ASSERT_TRUE(list.DeleteActiveRegion());
    EXPECT_TRUE(list.IsEmpty());
}

TEST(RefRegionList, EngineTypes) {
    // Indexed by kind number. Several kinds share an engine type (0, 5 and 6 give 1; 1 and 4 give
    // 0), so a kind cannot be recovered from it.
    const int32_t expected[] = {1, 0, 2, 3, 0, 1, 1};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(TRefRegionList::EngineType(static_cast<TRefKind>(k)), expected[k]) << k;
}
