// The revive offer: the 10-coin price, one free-coins dialog at a time, one result dialog when
// giving up, and a video revive that only counts while the offer is up.
#include "DialogsTestSupport.h"
#include "engine/ui/AtlasLabel.h"
#include "screens/BumperQiuRebirth.h"
#include "screens/InLevelDialogs.h"
#include "screens/WatchAndDownloadReward.h"

namespace {

using dialogstest::DialogsTest;

// Opens the revive offer on a started level's HUD, then taps its buttons or calls its handler
// directly to check what each choice leaves behind. Outcomes are read in three places: the gold
// and flags in GlobalData, the children and records of hud_, and result dialogs on the running
// scene. A purchase leaves one entry in hud_->added, while giving up leaves that list empty and
// puts a result dialog on the scene. Gold is read when the offer opens, so tests set it before
// openRevive(); a later change needs a refresh to show.
class ReviveDialogTest : public DialogsTest {
protected:
    // The cast gives null if the factory builds some other type, so callers assert the result
    // before they use it.
    BumperQiuRebirth* openRevive() {
        auto* revive = dynamic_cast<BumperQiuRebirth*>(InLevelDialogs::shared()->createReviveDialog());
        return open(revive, BumperQiuRebirth::kZOrder, BumperQiuRebirth::kTag);
    }
    engine::Widget* widget(BumperQiuRebirth* revive, const char* name) {
        return revive->getWidgetGroup()->getWidgetByName(name);
    }
    // Looks at the running scene's direct children, not the HUD's, because that is where giving up
    // puts the result. Each tag comparison adds 0 or 1 to the count.
    int resultDialogs() {
        int count = 0;
        for (engine::Node* child : runningScene()->getChildren())
            count += child->getTag() == BumperQiuVictory::kTag;
        return count;
    }
    void setGold(int gold) { GlobalData::sharedGlobalData()->SetUserGold(gold); }
};

TEST_F(ReviveDialogTest, BuyingNeedsTenCoinsAndTakesThem) {
    struct Case {
        int gold;
        bool buyEnabled;
        const char* shown;
    };
    // 9 and 10 sit on either side of the price, so a comparison that is off by one fails here; 250
    // checks that a larger balance shows in full.
    const Case kCases[] = {{9, false, "9"}, {10, true, "10"}, {250, true, "250"}};
    startLevel();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.gold);
        setGold(c.gold);
        BumperQiuRebirth* revive = openRevive();
        ASSERT_NE(revive, nullptr);
        EXPECT_EQ(widget(revive, "reborn_btn_buy")->isEnabled(), c.buyEnabled);
        EXPECT_EQ(dynamic_cast<engine::AtlasLabel*>(widget(revive, "AtlasLabel_coins"))->getStringValue(),
                  c.shown);
        // Takes the offer away so that the next round opens a fresh one, built from the next
        // balance, with no earlier dialog under the same tag.
        hud_->removeChild(revive, true);
    }

    // Exactly the price: 10 - 10 leaves 0, which also shows that the coins are taken only once.
    setGold(10);
    BumperQiuRebirth* revive = openRevive();
    ASSERT_NE(revive, nullptr);
    tapWidget(revive->getWidgetGroup(), "reborn_btn_buy");
    EXPECT_EQ(hud_->added, std::vector<bool>{false});
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 0);
    EXPECT_EQ(hud_->getChildByTag(BumperQiuRebirth::kTag), nullptr);
    EXPECT_EQ(soundCount("buy"), 1);
}

TEST_F(ReviveDialogTest, AShortBalanceGivesUpInsteadOfWaitingForAShopThatNeverOpens) {
    startLevel();
    setGold(9);
    BumperQiuRebirth* revive = openRevive();
    ASSERT_NE(revive, nullptr);
    // The disabled button does not answer.
    tapWidget(revive->getWidgetGroup(), "reborn_btn_buy");
    EXPECT_EQ(hud_->getChildByTag(BumperQiuRebirth::kTag), revive);
    EXPECT_TRUE(revive->isVisible());
    // A press that reaches the handler anyway closes the offer like its close button.
    revive->normalCallback(revive, widget(revive, "reborn_btn_buy"));
    EXPECT_EQ(hud_->getChildByTag(BumperQiuRebirth::kTag), nullptr);
    // Nothing was bought, so the HUD must have been given nothing; the single result dialog is the
    // only outcome.
    EXPECT_TRUE(hud_->added.empty());
    EXPECT_EQ(resultDialogs(), 1);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
}

TEST_F(ReviveDialogTest, ClosingTwiceAddsOneResultDialog) {
    startLevel();
    GlobalData::sharedGlobalData()->setGameWin(false);
    BumperQiuRebirth* revive = openRevive();
    ASSERT_NE(revive, nullptr);
    // The first callback takes the offer off the HUD. This reference keeps it and its close button
    // alive for the second callback and for the isClosing() check.
    engine::RefPtr<BumperQiuRebirth> keep(revive);
    engine::Widget* close = widget(revive, "btn_close");
    revive->normalCallback(revive, close);
    revive->normalCallback(revive, close);
    step(1);
    EXPECT_EQ(resultDialogs(), 1);
    EXPECT_TRUE(revive->isClosing());
    EXPECT_EQ(hud_->getChildByTag(BumperQiuRebirth::kTag), nullptr);
}

