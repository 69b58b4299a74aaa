#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/desktop/bot/BotBoard.h"
#include "app/desktop/bot/BotEyes.h"
#include "app/desktop/bot/BotPlanner.h"
#include "app/desktop/bot/BotPlayer.h"
#include "board/GridGeometry.h"
#include "board/ReadyBubbles.h"
#include "board/Shoot.h"
#include "core/LevelRunReport.h"
#include "data/GlobalData.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Director.h"
#include "tests/hud/HudSceneTestSupport.h"

namespace {

constexpr float kHeight = 1280;

BotView::Bubble bubbleAt(int row, int col, const std::string& kind) {
    float x = 0, y = 0;
    grid::cellCentre(row, col, kHeight, 0, &x, &y);
    BotView::Bubble bubble;
    bubble.position = engine::Vec2(x, y);
    bubble.kind = kind;
    return bubble;
}

// Row 0: two red on the left, then yellow and green by turns; red at the launcher, blue next.
BotView sampleView() {
    BotView view;
    view.windowHeight = kHeight;
    view.launch = engine::Vec2(365, 250);
    view.currentKind = "red";
    view.nextKind = "blue";
    view.shotsLeft = 10;
    for (int col = 0; col < 11; ++col)
        view.bubbles.push_back(bubbleAt(0, col, col < 2 ? "red" : col % 2 ? "green" : "yellow"));
    return view;
}

BotSkill skillNamed(const char* name) {
    BotSkill skill;
    EXPECT_TRUE(BotSkill::byName(name, skill)) << name;
    return skill;
}

TEST(BotPlannerTest, FindsTheCellsThePathLeadsTo) {
    const BotView view = sampleView();
    const BotBoard board(view);
    // Straight up from x 365 the shot meets row 0 at column 5 and takes the nearer cell of row 1
    // below it; steep to the left it bounces once off the left wall.
    EXPECT_EQ(BotPlanner::landingCell(view, board, 90), RowCol(1, 5));
    const RowCol bounced = BotPlanner::landingCell(view, board, 110);
    EXPECT_EQ(bounced.row, 1);
    EXPECT_LT(bounced.col, 4);
    // Cells are worked out from where bubbles are drawn, also off their cell centres a little.
    EXPECT_EQ(board.cellAt(bubbleAt(0, 3, "red").position + engine::Vec2(6, -5)), RowCol(0, 3));
}

TEST(BotPlannerTest, ScoresAGroupAndWhatFallsAboveALoneShot) {
    BotView view = sampleView();
    view.bubbles.push_back(bubbleAt(1, 1, "blue"));  // hangs from (0, 1) and (0, 2)
    const BotBoard board(view);
    // Red at (1, 0) completes the three reds at the top left.
    const double group = BotPlanner::scoreLanding(view, board, "red", 1, RowCol(1, 0));
    const double lone = BotPlanner::scoreLanding(view, board, "red", 1, RowCol(1, 5));
    EXPECT_GT(group, lone);
    EXPECT_EQ(board.groupFrom(RowCol(1, 0), "red").size(), 3u);
    EXPECT_TRUE(board.fallingWithout({RowCol(0, 0), RowCol(0, 1), RowCol(1, 0)}).empty())
        << "the blue still hangs from the yellow at (0, 2)";
    EXPECT_EQ(board.fallingWithout({RowCol(0, 1), RowCol(0, 2)}).size(), 1u);
    // A taken cell is never worth aiming at.
    EXPECT_LT(BotPlanner::scoreLanding(view, board, "red", 1, RowCol(0, 5)), lone);
}

TEST(BotPlannerTest, AStrongBotAimsAtTheGroupAndSwapsForTheBetterBubble) {
    BotView view = sampleView();
    BotPlanner strong(skillNamed("strong"), 1);
    const BotPlanner::Shot shot = strong.choose(view, true);
    EXPECT_FALSE(shot.swapFirst);
    // (1, 0) and (1, 1) both touch the two reds.
    EXPECT_EQ(shot.cell.row, 1);
    EXPECT_LE(shot.cell.col, 1);
    // With a yellow at the launcher and the red next, the strong bot swaps; a beginner does not.
    view.currentKind = "yellow";
    view.nextKind = "red";
    EXPECT_TRUE(BotPlanner(skillNamed("strong"), 1).choose(view, true).swapFirst);
    EXPECT_FALSE(BotPlanner(skillNamed("strong"), 1).choose(view, false).swapFirst);
    EXPECT_FALSE(BotPlanner(skillNamed("beginner"), 1).choose(view, true).swapFirst);
}

TEST(BotPlannerTest, ABombFromStockWhenNothingWouldPop) {
    BotView view = sampleView();
    view.currentKind = "blue";  // no blue anywhere, and none next
    view.nextKind = "blue";
    view.bubbles.push_back(bubbleAt(1, 4, "green"));
    view.bubbles.push_back(bubbleAt(2, 4, "yellow"));  // hangs from the green only
    EXPECT_EQ(BotPlanner(skillNamed("strong"), 1).choose(view, true).propSlot, 0) << "none in stock";
    view.bombs = 2;
    const BotPlanner::Shot shot = BotPlanner(skillNamed("strong"), 1).choose(view, true);
    EXPECT_EQ(shot.propSlot, 1);
    EXPECT_EQ(BotPlanner(skillNamed("beginner"), 1).choose(view, true).propSlot, 0);
    // With the bomb on the bubble the bot aims it, and takes no second one.
    view.currentProp = BotView::Prop::Bomb;
    view.currentIsProp = true;
    EXPECT_EQ(BotPlanner(skillNamed("strong"), 1).choose(view, true).propSlot, 0);
}

TEST(BotPlannerTest, TheBotsStrayLeavesTheGamesRandomSourceAlone) {
    srand48(77);
    const long expected = lrand48();
    srand48(77);
    BotPlanner beginner(skillNamed("beginner"), 5);
    for (int i = 0; i < 20; ++i)
        beginner.choose(sampleView(), true);
    EXPECT_EQ(lrand48(), expected);
    // The same seed strays the same way; another seed differently.
    BotPlanner a(skillNamed("beginner"), 9), b(skillNamed("beginner"), 9), c(skillNamed("beginner"), 10);
    const float angleA = a.choose(sampleView(), true).angleDegrees;
    EXPECT_EQ(angleA, b.choose(sampleView(), true).angleDegrees);
    EXPECT_NE(angleA, c.choose(sampleView(), true).angleDegrees);
    BotSkill unknown;
    EXPECT_FALSE(BotSkill::byName("expert", unknown));
}

class BotLevelTest : public hudscene::HudSceneTest {
protected:
    void SetUp() override {
        HudSceneTest::SetUp();
        useSearchPaths({BUBBLE_TEST_DIR "/bot/fixtures/", BUBBLE_TEST_DIR "/hud/fixtures/",
                        BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
        recordHostMethod(OpJni::kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I", 0);
        GlobalData::sharedGlobalData();
        store()->setIntegerForKey("HAVE_RATE_LEVEL", 1000);
        store()->setBoolForKey("HAVE_RATE", true);
    }
};

// The eyes write down what is drawn: a hidden bubble is not seen, nor a next bubble before it
// shows, and every bubble sits where its sprite is.
TEST_F(BotLevelTest, TheEyesSeeOnlyWhatIsDrawn) {
    srand48(3);
    openLevel(211);
    ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }, 900));
    BotView view = BotEyes::look(*board_, *hud());
    ASSERT_EQ(view.bubbles.size(), 42u);
    EXPECT_EQ(view.currentKind, ready()->getCurrentBubble()->getBubbleData().key);
    EXPECT_EQ(view.nextKind, ready()->getSecondBubble()->getBubbleData().key);
    const BotBoard seen(view);
    EXPECT_EQ(seen.at(RowCol(3, 9))->kind, board_->getBubble(3, 9)->getBubbleData().key);
    EXPECT_EQ(seen.lowestRow(), 3);

