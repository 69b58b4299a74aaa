/*
 * Tests the HUD's selection rules as plain functions on small lists and numbers, without a scene.
 * Each rule scans thresholds in list order or maps a score to a percentage, and the cases sit on
 * and around the thresholds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hud/ComboEffects.h"
#include "hud/PlayerAbilityLayer.h"

namespace {

TEST(HudRulesTest, ScoreStyleIsTheFirstThresholdAtLeastThePointsElseTheLast) {
    std::vector<SCOREPARAM> styles(3);
    styles[0].socre = 10;
    styles[1].socre = 50;
    styles[2].socre = 100;
    // 30 skips the threshold 10 and takes 50; 50 itself still takes 50. 500 is above them all and
    // falls back to the last style.
    const struct {
        int points;
        int style;
    } kCases[] = {{5, 0}, {10, 0}, {30, 1}, {50, 1}, {100, 2}, {500, 2}};
    for (const auto& c : kCases)
        EXPECT_EQ(PlayerAbilityLayer::chooseScoreStyle(styles, c.points), &styles[c.style]) << c.points;
    EXPECT_EQ(PlayerAbilityLayer::chooseScoreStyle({}, 30), nullptr);
}

TEST(HudRulesTest, ProgressBarRunsAThirdPerStar) {
    // Inside a third the value grows linearly and is cut to an integer: 150 is 33 plus half of 33,
    // or 49.5, shown as 49. The third star fills the bar to 100, and both ends are clamped.
    const struct {
        int score;
        int percent;
    } kCases[] = {{-5, 0},   {0, 0},    {50, 16},   {100, 33}, {150, 49},
                  {200, 66}, {250, 82}, {300, 100}, {900, 100}};
    for (const auto& c : kCases)
        EXPECT_EQ(PlayerAbilityLayer::progressPercent(c.score, 100, 200, 300), c.percent) << c.score;
}

TEST(HudRulesTest, ShotCounterTintIsTheFirstRecordAboveTheShotsLeft) {
    std::vector<LAVEBUBBLECOLOR> tints(2);
    tints[0].num = 5;
    tints[1].num = 10;
    EXPECT_EQ(PlayerAbilityLayer::chooseShotTint(tints, 7), &tints[1]);
    EXPECT_EQ(PlayerAbilityLayer::chooseShotTint(tints, 3), &tints[0]);
    // Unlike the score style there is no fallback: with 12 left no record is above the count, so
    // the result is null.
    EXPECT_EQ(PlayerAbilityLayer::chooseShotTint(tints, 12), nullptr);
    EXPECT_EQ(PlayerAbilityLayer::chooseShotTint({}, 3), nullptr);
}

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