TEST_F(ReviveDialogTest, EarnCoinsOpensOneFreeCoinsDialogAndTheOfferComesBackRefreshed) {
    // The host answers are registered before the offer opens, so that its video and coin buttons
    // find a video ready.
    recordHostMethod(OpJni::kHostClass, "callIsVideoReady", "()Z", true);
    recordHostMethod(OpJni::kHostClass, "callVideoPlay", "()V");
    startLevel();
    setGold(3);
    BumperQiuRebirth* revive = openRevive();
    ASSERT_NE(revive, nullptr);
    EXPECT_TRUE(widget(revive, "btn_coins")->isEnabled());
    EXPECT_TRUE(widget(revive, "btn_add")->isVisible());
    tapWidget(revive->getWidgetGroup(), "btn_coins");
    EXPECT_FALSE(revive->isVisible());
    auto* freeCoins =
        dynamic_cast<WatchAndDownloadReward*>(hud_->getChildByTag(BumperQiuRebirth::kFreeCoinsTag));
    ASSERT_NE(freeCoins, nullptr);
    // The offer is hidden by now, so a second press is passed straight to the handler. It must not
    // put another free-coins dialog on the HUD.
    revive->normalCallback(revive, widget(revive, "btn_coins"));
    int freeCoinsDialogs = 0;
    for (engine::Node* child : hud_->getChildren())
        freeCoinsDialogs += child->getTag() == BumperQiuRebirth::kFreeCoinsTag;
    EXPECT_EQ(freeCoinsDialogs, 1);

    // Coins earned meanwhile show when the offer comes back.
    setGold(40);
    // Lets the free-coins dialog's opening action finish first, since a tap on its close button
    // before that could go unanswered.
    stepSeconds(kActionTime);
    tapWidget(freeCoins->getWidgetGroup(), "btn_close", kActionTime);
    EXPECT_EQ(hud_->getChildByTag(BumperQiuRebirth::kFreeCoinsTag), nullptr);
    EXPECT_TRUE(revive->isVisible());
    // The button was built for 3 coins; with 40 it must be enabled again, so coming back has to
    // redo the price check as well as the label.
    EXPECT_TRUE(widget(revive, "reborn_btn_buy")->isEnabled());
    EXPECT_EQ(dynamic_cast<engine::AtlasLabel*>(widget(revive, "AtlasLabel_coins"))->getStringValue(), "40");
}

TEST_F(ReviveDialogTest, AVideoKeepsTheOfferUpAndCountsOnlyWhileItIsThere) {
    recordHostMethod(OpJni::kHostClass, "callIsVideoReady", "()Z", true);
    recordHostMethod(OpJni::kHostClass, "callVideoPlay", "()V");
    startLevel();
    BumperQiuRebirth* revive = openRevive();
    ASSERT_NE(revive, nullptr);
    engine::Widget* video = widget(revive, "btn_free");
    EXPECT_TRUE(video->isVisible());
    EXPECT_TRUE(video->isEnabled());
    EXPECT_FLOAT_EQ(video->getScale(), BumperQiuRebirth::kVideoScale);
    tapWidget(revive->getWidgetGroup(), "btn_free");
    // The tap only marks a free revive as pending and starts the video. The offer stays on the
    // HUD, because the payout comes later and needs it there.
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(hostMethodsCalled().back(), "callVideoPlay");
    EXPECT_EQ(hud_->getChildByTag(BumperQiuRebirth::kTag), revive);
    // The button's scale differs from an ordinary one, so the press animation has to return it to
    // kVideoScale.
    EXPECT_FLOAT_EQ(video->getScale(), BumperQiuRebirth::kVideoScale);
    // Given up before the video paid: the payout must not revive a level that shows its failure.
    tapWidget(revive->getWidgetGroup(), "btn_close");
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
}

TEST_F(ReviveDialogTest, AReviveAfterTheOfferWasBoughtGivesNothingMore) {
    startLevel();
    setGold(20);
    BumperQiuRebirth* revive = openRevive();
    ASSERT_NE(revive, nullptr);
    tapWidget(revive->getWidgetGroup(), "reborn_btn_buy");
    // The delayed revive of a video that paid meanwhile finds no offer on the HUD.
    hud_->GameResurrection();
    // The one entry is from the purchase; the late call adds no second one and counts no
    // resurrection.
    EXPECT_EQ(hud_->added.size(), 1u);
    EXPECT_EQ(hud_->resurrections, 0);
}

TEST_F(ReviveDialogTest, TheHudsCoinRefreshReachesTheOffer) {
    startLevel();
    setGold(5);
    BumperQiuRebirth* revive = openRevive();
    ASSERT_NE(revive, nullptr);
    // 5 to 12 crosses the price, so the refresh must update both the label and the buy button of
    // an offer that is already open.
    setGold(12);
    InLevelDialogs::shared()->refreshCoins(revive);
    EXPECT_EQ(dynamic_cast<engine::AtlasLabel*>(widget(revive, "AtlasLabel_coins"))->getStringValue(), "12");
    EXPECT_TRUE(widget(revive, "reborn_btn_buy")->isEnabled());
}

}  // namespace
