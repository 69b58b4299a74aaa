// The prop purchase dialog: offers enabled by the balance, a purchase at exactly the price, the
// message on every close, and a prop number without offers.
#include "DialogsTestSupport.h"
#include "data/UiConfigRead.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Label.h"
#include "screens/BumperQiuBuyLayer.h"
#include "screens/InLevelDialogs.h"
#include "screens/WatchAndDownloadReward.h"

namespace {

using dialogstest::DialogsTest;
using dialogstest::NotificationLog;

// Opens the purchase dialog over a fake HUD and checks its three offers, the balance, the prop
// stock and the message posted on closing. A test first calls startLevel, which creates the HUD,
// and then openBuy, which stores the prop and the gold in the shared GlobalData before it builds
// the dialog. Prices and amounts are read from the same configuration the dialog uses, so new
// prices do not break the tests. The buttons are listed in the order of the offers, which lets one
// index serve both.
const char* const kBuyButtons[] = {"btn_buy_1", "btn_buy_3", "btn_buy_9"};

class BuyDialogTest : public DialogsTest {
protected:
    // The prop and the balance are stored before the dialog is created, so it opens with them. A
    // dialog that is missing or of another type becomes null in the cast, and open then reports a
    // failure and returns null.
    BumperQiuBuyLayer* openBuy(int prop, int gold) {
        GlobalData::sharedGlobalData()->setBuySkillType(prop);
        GlobalData::sharedGlobalData()->SetUserGold(gold);
        auto* buy = dynamic_cast<BumperQiuBuyLayer*>(InLevelDialogs::shared()->createBuyDialog());
        return open(buy, BumperQiuBuyLayer::kZOrder);
    }
    // There is no range check, so the prop must have offers. The test with props that have none
    // asks the dialog's own offers() instead.
    static const SKILLIT& offer(int prop, int k) {
        return UiConfigRead::getInstance()->skillitems[prop].param[k];
    }
    bool enabled(BumperQiuBuyLayer* buy, int k) {
        return buy->getWidgetGroup()->getWidgetByName(kBuyButtons[k])->isEnabled();
    }
};

TEST_F(BuyDialogTest, APriceEqualToTheBalanceIsAllowedAndLeavesNothing) {
    startLevel();
    ASSERT_GE(UiConfigRead::getInstance()->skillitems.size(), 3u);
    for (int prop = 0; prop < 3; ++prop) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("prop " + std::to_string(prop) + ", offer " + std::to_string(k + 1));
            // A new log for every pass means the single message counted below belongs to this
            // purchase.
            NotificationLog log({BumperQiuBuyLayer::kBoughtMessage});
            const SKILLIT& chosen = offer(prop, k);
            // The stock starts at zero, so after the purchase it must equal the amount of the
            // chosen offer.
            GlobalData::sharedGlobalData()->SetXXSkillNum(prop, 0);
            BumperQiuBuyLayer* buy = openBuy(prop, chosen.goldnumber);
            ASSERT_NE(buy, nullptr);
            EXPECT_TRUE(enabled(buy, k));
            // Dearer offers than this one stay disabled.
            for (int other = 0; other < 3; ++other)
                EXPECT_EQ(enabled(buy, other), offer(prop, other).goldnumber <= chosen.goldnumber);
            // The short wait of 0.05 s lets the press take effect while the dialog is still there,
            // so its buying state can be read.
            tapWidget(buy->getWidgetGroup(), kBuyButtons[k], 0.05f);
            EXPECT_TRUE(buy->isBuying());
            EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 0);
            EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(prop), chosen.beishunumber);
            // Further presses are ignored until the dialog is gone.
            tapWidget(buy->getWidgetGroup(), "item_btn_close", kActionTime);
            EXPECT_EQ(log.posted.size(), 1u);
            EXPECT_TRUE(hud_->getChildren().empty());
        }
    }
}

TEST_F(BuyDialogTest, OneCoinShortDisablesTheOfferAndBuysNothing) {
    startLevel();
    const SKILLIT& cheapest = offer(1, 0);
    BumperQiuBuyLayer* buy = openBuy(1, cheapest.goldnumber - 1);
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(enabled(buy, 0));
    GlobalData::sharedGlobalData()->SetXXSkillNum(1, 0);
    // The direct call goes round the disabled button, so it is the purchase itself that has to
    // refuse.
    EXPECT_FALSE(buy->sureBuy(1));
    EXPECT_FALSE(buy->isBuying());
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), cheapest.goldnumber - 1);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(1), 0);
}

