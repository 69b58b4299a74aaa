#include "app/desktop/editor/BotMeasure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(BotMeasureTest, ReadsResultLinesAndNothingElse) {
    struct Case {
        const char* line;
        bool ok;
        bool won;
        int stars;
        int score;
    };
    const Case cases[] = {
        {R"({"level": 3, "seed": 1, "skill": "average", "won": true, "goal_met": true, "score": 23400, "stars": 2})",
         true, true, 2, 23400},
        {R"({"level": 3, "won": false, "goal_met": false, "score": 900, "stars": 0})", true, false, 0, 900},
        {R"({"level": 3, "won": true, "stars": 9, "score": 5})", true, true, 3, 5},  // stars kept to 0-3
        {"desktop host: rewarded videos prepared", false, false, 0, 0},
        {R"({"level": 3})", false, false, 0, 0},
        {"", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        BotMeasure::Run run;
        EXPECT_EQ(BotMeasure::parseResult(c.line, run), c.ok);
        if (c.ok) {
            EXPECT_EQ(run.won, c.won);
            EXPECT_EQ(run.stars, c.stars);
            EXPECT_EQ(run.score, c.score);
        }
    }
}

// The validator's rule: one star below the lowest goal-met score, two at the average bot's median
// win, three at the strong bot's 80th percentile win; hundreds, kept apart.
TEST(BotMeasureTest, SuggestsStarsAsTheValidatorDoes) {
    std::vector<BotMeasure::Run> runs;
    auto add = [&](const char* skill, bool won, int score) {
        BotMeasure::Run run;
        run.skill = skill;
        run.ok = true;
        run.won = won;
        run.goalMet = won;
        run.stars = won ? 1 : 0;
        run.score = score;
        runs.push_back(run);
    };
    add("beginner", true, 10050);
    add("beginner", false, 3000);
    for (int score : {20000, 21000, 22000, 23000})
        add("average", true, score);
    for (int score : {30000, 31000, 32000, 33000, 34000})
        add("strong", true, score);
    const auto summary = BotMeasure::summarise(runs);
    EXPECT_DOUBLE_EQ(summary.at("beginner").winRate(), 50.0);
    EXPECT_EQ(summary.at("strong").starsOnWins[1], 5);
    std::array<int, 3> stars{};
    ASSERT_TRUE(BotMeasure::suggestStars(summary, stars));
    EXPECT_EQ(stars[0], 9000);   // 0.9 x 10050, rounded down
    EXPECT_EQ(stars[1], 22000);  // the median of four wins is the third
    EXPECT_EQ(stars[2], 34000);  // int(0.8 x 5) = 4: the fifth
    // Nobody met the goal: nothing to suggest.
    EXPECT_FALSE(BotMeasure::suggestStars(BotMeasure::summarise({}), stars));
}

#ifdef BUBBLE_PROGRAM
// Real runs of the program in the background, one seed at each skill.
TEST(BotMeasureTest, PlaysALevelInTheBackground) {
    BotMeasure measure;
    measure.start(BUBBLE_PROGRAM, 1, 1, "", 3);
    EXPECT_EQ(measure.total(), 3);
    for (int i = 0; i < 1200 && measure.isRunning(); ++i) {
        measure.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(measure.isRunning());
    ASSERT_EQ(measure.done(), 3);
    for (const BotMeasure::Run& run : measure.runs())
        EXPECT_TRUE(run.ok) << run.skill;
}
#endif
