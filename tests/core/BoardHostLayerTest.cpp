// The game scene's stand-in for the HUD: the shot budget, the upper panel, the score and the
// sound cues it answers the board with.
#include "tests/board/BoardSceneTestSupport.h"

namespace {

using boardscene::BoardSceneTest;

class BoardHostLayerTest : public BoardSceneTest {
protected:
    BoardHostLayer* host() const { return game_->getHud(); }
};

TEST_F(BoardHostLayerTest, ShotsAreTheLevelsBudgetPlusTheGiftAndThePanelComesFromTheLayout) {
    GlobalData::sharedGlobalData()->setGiftBubbleNum(3);
    openLevel(101);  // "BallNumber": 20
    EXPECT_EQ(host()->getLaveBubbleNum(), 23);
    EXPECT_EQ(host()->getUpPannelSize(), engine::Size(720, 150));
    EXPECT_FALSE(host()->isGameWin());
    EXPECT_FALSE(host()->isGoalReached());
    EXPECT_EQ(board_->getHud(), host());
    EXPECT_NE(board_->getRules(), nullptr) << "a shot lands and stays";
    EXPECT_EQ(board_->getParent(), host());
}

TEST_F(BoardHostLayerTest, ScoreIsSummedAndCuesPlayTheirEffects) {
    openLevel(101);
    host()->addScore(5, engine::Vec2(), nullptr);
    host()->addScore(300, engine::Vec2(), nullptr);
    EXPECT_EQ(host()->getScore(), 305);

    audio_->clear();
    host()->musicSwitchBubble();
    host()->musicBubbleRemove();
    host()->musicGemBreak();
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"voice/switch.ogg", "voice/eliminate.ogg", "voice/gembreak.ogg"}));
}

TEST_F(BoardHostLayerTest, WithoutTheHudLayoutThePanelIsTheDefault) {
    // Only the fixture levels: no layouts (nor tables or pictures).
    engine::FileUtils::getInstance()->setSearchPaths({BUBBLE_TEST_DIR "/board/fixtures/"});
    openLevel(102);
    EXPECT_EQ(host()->getUpPannelSize(), engine::Size(720, 150));
    EXPECT_TRUE(logged("BoardHostLayer: no \"main_goal\" in UI/Game_UI.ExportJson"));
}

}  // namespace
