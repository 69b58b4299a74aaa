/*
 * Runs the level HUD inside a game scene built from small fixture levels, with plain nodes in
 * place of the real dialogs. The tests act as the board, the player or a dialog would, by calling
 * the HUD, tapping its widgets or posting messages, then step frames and read counters, widgets,
 * sounds and the dialogs found by tag. A popped goal object takes two calls, sureRemoveBubble to
 * count it and showRemoveBubble to send its icon, and the shown progress follows frames later.
 * User data, game data and the configuration are shared objects, so tests set the values they
 * depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include "bottom/BumperQiuDown.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/Clock.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TouchGroup.h"
#include "hud/ComboEffects.h"
#include "hud/LevelExits.h"
#include "tests/hud/HudSceneTestSupport.h"

namespace {

using hudscene::HudSceneTest;

constexpr int kPopLevel = 201;      // goal: 10 red of row 0's 11
constexpr int kUncoverLevel = 202;  // goal: 3 lower pieces under (0, 0) to (0, 2)

class PlayerAbilityLayerTest : public HudSceneTest {
protected:
    // Steps until the shooter accepts a shot, for tests that need a board at rest. It returns void
    // because ASSERT_TRUE can be used in such functions only.
    void openReady(int level) {
        openLevel(level);
        ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }));
    }
    // Looks in row 0 alone, where the goal objects of both fixture levels lie. Call it before the
    // bubble is removed from the board.
    Shoot* gridBubble(int col) const { return board_->getBubble(0, col); }
};

TEST_F(PlayerAbilityLayerTest, SetUpTagsTheHudAndLaysItsInterfaceOverTheBoard) {
    // Differs from the level opened on purpose: the label must show 201, the level being played,
    // and not this stored 12.
    UserData::sharedUserData()->currentLevel = 12;
    openLevel(kPopLevel);
    EXPECT_EQ(hud()->getTag(), 39);
    EXPECT_EQ(board_->getParent(), hud());
    EXPECT_EQ(board_->getZOrder(), 0);
    ASSERT_NE(hud()->getInterface(), nullptr);
    EXPECT_EQ(hud()->getInterface()->getZOrder(), 11);
    // With -1 as the default, a 0 proves that setting up the HUD wrote the key and that the revive
    // offer is still to be given.
    EXPECT_EQ(store()->getIntegerForKey("GAME_RESURRECTION", -1), 0);
    auto* level = dynamic_cast<engine::Label*>(hud()->getWidget("main_level_l"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getStringValue(), "LV.201");  // the level being played
    EXPECT_EQ(hud()->getWidget("main_skill1_pic")->getTag(), 2067);
    EXPECT_EQ(hud()->getWidget("main_pause_bt")->getTag(), 2061);
    EXPECT_EQ(hud()->getWidget("main_skill3_bt")->getTag(), 2064);
    EXPECT_FALSE(hud()->getWidget("main_star2_2")->isVisible());
    // Shots: the level's 20 and the gift's none; the counter stands on the board.
    EXPECT_EQ(hud()->getLaveBubbleNum(), 20);
    ASSERT_NE(hud()->getShotCounter(), nullptr);
    EXPECT_EQ(hud()->getShotCounter()->getParent(), board_);
    EXPECT_EQ(hud()->getShotCounter()->getString(), "20");
    EXPECT_EQ(hud()->getUpPannelSize(), engine::Size(720, 150));
}

TEST_F(PlayerAbilityLayerTest, ComboMultipliesPopPointsOnlyAboveZeroAndNeverTheBottomField) {
    openLevel(kPopLevel);
    const engine::Vec2 at(300, 600);
    // The score runs 3 * 5 = 15, then 1015 because the bottom field's 1000 is paid as it is, then
    // 1020 after the combo is back at 0.
    hud()->gameComb(3);
    hud()->addScore(5, at, nullptr);
    EXPECT_EQ(hud()->getScore(), 15);
    hud()->addBigScore(1000, at);
    EXPECT_EQ(hud()->getScore(), 1015);
    hud()->gameComb(0);  // a miss: points are paid single
    hud()->addScore(5, at, nullptr);
    EXPECT_EQ(hud()->getScore(), 1020);
    // The score label is brought up to date in the frame, not by the call that adds the points.
    step();
    auto* score = dynamic_cast<engine::AtlasLabel*>(hud()->getWidget("main_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getStringValue(), "1020");
    // The floating labels float over the HUD at z 33 with the paid points.
    std::vector<std::string> labels;
    // Goal icons also fly at z 33 but are armatures, so the type picks out the labels. They are
    // expected in the order the points were paid.
    for (engine::Node* child : hud()->getChildren()) {
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(child); label && child->getZOrder() == 33)
            labels.push_back(label->getString());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"15", "1000", "5"}));
}

TEST_F(PlayerAbilityLayerTest, ComboLabelsAndAnimationsFollowTheCount) {
    openLevel(kPopLevel);
    ComboEffects* combo = hud()->getComboEffects();
    ASSERT_EQ(combo->labels().size(), 3u);  // num 2, 5, 99 in the shipped configuration
    auto movement = [](engine::Armature* armature) {
        return armature->getAnimation()->getCurrentMovementID();
    };
    audio_->clear();

    hud()->gameComb(1);  // below the first label: none shows
    for (const COMBOFONTWITHHIT& entry : combo->labels())
        EXPECT_NE(movement(entry.armature), entry.displayMovement);
    EXPECT_FALSE(played("5combo.ogg"));
    // The pop animation (num 1, current) plays at exactly 1.
    EXPECT_EQ(movement(combo->animations()[0].armature), "vfx_comboFX_pop_show");

    // Of the label numbers 2, 5 and 99, the first that is at least 4 is 5, so the second label
    // shows.
    hud()->gameComb(4);
    EXPECT_EQ(movement(combo->labels()[1].armature), "vfx_combo_big");
    EXPECT_EQ(combo->labels()[1].label->getString(), "4:");
    EXPECT_TRUE(combo->animations()[2].active);  // fire, num 6: 4 is within it
    EXPECT_FALSE(played("5combo.ogg"));

    hud()->gameComb(5);
    // The sound belongs to a count of exactly 5: it was silent at 4 above and is silent again at 6
    // below.
    EXPECT_TRUE(played("5combo.ogg"));
    audio_->clear();
    // Without this step of the clock, the silence at 6 could come from the guard against repeated
    // sounds and would prove nothing about the count.
    now_ += 1000;  // past the sound guard
    hud()->gameComb(6);
    EXPECT_FALSE(played("5combo.ogg"));

    hud()->gameComb(0);  // below every range: what shows goes back to idle
    // The animation that was active at 4 must have been switched off as well, which its movement
    // below confirms: it is back on its idle one.
    for (const COMBOARMWITHHIT& entry : combo->animations())
        EXPECT_FALSE(entry.active);
    EXPECT_EQ(movement(combo->animations()[2].armature), "vfx_comboFX_fire_add");
}

TEST_F(PlayerAbilityLayerTest, GoalOfTenPopsStopsShootingAtTheTenthButCompletesWhenItsIconArrives) {
    openReady(kPopLevel);
    ASSERT_EQ(hud()->getGoalType(), 1);
    ASSERT_EQ(hud()->getGoalNumber(), 10);
    for (int col = 0; col < 10; ++col) {
        // Counts the pop at once, so isGameWin turns true at col 9, before the tenth icon is even
        // launched. Both calls take the bubble while it still stands on the grid.
        hud()->sureRemoveBubble(gridBubble(col));
        EXPECT_EQ(hud()->isGameWin(), col == 9) << col;
        hud()->showRemoveBubble(gridBubble(col));
    }
    EXPECT_EQ(hud()->getProgress().launchedIcons, 10);
    // No shot once the goal objects have popped.
    const int shots = hud()->getLaveBubbleNum();
    // A full touch, with a frame after each half, that would normally fire a shot. The unchanged
    // shot count shows that it was refused.
    press(engine::Vec2(360, 900));
    step();
    release(engine::Vec2(360, 900));
    step();
    EXPECT_EQ(hud()->getLaveBubbleNum(), shots);
    // The panel counts the icons as they arrive; the completion waits for the tenth.
    EXPECT_FALSE(rules()->getCompletionStarted());
    // Makes sure that icons are still on their way, as the wait for the tenth would otherwise show
    // nothing.
    EXPECT_LT(hud()->getProgress().gainGoalNum, 10);
    ASSERT_TRUE(stepUntil([this] { return hud()->getProgress().gainGoalNum == 10; }, 600));
    EXPECT_TRUE(hud()->getProgress().gameWin);
    EXPECT_TRUE(hud()->getProgress().completionLock);
    EXPECT_TRUE(rules()->getCompletionStarted());
    auto* goal = dynamic_cast<engine::AtlasLabel*>(hud()->getWidget("AtlasLabel_num"));
    // The panel's text is written in the frame after the count changes.
    step();
    EXPECT_EQ(goal->getStringValue(), "10:10");
}

// A board that fits the screen rests with every bubble below the top bar, at every screen shape:
// the squarer screens' higher band does not lift it under the bar.
TEST_F(PlayerAbilityLayerTest, NoBubbleOfAFittingBoardStartsUnderTheTopBar) {
    const int shapes[][2] = {{720, 1280}, {1080, 1920}, {800, 1280},  {1200, 1920},
                             {768, 1024}, {540, 1170},  {1080, 2340}, {540, 960}};
    constexpr int kEightFullRows = 240;
    for (int level : {kPopLevel, kEightFullRows}) {
        for (const auto& shape : shapes) {
            SCOPED_TRACE(::testing::Message() << "level " << level << " at " << shape[0] << "x" << shape[1]);
            openLevel(level, shape[0], shape[1]);
            ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }, 1200));
            // The bar's own origin in world units serves as its lower edge.
            const float barBottom = hud()->getWidget("main_top_bar")->convertToWorldSpace(engine::Vec2()).y;
            float highestTop = 0;
            for (Shoot* bubble : board_->getBubbleList()) {
                const float centre = bubble->getSprite()->convertToWorldSpace(engine::Vec2()).y;
                // A bubble's sprite gives its centre; 32.5 units above that is its top edge, which
                // is what must stay under the bar.
                highestTop = std::max(highestTop, centre + 32.5f);
            }
            EXPECT_LE(highestTop, barBottom);
            // The next shape needs a director set up for another screen size, so this one goes,
            // together with its scene, before openLevel runs again.
            engine::Director::destroyInstance();
        }
    }
}

TEST_F(PlayerAbilityLayerTest, UncoverGoalIsRecountedFromTheGridOnEveryShot) {
    openReady(kUncoverLevel);
    ASSERT_EQ(hud()->getGoalType(), 0);
    // A shot count of 0 spends nothing but still runs the recount, here with all three pieces
    // covered.
    hud()->reduceBubble(0);
    EXPECT_EQ(hud()->getProgress().gainGoalNum, 0);
    // Empties the cell without telling the HUD of a pop, so the 1 found afterwards can come only
    // from looking at the grid.
    removeFromBoard(gridBubble(1));
    hud()->reduceBubble(0);
    EXPECT_EQ(hud()->getProgress().gainGoalNum, 1);
    // A shot fixed onto an uncovered piece covers it again.
    hud()->popStarNumber();
    // The shown count goes from 1 back to 0. The popped count was 0 from the start, as no pop was
    // reported, and is held there instead of going to -1.
    EXPECT_EQ(hud()->getProgress().gainGoalNum, 0);
    EXPECT_EQ(hud()->getProgress().popped, 0);  // never below 0
}

// A piece under a bubble shows as a badge drawn over the bubbles, so that a player sees where to
// dig; once its cell is empty the piece itself shows and the badge goes.
TEST_F(PlayerAbilityLayerTest, CoveredPiecesShowABadgeOverTheirBubbleUntilUncovered) {
    openReady(kUncoverLevel);
    // Null stands both for a cell without a piece and for a piece without a badge; the ASSERT_NE
    // below catches either.
    auto badgeOf = [this](int col) -> engine::Node* {
        BumperQiuDown* piece = board_->getDownPiece(0, col);
        return piece ? piece->makeCoverHint() : nullptr;
    };
    for (int col = 0; col < 3; ++col) {
        engine::Node* badge = badgeOf(col);
        ASSERT_NE(badge, nullptr) << col;
        EXPECT_EQ(badge->getParent(), board_) << col;
        EXPECT_GT(badge->getZOrder(), ExhibitionMapLayer::kContainerZ) << col;
        EXPECT_TRUE(badge->isVisible()) << col;
        // The badge must lie within 32.5 units of the piece's centre, so that it is seen on the
        // bubble that hides the piece.
        EXPECT_LT(badge->getPosition().distance(board_->getDownPiece(0, col)->getPosition()), 32.5f) << col;
    }
    removeFromBoard(gridBubble(1));
    // The badge is hidden by the frame that finds the cell empty, not by the removal itself.
    step();
    EXPECT_FALSE(badgeOf(1)->isVisible());
    EXPECT_TRUE(badgeOf(0)->isVisible());
}

TEST_F(PlayerAbilityLayerTest, UncoverIconsFlyFromCoveredPiecesAndTheirArrivalOnlyRecounts) {
    openReady(kUncoverLevel);
    hud()->showRemoveBubble(gridBubble(5));  // no piece under it
    EXPECT_EQ(hud()->getProgress().launchedIcons, 0);
    // The pop and the icon are reported while the bubble is still on the grid over its piece; the
    // cell is emptied afterwards.
    hud()->sureRemoveBubble(gridBubble(1));
    hud()->showRemoveBubble(gridBubble(1));
    EXPECT_EQ(hud()->getProgress().launchedIcons, 1);
    EXPECT_EQ(hud()->getProgress().popped, 1);
    removeFromBoard(gridBubble(1));
    // The arrival adds nothing itself; the recount 0.1 s later finds the one uncovered piece.
    audio_->clear();
    // The collecting sound marks the icon's arrival. At that moment the shown count must still be
    // 0, or the arrival would be adding to it and the recount would add the same piece again.
    ASSERT_TRUE(stepUntil([this] { return played("collect.ogg"); }, 600));
    EXPECT_EQ(hud()->getProgress().gainGoalNum, 0);
    // Eight frames are enough to run past the 0.1 s delay of the recount.
    step(8);
    EXPECT_EQ(hud()->getProgress().gainGoalNum, 1);
}

TEST_F(PlayerAbilityLayerTest, UncoverLevelWhoseCompletionRanIsWonEvenWhenFallsUncoveredThePieces) {
    // Falling bubbles uncover pieces without popping them: only the recount sees them.
    openReady(kUncoverLevel);
    // Puts the rate level far above 202, so that the rate dialog cannot take the place of the
    // result.
    store()->setIntegerForKey("HAVE_RATE_LEVEL", 1000);
    hud()->sureRemoveBubble(gridBubble(0));  // one piece popped, two uncovered by falls
    for (int col = 0; col < 3; ++col)
        removeFromBoard(gridBubble(col));
    // Recounts the grid and finds all three pieces uncovered, which meets the goal although just
    // one pop was reported.
    hud()->checkGameCollect();
    ASSERT_TRUE(hud()->getProgress().gameWin);
    hud()->gameOver();
    // With 1 pop against a goal of 3, a decision by pops alone would open the offer for a lost
    // level. The completion that ran settles it, and the result opens.
    EXPECT_EQ(childNamed(GameTags::kResultDialog), "result");
    EXPECT_EQ(childNamed(GameTags::kReviveOrRateDialog), "");
}

TEST_F(PlayerAbilityLayerTest, EndOfAWonLevelByStarsAndRateLevel) {
    const struct {
        int score;
        int level;
        int unlocked;
        // With no stored key the rate level is 5: level 5 is not above it and gets the result,
        // level 6 is and gets the rate dialog. A stored 6 turns that last case back into the
        // result.
        int rateLevel;  // -1: not stored (5)
        bool won;
        const char* dialog;
        int unlockedAfter;
    } kCases[] = {
        {50, 5, 5, -1, false, "result", 5},  // below star1: lost, nothing saved
        {150, 5, 5, -1, true, "result", 6},  // the highest unlocked level unlocks the next
        {150, 6, 9, -1, true, "rate", 9},    // above the rate level: the rate dialog
        {150, 6, 9, 6, true, "result", 9},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.level);
        // The rules read the level number, so one fixture is played under the number each case
        // needs. All cases share its goal and star thresholds.
        openLevelAs(c.level, kPopLevel);
        store()->removeKey("HAVE_RATE_LEVEL");
        if (c.rateLevel >= 0)
            store()->setIntegerForKey("HAVE_RATE_LEVEL", c.rateLevel);
        UserData* user = UserData::sharedUserData();
        // Fixes the saved state for each case. Score and stars start at 0, so a value found later
        // was saved by this end of the level and a lost level shows that it saved nothing.
        user->SetUnlockLevel(c.unlocked);
        user->SetLevelScore(c.level, 0);
        user->SetLevelStarNum(c.level, 0);
        hud()->addBigScore(c.score, engine::Vec2(0, 0));
        // Meets the goal of 10 without paying points, so the score stays at the case's value. With
        // 50 points the level is still lost, because it has no star.
        for (int col = 0; col < 10; ++col)
            hud()->sureRemoveBubble(gridBubble(col));
        hud()->gameOver();
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGameWin(), c.won);
        EXPECT_EQ(user->GetLevelScore(c.level), c.won ? c.score : 0);
        EXPECT_EQ(user->GetLevelStarNum(c.level), c.won ? 1 : 0);
        EXPECT_EQ(user->GetUnlockLevel(), c.unlockedAfter);
        // The rate dialog uses the same tag as the revive offer, so the name of the node has to
        // tell them apart.
        int tag = std::string(c.dialog) == "rate" ? GameTags::kReviveOrRateDialog : GameTags::kResultDialog;
        EXPECT_EQ(childNamed(tag), c.dialog);
        EXPECT_EQ(hud()->getChildByTag(tag)->getZOrder(), 34);
        engine::Director::destroyInstance();
    }
}

TEST_F(PlayerAbilityLayerTest, StarsAndProgressBarFollowTheScore) {
    openLevel(kPopLevel);  // stars at 100, 200, 300
    auto* bar = dynamic_cast<engine::LoadingBar*>(hud()->getWidget("main_progress_bar"));
    ASSERT_NE(bar, nullptr);
    // 150 points are the first star's 33 percent plus half of the next stretch, 16.5, cut to 49.
    // One star is shown and it is still flying.
    hud()->addBigScore(150, engine::Vec2(0, 0));
    step();
    EXPECT_EQ(bar->getPercent(), 49);
    EXPECT_TRUE(hud()->isStarShown(1));
    EXPECT_FALSE(hud()->isStarShown(2));
    EXPECT_EQ(hud()->getStarsInFlight(), 1);
    // The score becomes 350 and passes the second and third thresholds in one go. Star 1 has
    // already started, so none is left over for a later frame.
    hud()->addBigScore(200, engine::Vec2(0, 0));
    step();  // stars 3 and 2 start together
    EXPECT_TRUE(hud()->isStarShown(2) && hud()->isStarShown(3));
    EXPECT_EQ(bar->getPercent(), 100);
    ASSERT_TRUE(stepUntil([this] { return hud()->getStarsInFlight() == 0; }, 600));
}

TEST_F(PlayerAbilityLayerTest, PropsAreSelectedRefundedAndBoughtThroughTheirSlots) {
    GlobalData* global = GlobalData::sharedGlobalData();
    // The stock is counted by prop number from 0 while the HUD's slots are counted from 1: slot 1
    // spends prop 0, slot 2 prop 1 and slot 3 prop 2.
    global->SetXXSkillNum(0, 2);  // bombs
    global->SetXXSkillNum(1, 1);  // fireballs
    global->SetXXSkillNum(2, 0);  // rainbows
    openReady(kPopLevel);
    step();
    // The "_bt" widget is the slot's buying button: hidden while the prop is in stock, shown in
    // place of the number when none is left.
    EXPECT_FALSE(hud()->getWidget("main_skill1_bt")->isVisible());
    EXPECT_TRUE(hud()->getWidget("main_skill3_bt")->isVisible());
    EXPECT_FALSE(hud()->getWidget("main_skill3_num")->isVisible());

    // Taken before the tap, because pressing scales the picture for a few frames and it must come
    // back to exactly this size.
    const float restScale = hud()->getWidget("main_skill1_pic")->getScale();
    tap(widgetAt("main_skill1_pic"));
    for (int frame = 0; frame < 10; ++frame)
        step();  // the press feedback has run out
    EXPECT_FLOAT_EQ(hud()->getWidget("main_skill1_pic")->getScale(), restScale);
    EXPECT_TRUE(hud()->isSlotSelected(1));
    // Selecting already takes the prop from the stock, 2 to 1, and turns the bubble in the shooter
    // into the bomb.
    EXPECT_EQ(global->GetXXSkillNum(0), 1);
    EXPECT_TRUE(ready()->getFirstBubble()->getIsZhaDan());

    // Changing to another prop gives the first one back and takes the second: bombs go from 1 to
    // 2, fireballs from 1 to 0.
    tap(widgetAt("main_skill2_pic"));
    step();
    EXPECT_EQ(global->GetXXSkillNum(0), 2);  // the bomb went back
    EXPECT_EQ(global->GetXXSkillNum(1), 0);
    EXPECT_TRUE(ready()->getFirstBubble()->getIsHuoQiu());

    audio_->clear();
    now_ += 1000;                      // past the sound guard
    tap(widgetAt("main_skill2_pic"));  // again: only the sound
    step();
    EXPECT_TRUE(played("selectprop.ogg"));
    // The stock stays at 0 and the second tap neither returns the fireball nor opens a purchase,
    // although none is left.
    EXPECT_EQ(global->GetXXSkillNum(1), 0);

    tap(widgetAt("main_skill3_pic"));  // none left: the purchase opens for that prop
    step();
    // The dialog learns what to sell from this shared value, which is the prop number 2 and not
    // the slot number 3.
    EXPECT_EQ(global->getBuySkillType(), 2);
    ASSERT_NE(hud()->getBuyDialog(), nullptr);
    EXPECT_EQ(hud()->getBuyDialog()->getZOrder(), 20);

    // Buying shows at once: the dialog's message makes the HUD forget it and refresh.
    global->SetXXSkillNum(2, 3);
    // The HUD is checked straight after the post, with no frame between: the message is handled
    // within this call.
    engine::NotificationCenter::getInstance()->postNotification("buy_xn_nnn_msg");
    EXPECT_EQ(hud()->getBuyDialog(), nullptr);
    EXPECT_FALSE(hud()->getWidget("main_skill3_bt")->isVisible());
    EXPECT_EQ(hud()->getSlotCount(3), 3);

    // A shot clears the selection; the prop stays spent.
    hud()->reduceBubble(1);
    // Firing drops the selection without the refund that changing props gives, so the fireball
    // count stays at 0.
    EXPECT_FALSE(hud()->isSlotSelected(2));
    EXPECT_EQ(global->GetXXSkillNum(1), 0);
}

TEST_F(PlayerAbilityLayerTest, ShotsPostTheTutorialNoticeAndTintTheCounter) {
    openLevel(kPopLevel);
    int notices = 0;
    // The address of `notices` serves as the observer's key, and the callback writes to that
    // local. It is therefore removed again before the test returns.
    engine::NotificationCenter::getInstance()->addObserver(
        &notices, [&notices](void*) { ++notices; }, PlayerAbilityLayer::kShootNotification);
    audio_->clear();
    hud()->reduceBubble(13);  // 7 left: the record of num 10
    // The notice is posted once per call, not once for each of the 13 shots.
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(played("shoot.ogg"));
    EXPECT_EQ(hud()->getShotCounter()->getString(), "7");
    EXPECT_EQ(hud()->getShotCounter()->getColor(), engine::Color3B(255, 170, 40));
    EXPECT_FLOAT_EQ(hud()->getShotCounter()->getScaleX(), 1.1f);
    // 7 - 4 = 3 shots are left, and the first record above 3 is now the one of 5, so the colour
    // changes again.
    hud()->reduceBubble(4);  // 3 left: num 5
    EXPECT_EQ(hud()->getShotCounter()->getColor(), engine::Color3B(255, 70, 60));
    engine::NotificationCenter::getInstance()->removeAllObservers(&notices);
}

TEST_F(PlayerAbilityLayerTest, ReviveIsOfferedOncePerLevelAndAPaidOneCostsTenCoins) {
    // Without this flag the lost level could be answered by the rate dialog, which sits under the
    // same tag.
    store()->setBoolForKey("HAVE_RATE", true);  // the offer is the revive, not the rate dialog
    GlobalData::sharedGlobalData()->SetUserGold(100);
    openLevel(kPopLevel);
    hud()->reduceBubble(20);
    hud()->gameOver();
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
    EXPECT_EQ(childNamed(GameTags::kReviveOrRateDialog), "revive");
    // The stored 1 marks the one offer of this level as given; it is what sends the second end
    // straight to the result.
    EXPECT_EQ(store()->getIntegerForKey("GAME_RESURRECTION"), 1);
    EXPECT_FALSE(hud()->getProgress().usedGameOver);  // the level may end again

    // False means a paid revive: 100 - 10 = 90 coins, and three shots on top of the 0 left.
    hud()->add3Bubble(false);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 90);
    EXPECT_EQ(hud()->getLaveBubbleNum(), 3);
    // The recorded dialogs are plain nodes that never close themselves, so the test removes the
    // offer as the real dialog would.
    hud()->removeChildByTag(GameTags::kReviveOrRateDialog);

    // Spends the three revive shots. The level then ends a second time, now with the offer used
    // up.
    hud()->reduceBubble(3);
    hud()->gameOver();
    EXPECT_EQ(childNamed(GameTags::kResultDialog), "result");
    EXPECT_EQ(dialogs_.opened, (std::vector<std::string>{"revive", "result"}));
}

TEST_F(PlayerAbilityLayerTest, FreeReviveAndRatingReviveAndTheLateOne) {
    GlobalData::sharedGlobalData()->SetUserGold(100);
    openLevel(kPopLevel);
    hud()->reduceBubble(20);
    // True means a free revive: the shots come but the coins stay at 100.
    hud()->add3Bubble(true);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 100);
    EXPECT_EQ(hud()->getLaveBubbleNum(), 3);

    // An empty node under the offer's tag is enough here, as the late revive has to find it by tag
    // and remove it.
    hud()->addChild(engine::Node::create(), 34, GameTags::kReviveOrRateDialog);
    hud()->lateGameResurrection();
    // After 30 frames the delay of one second is still running; after 40 more it has passed, the
    // shots go from 3 to 6 and the offer is gone.
    step(30);
    EXPECT_EQ(hud()->getLaveBubbleNum(), 3);  // one second later
    step(40);
    EXPECT_EQ(hud()->getLaveBubbleNum(), 6);
    EXPECT_EQ(hud()->getChildByTag(GameTags::kReviveOrRateDialog), nullptr);
    hud()->GameResurrection();  // no offer left: given already
    EXPECT_EQ(hud()->getLaveBubbleNum(), 6);
}

TEST_F(PlayerAbilityLayerTest, OfferFlagIsClearedWhenTheOfferOpensAndTheResultOnTheSceneCounts) {
    store()->setBoolForKey("HAVE_RATE", true);
    openReady(kPopLevel);
    // The last shot is spent while an icon flies: lost, the offer opens, the icon still counts.
    hud()->sureRemoveBubble(gridBubble(0));
    // Launches the icon that must still be flying when the last shot is spent two lines below.
    hud()->showRemoveBubble(gridBubble(0));
    hud()->reduceBubble(20);
    hud()->gameOver();
    EXPECT_EQ(childNamed(GameTags::kReviveOrRateDialog), "revive");
    // The offer is already open, so the arriving icon must not find the flag that would make it
    // open another one.
    EXPECT_FALSE(hud()->getProgress().overWhileIconsFly);
    // The player closes the offer: the revive dialog puts the result dialog on the scene.
    hud()->removeChildByTag(GameTags::kReviveOrRateDialog);
    // This result hangs on the running scene, not on the HUD as in the other tests, so a search of
    // the HUD's own children would miss it.
    engine::Director::getInstance()->getRunningScene()->addChild(engine::Node::create(), 34,
                                                                 GameTags::kResultDialog);
    ASSERT_TRUE(stepUntil([this] { return hud()->getProgress().gainGoalNum == 1; }, 600));
    step(10);
    // Showing the panel again is another point at which an offer could open; the result on the
    // scene has to hold it back.
    hud()->setAddBubblePannelVisible(true);
    EXPECT_EQ(dialogs_.opened, (std::vector<std::string>{"revive"}));  // no second dialog
}

TEST_F(PlayerAbilityLayerTest, PauseButtonAndBackKeyRules) {
    openReady(kPopLevel);
    engine::KeypadDispatcher* keys = engine::Director::getInstance()->getKeypadDispatcher();
    // The result dialog on the HUD holds the back key.
    hud()->addChild(engine::Node::create(), 34, GameTags::kResultDialog);
    keys->dispatchBackKey();
    EXPECT_EQ(hud()->getPauseDialog(), nullptr);
    hud()->removeChildByTag(GameTags::kResultDialog);

    // An open prop purchase closes and the pause dialog opens.
    GlobalData::sharedGlobalData()->SetXXSkillNum(2, 0);
    // The buying button appears in the frame after the stock is found to be 0, and it must be
    // there to be tapped.
    step();
    tap(widgetAt("main_skill3_bt"));
    step();
    ASSERT_NE(hud()->getBuyDialog(), nullptr);
    keys->dispatchBackKey();
    EXPECT_EQ(hud()->getBuyDialog(), nullptr);
    ASSERT_NE(hud()->getPauseDialog(), nullptr);
    EXPECT_EQ(hud()->getPauseDialog()->getZOrder(), 21);
    // The pause dialog is handed the HUD it was opened from.
    EXPECT_EQ(dialogs_.pauseHud, static_cast<LevelHud*>(hud()));
    keys->dispatchBackKey();  // while it is open: nothing more
    EXPECT_EQ(dialogs_.opened, (std::vector<std::string>{"buy", "pause"}));
    // The HUD keeps its own pointer to the pause dialog. Removing the node does not clear that
    // pointer, so forgetPauseDialog has to follow, or the HUD would go on treating the dialog as
    // open.
    hud()->getPauseDialog()->removeFromParent();
    hud()->forgetPauseDialog();

    // The pause button opens it too, until the goal is shown as reached.
    tap(widgetAt("main_pause_bt"));
    step();
    ASSERT_NE(hud()->getPauseDialog(), nullptr);
    hud()->getPauseDialog()->removeFromParent();
    hud()->forgetPauseDialog();
    for (int col = 0; col < 10; ++col)
        hud()->sureRemoveBubble(gridBubble(col));
    // The pops alone do not lock the pause; this raises the shown count to the goal of 10. From
    // here on neither the button nor the back key opens the dialog.
    hud()->addGainGoalNumber(10);
    tap(widgetAt("main_pause_bt"));
    step();
    keys->dispatchBackKey();
    EXPECT_EQ(hud()->getPauseDialog(), nullptr);
}

// The pause button and the back key open the pause dialog with the same cue: one "btn" (the back
// key's second one, from the HUD in the same instant, is merged by the sound guard).
TEST_F(PlayerAbilityLayerTest, PauseButtonAndBackKeyPlayTheSameCue) {
    // A clock that stands still puts both requests of the back key at the same instant, which is
    // the case the guard merges.
    int64_t now = 1000000;
    engine::Clock::setSource([&now] { return now; });
    openReady(kPopLevel);
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"pause button", [this] { tap(widgetAt("main_pause_bt")); }},
        {"back key", [] { engine::Director::getInstance()->getKeypadDispatcher()->dispatchBackKey(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        // Moves past the guard, so that the second way's sound is not swallowed as a repeat of the
        // first.
        now += 1000;
        audio_->clear();
        way.second();
        step();
        ASSERT_NE(hud()->getPauseDialog(), nullptr);
        // Compares the whole list: a second "btn" or any other effect would fail, not just a
        // missing one.
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"voice/btn.ogg"});
        hud()->getPauseDialog()->removeFromParent();
        hud()->forgetPauseDialog();
    }
    // The clock source holds a reference to the local `now`, so it is replaced before that
    // variable goes.
    engine::Clock::setSource({});
}

TEST_F(PlayerAbilityLayerTest, SoundCuesPlayTheirEffectsAndPropCuesReportToAnalytics) {
    // Records the analytics calls in hostCalls_ and answers 0. They are found by class, method and
    // signature together.
    recordHostMethod(OpJni::kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I", 0);
    openLevel(kPopLevel);
    const struct {
        void (PlayerAbilityLayer::*cue)();
        const char* file;
    } kCues[] = {
        {&PlayerAbilityLayer::musicShotNotRemove, "noeliminate.ogg"},
        {&PlayerAbilityLayer::musicBubbleRemove, "eliminate.ogg"},
        {&PlayerAbilityLayer::musicRockRemove, "rock.ogg"},
        {&PlayerAbilityLayer::musicLightBubbleSpark, "lightning.ogg"},
        {&PlayerAbilityLayer::musicBlackHoleBlast, "blackhole.ogg"},
        {&PlayerAbilityLayer::musicGemBreak, "gembreak.ogg"},
        {&PlayerAbilityLayer::musicFlameBubble, "fire.ogg"},
        {&PlayerAbilityLayer::musicComplete, "complete.ogg"},
        {&PlayerAbilityLayer::musicFireEndBubbleSpark, "fire_end.ogg"},
        {&PlayerAbilityLayer::musicShotLaveBubble, "bonus.ogg"},
        {&PlayerAbilityLayer::musicCollodeBucket, "canhit.ogg"},
        {&PlayerAbilityLayer::musicBubbleHitWall, "wallhit.ogg"},
        {&PlayerAbilityLayer::musicSwitchBubble, "switch.ogg"},
        {&PlayerAbilityLayer::musicBubbleDownToBucket, "b_drop_green.ogg"},
        {&PlayerAbilityLayer::musicCollideMao, "b_hit_maoqiu1.ogg"},
        {&PlayerAbilityLayer::musicStarBegin, "starbegin.ogg"},
    };
    for (const auto& c : kCues) {
        // Cleared for each cue, so that a file counts only when its own cue played it.
        audio_->clear();
        (hud()->*c.cue)();
        EXPECT_TRUE(played(c.file)) << c.file;
    }
    // The flame cue in the table has already reported its prop once; the two calls below must
    // stand alone in the list.
    hostCalls_.clear();
    hud()->musicBombExplode();
    hud()->musicFlameBubble();
    // An ASSERT, because the next two lines index the list.
    ASSERT_EQ(hostCalls_.size(), 2u);
    EXPECT_EQ(hostCalls_[0].args, (engine::JniArgs{std::string("prop_bomb"), std::string("prop_bomb"), 1}));
    EXPECT_EQ(hostCalls_[1].args, (engine::JniArgs{std::string("prop_fire"), std::string("prop_fire"), 1}));
}

TEST_F(PlayerAbilityLayerTest, PropNumbersOutsideTheConfigurationKeepTheLayoutPicture) {
    GlobalData::sharedGlobalData();  // loads the configuration
    // Set after the configuration has been loaded and before the level opens, since the HUD gives
    // its slots their props while it is being set up.
    UiConfigRead::getInstance()->mainskill.second = 99;
    openLevel(kPopLevel);
    // The slot keeps the number 99 even though no picture belongs to it; the missing entry is
    // logged and the level opens all the same.
    EXPECT_EQ(hud()->getSlotProp(2), 99);
    EXPECT_TRUE(logged("prop 99 has no \"skillitems\" entry"));
    // The configuration outlives this HUD, so slot 2 goes back to prop 1, the one the prop test
    // expects there.
    UiConfigRead::getInstance()->mainskill.second = 1;
}

}  // namespace

namespace {

using hudscene::HudSceneTest;

class HudEndsTest : public HudSceneTest {};

TEST_F(HudEndsTest, OutOfShotsOfferByVideoRatingAndLevel) {
    // Without a video, an unrated game gets the rate dialog from level 4 on, and level 3 or a
    // rated game gets the revive. With a video it is the revive too, except for an unrated game
    // from level 4 on, where the draw decides. An empty dialog name marks those cases.
    const struct {
        bool video;
        bool rated;
        int level;
        long seed;  // the draw decides only where video, rating and level all allow both
        const char* dialog;
    } kCases[] = {
        {false, false, 4, 1, "rate"}, {false, false, 3, 1, "revive"}, {false, true, 9, 1, "revive"},
        {true, true, 9, 1, "revive"}, {true, false, 3, 1, "revive"},  {true, false, 4, 1, ""},
        {true, false, 4, 7, ""},      {true, false, 4, 12345, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seed);
        openLevelAs(c.level, kPopLevel);
        OpJni::_isVideoReady = c.video;
        store()->setBoolForKey("HAVE_RATE", c.rated);
        std::string expected = c.dialog;
        // Seeded after the level has opened, so numbers drawn while opening it do not matter. From
        // here to gameOver nothing else may draw from this generator, or the HUD would see a
        // different number than the test.
        srand48(c.seed);
        if (expected.empty()) {
            // lrand48 gives 0 to 2^31 - 1, so the quotient stays below 1 and the percentage runs
            // from 0 to 99. Values 0 to 89 mean the revive and 90 to 99 the rate dialog.
            int percent = static_cast<int>(100 * (static_cast<double>(lrand48()) / 2147483648.0));
            expected = percent < 90 ? "revive" : "rate";
            // The test has used up the first number; the same seed again lets the HUD draw that
            // very number.
            srand48(c.seed);
        }
        hud()->reduceBubble(20);
        hud()->gameOver();
        EXPECT_EQ(childNamed(GameTags::kReviveOrRateDialog), expected);
        engine::Director::destroyInstance();
    }
}

TEST_F(HudEndsTest, LeavingTheLevelByTheDialogsMessages) {
    // Hands out empty scenes and notes which kind was asked for, so leaving a level shows without
    // the real loading and main scenes.
    struct Exits : LevelExits {
        engine::Scene* createLoadingScene() override {
            ++loading;
            return engine::Scene::create();
        }
        engine::Scene* createMainScene(int page) override {
            mainPages.push_back(page);
            return engine::Scene::create();
        }
        int loading = 0;
        std::vector<int> mainPages;
    } exits;
    // The installed pointer leads to a local object; it is taken back by the install of null at
    // the end of the test.
    LevelExits::install(&exits);
    GlobalData* global = GlobalData::sharedGlobalData();
    UiConfigRead* config = UiConfigRead::getInstance();
    // The highest level number that has a file, read from the configuration's own count so that
    // the last case follows the levels that exist.
    const int files = config->getMaxConfigLevel("EmigratedLeve/Level_%d.json");
    UserData* user = UserData::sharedUserData();
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();

    openLevelAs(7, kPopLevel);
    centre->postNotification("pause_replay_msg");
    EXPECT_TRUE(global->getGiftShow());
    EXPECT_TRUE(global->getGiftOrGame());
    EXPECT_EQ(exits.loading, 1);
    step();  // the new scene runs; the HUD left and observes nothing more
    centre->postNotification("result_replay_msg");
    EXPECT_EQ(exits.loading, 1);

    openLevelAs(3, kPopLevel);
    centre->postNotification("result_menu_msg");
    EXPECT_TRUE(global->getGiftOrGame());  // to the level map
    EXPECT_EQ(exits.loading, 2);
    step();

    openLevelAs(3, kPopLevel);
    // Set to true first, so that the false found below must come from going to the next level.
    global->setGiftShow(true);
    centre->postNotification("result_next_msg");
    // Level 3 leads to 4, which has a file, and the loading scene opens for it.
    EXPECT_EQ(user->currentLevel, 4);
    EXPECT_FALSE(global->getGiftShow());
    EXPECT_EQ(exits.loading, 3);
    step();

    // The last level with a file stays; past "levelCount" the main scene opens on its map.
    openLevelAs(files, kPopLevel);
    // Makes the last level lie one past the count. Its successor has no file either, so
    // currentLevel stays where it is and the main scene is asked for page 1 instead of another
    // loading scene.
    config->levelCount = files - 1;
    centre->postNotification("result_next_msg");
    EXPECT_EQ(user->currentLevel, files);
    EXPECT_EQ(exits.mainPages, (std::vector<int>{1}));
    LevelExits::install(nullptr);
}

TEST_F(HudEndsTest, FirstReadyFrameOpensTheTutorialWhichHoldsThePauseUntilItEnds) {
    GlobalData::sharedGlobalData();
    GUIDPARAM tutorial;
    tutorial.level = 201;
    // Added after the configuration is loaded and before the level opens, and taken out again at
    // the end because the list is shared.
    UiConfigRead::getInstance()->guid_param.push_back(tutorial);
    openLevel(201);
    audio_->clear();
    ASSERT_TRUE(stepUntil([this] { return hud()->getProgress().allInited; }));
    EXPECT_TRUE(played("target.ogg"));
    EXPECT_EQ(childNamed(GameTags::kTutorialOverlay), "tutorial");
    EXPECT_EQ(hud()->getChildByTag(GameTags::kTutorialOverlay)->getZOrder(), 100);
    engine::KeypadDispatcher* keys = engine::Director::getInstance()->getKeypadDispatcher();
    keys->dispatchBackKey();
    EXPECT_EQ(hud()->getPauseDialog(), nullptr);
    // The overlay itself is still on the HUD; this flag alone is what releases the back key.
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    keys->dispatchBackKey();
    EXPECT_NE(hud()->getPauseDialog(), nullptr);
    UiConfigRead::getInstance()->guid_param.pop_back();
}

TEST_F(HudEndsTest, CoinRefreshReachesTheOpenReviveOffer) {
    openLevel(201);
    hud()->refreshGold();  // nothing open: nothing to refresh
    EXPECT_TRUE(dialogs_.refreshed.empty());
    // The HUD passes on the node it finds under the tag without looking inside, so an empty node
    // will do.
    engine::Node* offer = engine::Node::create();
    hud()->addChild(offer, 34, GameTags::kReviveOrRateDialog);
    hud()->refreshGold();
    EXPECT_EQ(dialogs_.refreshed, (std::vector<engine::Node*>{offer}));
}

TEST_F(HudEndsTest, InterfaceKeepsToThePlayfieldOnEveryScreenShape) {
    // The design is 720x1280. 768x1024 is wider: at full height it shows 960 units, which leaves
    // (960 - 720) / 2 = 120 on each side. The others fit by width: 800x1280 shows 1152 units of
    // height, 128 less, and 1080x2340 shows 1560, 280 more.
    const struct {
        int width, height;
        float rootX;     // the layout centred between side bars
        float topShift;  // the top bar follows the top of shorter and taller screens
    } kScreens[] = {{720, 1280, 0, 0}, {768, 1024, 120, 0}, {800, 1280, 0, -128}, {1080, 2340, 0, 280}};
    for (const auto& s : kScreens) {
        SCOPED_TRACE(s.width);
        openLevel(201, s.width, s.height);
        engine::Widget* top = hud()->getWidget("main_top");
        ASSERT_NE(top, nullptr);
        EXPECT_FLOAT_EQ(top->getPositionY(), 1205 + s.topShift);
        EXPECT_FLOAT_EQ(hud()->getWidget("main_star1_1")->getWorldPosition().y, 1170 + s.topShift);
        EXPECT_FLOAT_EQ(hud()->getWidget("main_goal_pic")->getWorldPosition().x, 60 + s.rootX);
        // A goal icon lands on the panel's picture wherever that stands.
        hud()->sureRemoveBubble(board_->getBubble(0, 0));
        hud()->showRemoveBubble(board_->getBubble(0, 0));
        engine::Armature* icon = nullptr;
        // Floating score labels share z 33 with the icons, so the type decides; the one armature
        // there is the icon just launched.
        for (engine::Node* child : hud()->getChildren()) {
            if (auto* armature = dynamic_cast<engine::Armature*>(child); armature && child->getZOrder() == 33)
                icon = armature;
        }
        ASSERT_NE(icon, nullptr);
        engine::Vec2 target = hud()->getWidget("main_goal_pic")->getWorldPosition();
        bool landed = false;
        // Checks after each frame and stops on landing, since the icon is needed only until then.
        // Landed means within one unit of the picture on both axes.
        for (int frame = 0; frame < 300 && !landed; ++frame) {
            step();
            landed = std::abs(icon->getPositionX() - target.x) < 1 &&
                     std::abs(icon->getPositionY() - target.y) < 1;
        }
        EXPECT_TRUE(landed);
        engine::Director::destroyInstance();
    }
}

}  // namespace
