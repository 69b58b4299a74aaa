#include <gtest/gtest.h>

#include <vector>

#include "hud/ComboEffects.h"

namespace {

TEST(HudRulesTest, ComboLabelChoiceIsBoundedAndSkipsCountsBelowTheFirst) {
    const std::vector<int> nums = {2, 4, 6};
    // 3 lies between 2 and 4 and takes index 1, while 9 is past the end and stays on index 2.
    const struct {
        int combo;
        int index;
    } kCases[] = {{0, -1}, {1, -1}, {2, 0}, {3, 1}, {4, 1}, {6, 2}, {9, 2}};
    for (const auto& c : kCases)
        EXPECT_EQ(ComboEffects::chooseLabel(nums, c.combo), c.index) << c.combo;
    // No labels at all: nothing to pick, not an entry before the list.
    EXPECT_EQ(ComboEffects::chooseLabel({}, 9), -1);
}

}  // namespace