TEST_F(BuyDialogTest, ClosingPostsTheMessageOnceAndShowsTheNotice) {
    startLevel();
    NotificationLog log({BumperQiuBuyLayer::kBoughtMessage});
    BumperQiuBuyLayer* buy = openBuy(2, 500);
    ASSERT_NE(buy, nullptr);
    auto* notice = dynamic_cast<engine::Label*>(buy->getWidgetGroup()->getWidgetByName("item_text"));
    ASSERT_NE(notice, nullptr);
    std::string expected;
    // The expected text comes from the configuration. If several entries named prop 2, the last
    // would count.
    for (const BUYNOTICE& entry : UiConfigRead::getInstance()->buy_notice)
        if (entry.skillth == 2)
            expected = entry.noticestr;
    EXPECT_EQ(notice->getStringValue(), expected);
    EXPECT_EQ(dynamic_cast<engine::AtlasLabel*>(buy->getWidgetGroup()->getWidgetByName("AtlasLabel_coins"))
                  ->getStringValue(),
              "500");
    // The second press follows after 0.05 s, while the dialog is still closing, and must not post
    // again.
    tapWidget(buy->getWidgetGroup(), "item_btn_close", 0.05f);
    tapWidget(buy->getWidgetGroup(), "item_btn_close", kActionTime);
    EXPECT_EQ(log.posted.size(), 1u);
    EXPECT_TRUE(hud_->getChildren().empty());
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 500);
}

TEST_F(BuyDialogTest, APropNumberWithoutOffersSellsNothingAndStillCloses) {
    startLevel();
    // The values lie below the range, just past the three props sold and far outside. The balance
    // of 100000 rules out a lack of coins as the reason for the disabled buttons.
    for (int prop : {-1, 3, 1000}) {
        SCOPED_TRACE(prop);
        NotificationLog log({BumperQiuBuyLayer::kBoughtMessage});
        BumperQiuBuyLayer* buy = openBuy(prop, 100000);
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->offers(), nullptr);
        for (int k = 0; k < 3; ++k)
            EXPECT_FALSE(enabled(buy, k));
        EXPECT_FALSE(buy->sureBuy(1));
        tapWidget(buy->getWidgetGroup(), "item_btn_close", kActionTime);
        EXPECT_EQ(log.posted.size(), 1u);
        EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 100000);
    }
}

TEST_F(BuyDialogTest, TheCoinButtonHidesTheShopUntilTheFreeCoinsDialogCloses) {
    // The host's answer is set up before the level starts, so a free-coins offer exists when the
    // coin button is pressed.
    recordHostMethod(OpJni::kHostClass, "hasOffer", "()Z", true);
    startLevel();
    NotificationLog log({BumperQiuBuyLayer::kBoughtMessage});
    BumperQiuBuyLayer* buy = openBuy(0, 0);
    ASSERT_NE(buy, nullptr);
    tapWidget(buy->getWidgetGroup(), "btn_coins", kActionTime);
    auto* freeCoins = firstChildOfType<WatchAndDownloadReward>(buy);
    ASSERT_NE(freeCoins, nullptr);
    // The widgets and the shade are hidden one by one because the free-coins dialog is a child of
    // the shop and would vanish with it.
    EXPECT_FALSE(buy->getWidgetGroup()->isVisible());
    EXPECT_FALSE(buy->getChildByTag(BumperQiuBuyLayer::kShadeTag)->isVisible());

    // The balance is changed while the shop is hidden. The offer can only become enabled if the
    // shop reads the balance again on its return.
    GlobalData::sharedGlobalData()->SetUserGold(offer(0, 0).goldnumber);
    tapWidget(freeCoins->getWidgetGroup(), "btn_close", kActionTime);
    EXPECT_EQ(firstChildOfType<WatchAndDownloadReward>(buy), nullptr);
    EXPECT_TRUE(buy->getWidgetGroup()->isVisible());
    EXPECT_TRUE(enabled(buy, 0)) << "refreshed with the coins earned";
    // Hiding the shop is not closing it, so the message has not been posted yet.
    EXPECT_TRUE(log.posted.empty());
}

}  // namespace