    board_->getBubble(0, 0)->getSprite()->setVisible(false);
    ready()->getSecondBubble()->getSprite()->setVisible(false);
    view = BotEyes::look(*board_, *hud());
    EXPECT_EQ(view.bubbles.size(), 41u);
    EXPECT_EQ(view.nextKind, "");
}

TEST_F(BotLevelTest, TheStrongBotWinsAnEasyLevelThroughTouchesOnly) {
    srand48(11);
    openLevel(211);
    BotPlayer* bot = BotPlayer::start(skillNamed("strong"), 11, nullptr);
    ASSERT_TRUE(stepUntil([bot] { return bot->isDone(); }, 20000));
    // The game's own result line, taken as the result showed.
    const LevelRunResult& result = bot->result();
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.won);
    EXPECT_GE(result.stars, 1);
    EXPECT_EQ(result.level, 211);
    EXPECT_GT(result.shotsUsed, 0);
    EXPECT_LT(result.shotsUsed, 30);
    EXPECT_EQ(result.hash, LevelRunReport::of(*hud()).hash);
}

#ifdef BUBBLE_DESKTOP_PROGRAM
std::string runProgram(const std::string& arguments) {
    const std::string command =
        "SDL_AUDIODRIVER=dummy '" BUBBLE_DESKTOP_PROGRAM "' " + arguments + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return out;
}

// Two processes with the same level, seed and skill print the same line, with every key.
TEST(BotProgramTest, TheSameSeedPrintsTheSameLineTwice) {
    const std::string first = runProgram("--headless --level 2 --seed 4 --bot average");
    EXPECT_EQ(first, runProgram("--headless --level 2 --seed 4 --bot average"));
    for (const char* key :
         {"\"level\": 2,", "\"seed\": 4,", "\"skill\": \"average\"", "\"won\": ", "\"score\": ",
          "\"stars\": ", "\"shots_used\": ", "\"shots_left\": ", "\"frames\": ", "\"hash\": \""})
        EXPECT_NE(first.find(key), std::string::npos) << key << " in " << first;
    EXPECT_EQ(first.find('\n'), first.size() - 1) << "one line";
    // The frame cap ends a run that has not ended, and says so.
    const std::string capped = runProgram("--headless --level 2 --seed 4 --bot average --frames 200");
    EXPECT_NE(capped.find("\"ended\": false"), std::string::npos) << capped;
    EXPECT_NE(capped.find("\"frames\": 200"), std::string::npos) << capped;
}

// A bot's run recorded plays back to the same line, the player's name aside.
TEST(BotProgramTest, ARecordedBotRunReplaysToTheSameLine) {
    const std::string log = testing::TempDir() + "bot-run.log";
    std::string played = runProgram("--headless --level 3 --seed 2 --bot strong --record '" + log + "'");
    const std::string replayed = runProgram("--headless --replay '" + log + "'");
    const std::string name = "\"skill\": \"strong\"";
    ASSERT_NE(played.find(name), std::string::npos) << played;
    played.replace(played.find(name), name.size(), "\"skill\": null");
    EXPECT_EQ(played, replayed);
    EXPECT_NE(played.find("\"ended\": true"), std::string::npos) << played;
    std::remove(log.c_str());
}
#endif

}  // namespace
