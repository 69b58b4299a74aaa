#include "hud/PropSlots.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Touch = PropSlots::Touch;

// A run of touches from a stock of 2 bombs, 1 fireball and no rainbow: what each touch comes to
// and the three counts after it.
TEST(PropSlotsTest, TouchesSelectRefundAndAskToBuy) {
    PropSlots slots;
    slots.setProps(4, 5, 6);
    slots.setCount(1, 2);
    slots.setCount(2, 1);
    slots.setCount(3, 0);
    const struct {
        int slot;
        Touch touch;
        std::vector<int> counts;
        int selected;  // 0: none
    } kSteps[] = {
        {1, Touch::Select, {1, 1, 0}, 1},    // the bomb goes onto the ready bubble
        {1, Touch::Reselect, {1, 1, 0}, 1},  // touching it again changes nothing
        {2, Touch::Select, {2, 0, 0}, 2},    // the bomb comes back, the fireball is spent
        {3, Touch::Buy, {2, 0, 0}, 2},       // no rainbow: the purchase opens, the fireball stays
        {2, Touch::Reselect, {2, 0, 0}, 2},  // a chosen slot at 0 is still chosen, not bought
    };
    for (const auto& step : kSteps) {
        EXPECT_EQ(slots.touch(step.slot), step.touch) << step.slot;
        EXPECT_EQ((std::vector<int>{slots.getCount(1), slots.getCount(2), slots.getCount(3)}), step.counts);
        for (int slot = 1; slot <= PropSlots::kSlots; ++slot)
            EXPECT_EQ(slots.isSelected(slot), slot == step.selected) << step.slot << " " << slot;
    }
    EXPECT_EQ(slots.getProp(3), 6);
}

TEST(PropSlotsTest, TheShotClearsTheChoiceAndThePropStaysSpent) {
    PropSlots slots;
    slots.setCount(1, 1);
    ASSERT_EQ(slots.touch(1), Touch::Select);
    slots.clearSelection();
    EXPECT_FALSE(slots.isSelected(1));
    EXPECT_EQ(slots.getCount(1), 0);
    EXPECT_EQ(slots.touch(1), Touch::Buy);
}

TEST(PropSlotsTest, NegativeStockCountsAsNoneAndStrangeSlotsAreEmpty) {
    PropSlots slots;
    slots.setCount(2, -3);
    EXPECT_EQ(slots.getCount(2), 0);
    EXPECT_EQ(slots.touch(2), Touch::Buy);
    slots.setCount(0, 5);
    slots.setCount(4, 5);
    for (int slot : {0, 4, -1}) {
        EXPECT_EQ(slots.getCount(slot), 0);
        EXPECT_EQ(slots.getProp(slot), 0);
        EXPECT_FALSE(slots.isSelected(slot));
    }
}

}  // namespace
