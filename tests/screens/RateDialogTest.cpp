// The rate dialog: the thresholds it stores, what follows each answer, its busy time, and a
// revive that takes the dialog off the HUD while the dialog is still closing.
#include "DialogsTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/storage/KeyValueStore.h"
#include "screens/BumperQiuPraise.h"
#include "screens/InLevelDialogs.h"

namespace {

using dialogstest::DialogsTest;

// Answers the rate dialog in different situations and checks the stored threshold, the rated mark
// and what the HUD is asked to do next. openRate sets the outcome of the level and puts the dialog
// on the HUD; the HUD counts opened results and revives, and the key-value store keeps the numbers
// between cases. One path matters most: rating after a loss revives the player, and the revive
// takes the dialog off the HUD while its own code still runs.
class RateDialogTest : public DialogsTest {
protected:
    // The outcome is set before the dialog is created, because the label it shows and the way it
    // goes on depend on it.
    BumperQiuPraise* openRate(bool won) {
        GlobalData::sharedGlobalData()->setGameWin(won);
        auto* rate = dynamic_cast<BumperQiuPraise*>(InLevelDialogs::shared()->createRateDialog());
        return open(rate, BumperQiuPraise::kZOrder, BumperQiuPraise::kTag);
    }
    engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }
};

TEST_F(RateDialogTest, EachAnswerRaisesTheThresholdAndLeadsOn) {
    struct Case {
        bool won;
        const char* button;
        int storedBefore;  // -1: never written
        int thresholdAfter;
        bool rated;
        int resultsOpened;
        int resurrections;
    };
    // The numbers fit a start value of 6 when nothing is stored. Declining adds 5 (6 to 11, 20 to
    // 25) and rating doubles (6 to 12, 20 to 40). A revive follows in one combination, rating
    // after a loss; the other cases open the result.
    const Case kCases[] = {
        {true, "btn_close", -1, 11, false, 1, 0},  {false, "btn_close", -1, 11, false, 1, 0},
        {true, "btn_rate", -1, 12, true, 1, 0},    {false, "btn_rate", -1, 12, true, 0, 1},
        {false, "btn_close", 20, 25, false, 1, 0}, {true, "btn_rate", 20, 40, true, 1, 0},
    };
    recordHostMethod(OpJni::kHostClass, "callViewInMarket", "()V");
    startLevel();
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.button) + (c.won ? " after a win" : " after a loss"));
        // Removing the key is not the same as storing 0: the cases marked -1 need the dialog to
        // fall back on its own start value.
        store()->removeKey(BumperQiuPraise::kRateLevelKey);
        store()->removeKey(BumperQiuPraise::kHaveRateKey);
        if (c.storedBefore >= 0)
            store()->setIntegerForKey(BumperQiuPraise::kRateLevelKey, c.storedBefore);
        // Clears the result dialog left by the previous case, which would otherwise be found by
        // its tag at the end of this one.
        hud_->removeAllChildren();
        hud_->resultsOpened = hud_->resurrections = 0;
        BumperQiuPraise* rate = openRate(c.won);
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->getWidgetGroup()->getWidgetByName("rate")->isVisible(), c.won);
        EXPECT_EQ(rate->getWidgetGroup()->getWidgetByName("reborn")->isVisible(), !c.won);
        tapWidget(rate->getWidgetGroup(), c.button, 1.2f);
        // No expected threshold is 0, so a write that never happened shows up as the default.
        EXPECT_EQ(store()->getIntegerForKey(BumperQiuPraise::kRateLevelKey, 0), c.thresholdAfter);
        EXPECT_EQ(store()->getBoolForKey(BumperQiuPraise::kHaveRateKey, false), c.rated);
        EXPECT_EQ(hud_->resultsOpened, c.resultsOpened);
        EXPECT_EQ(hud_->resurrections, c.resurrections);
        EXPECT_EQ(hud_->getChildByTag(BumperQiuPraise::kTag), nullptr);
        EXPECT_EQ(hud_->getChildByTag(BumperQiuVictory::kTag) != nullptr, c.resultsOpened == 1);
    }
}

TEST_F(RateDialogTest, ASecondPressWithinTheBusyTimeIsIgnored) {
    recordHostMethod(OpJni::kHostClass, "callViewInMarket", "()V");
    startLevel();
    BumperQiuPraise* rate = openRate(false);
    ASSERT_NE(rate, nullptr);
    engine::TouchGroup* widgets = rate->getWidgetGroup();
    touches()->tap(nextTouch_++, centreOf(widgets->getWidgetByName("btn_rate")));
    EXPECT_TRUE(rate->isBusy());
    // The second tap comes 0.3 s after the first and is ignored; at 0.6 s the dialog is free
    // again. The busy time therefore ends somewhere between the two.
    stepSeconds(0.3f);
    touches()->tap(nextTouch_++, centreOf(widgets->getWidgetByName("btn_close")));
    stepSeconds(0.1f);
    EXPECT_EQ(hud_->resultsOpened, 0) << "the decline came within the busy time";
    stepSeconds(0.2f);
    EXPECT_FALSE(rate->isBusy());
    stepSeconds(1.0f);
    // 12 is the value for rating alone. A decline that slipped through would have changed it and
    // opened a result.
    EXPECT_EQ(store()->getIntegerForKey(BumperQiuPraise::kRateLevelKey, 0), 12);
    EXPECT_EQ(hud_->resurrections, 1);
    EXPECT_EQ(hostMethodsCalled(), std::vector<std::string>{"callViewInMarket"});
}

// The revive removes the rate dialog (tag 81111) from the HUD; the dialog then finishes its own
// removal. Run under the sanitizer build, a dialog that did not keep itself alive fails here.
TEST_F(RateDialogTest, RatingAfterALossSurvivesTheReviveThatRemovesIt) {
    startLevel();
    BumperQiuPraise* rate = openRate(false);
    ASSERT_NE(rate, nullptr);
    // Called directly, so the answer, the revive and the removal all happen within this one call.
    // The plain pointer must not be used after it, since the HUD has let go of the dialog.
    rate->CloseRate();
    EXPECT_EQ(hud_->resurrections, 1);
    EXPECT_EQ(hud_->getChildByTag(BumperQiuPraise::kTag), nullptr);
    EXPECT_TRUE(hud_->getChildren().empty());
    // Runs two more frames, so that anything the dialog left scheduled would show itself.
    step(2);
}

}  // namespace

namespace {

TEST_F(RateDialogTest, WithoutItsLayoutTheDialogMovesOnInsteadOfLockingTheLevel) {
    // A broken layout file comes first in the search paths.
    useSearchPaths({folder_, BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
    write("UI/FiveStar_UI.ExportJson", "{ not a layout");
    startLevel();
    // 9 would become 14 by declining or 18 by rating, so finding 9 at the end proves that neither
    // answer was recorded.
    store()->setIntegerForKey(BumperQiuPraise::kRateLevelKey, 9);
    GlobalData::sharedGlobalData()->setGameWin(false);
    // Holds a reference of its own, so the pointer stays valid below whenever the HUD drops the
    // dialog.
    engine::RefPtr<BumperQiuPraise> rate(BumperQiuPraise::create());
    ASSERT_NE(rate.get(), nullptr);
    hud_->addChild(rate.get(), BumperQiuPraise::kZOrder, BumperQiuPraise::kTag);
    EXPECT_EQ(rate->getWidgetGroup(), nullptr);
    step(2);
    EXPECT_EQ(hud_->getChildByTag(BumperQiuPraise::kTag), nullptr);
    // Although the level was lost, the dialog goes on to the result as after a decline, so the
    // player is not left without a way out.
    EXPECT_EQ(hud_->resultsOpened, 1);
    EXPECT_EQ(store()->getIntegerForKey(BumperQiuPraise::kRateLevelKey, 0), 9);
    EXPECT_TRUE(logged("FiveStar_UI.ExportJson yields no widget"));
}

}  // namespace
