// The gift box draws, the free-coins dialog's closing, and the tap-only menu of the level rows.
#include <stdlib.h>

#include "ScreensTestSupport.h"
#include "data/GameTags.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "screens/BumperQiuActing.h"
#include "screens/MenuEx.h"
#include "screens/OperationLayer.h"
#include "screens/WatchAndDownloadReward.h"

namespace {

using screenstest::ScreensTest;

// Checks the gift draw first as plain functions, where rollDraw() supplies a number and
// giftBubblesFor() turns it and the draw's index into 1, 3 or 5 bubbles, and then through taps on
// the real gift box. The draw counter is static and outlives a dialog, so the fixture's reset
// between tests matters, and expected rolls rely on reseeding the process-wide generator. The
// remaining tests close the free-coins dialog while watching its notifications, and send touches
// to a MenuEx in a bare scene to see which presses activate its item.
TEST(GiftDrawTest, OddsImproveWithEachDrawOfTheRun) {
    struct Row {
        int draw;
        int oneBelow;    // r below this: 1 bubble
        int threeBelow;  // r below this (and not 1): 3 bubbles; else 5
    };
    // For draw 0, r from 0 to 19 gives 1 bubble, 20 to 79 gives 3 and 80 to 98 gives 5. By draw 4
    // the 1 is gone: 0 to 59 gives 3 and 60 to 98 gives 5. The row for draw 9 shows that the odds
    // stay there.
    const Row kTable[] = {{0, 20, 80}, {1, 15, 75}, {2, 10, 70}, {3, 5, 65}, {4, 0, 60}, {9, 0, 60}};
    for (const Row& row : kTable) {
        // Indexed by the bubble count itself, so six slots are needed to reach index 5.
        int counts[6] = {};
        for (int r = 0; r <= 98; ++r) {
            const int expected = r < row.oneBelow ? 1 : r < row.threeBelow ? 3 : 5;
            const int got = BumperQiuGiftAward::giftBubblesFor(r, row.draw);
            EXPECT_EQ(got, expected) << "draw " << row.draw << ", r " << r;
            ++counts[got];
        }
        EXPECT_EQ(counts[1] + counts[3] + counts[5], 99);
        // Both limits drop by 5 together, so the share of 3 stays at 60 values while each step
        // moves 5 values from 1 bubble to 5.
        EXPECT_EQ(counts[3], 60) << "draw " << row.draw;
    }
}

TEST(GiftDrawTest, RollsComeFromTheSeededLibraryGenerator) {
    srand48(12345);
    std::vector<int> expected;
    // lrand48() ends at 2147483647, so the scaled value stays below 1 and the product below 99;
    // cutting off the fraction gives 0 to 98.
    for (int i = 0; i < 50; ++i)
        expected.push_back(static_cast<int>(lrand48() * (1.0 / 2147483648.0) * 99));
    // Starts the same sequence again. The two runs agree only if rollDraw() takes exactly one
    // lrand48() value per call.
    srand48(12345);
    for (int i = 0; i < 50; ++i) {
        const int r = BumperQiuGiftAward::rollDraw();
        EXPECT_EQ(r, expected[i]);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 98);
    }
}

class GiftBoxTest : public ScreensTest {
protected:
    // Reaches the gift box by way of the level map: a new scene opens on the map, has half a
    // second to settle, and then goToMainScene() brings up the dialog. Returns null if no gift
    // dialog is on the running scene.
    BumperQiuGiftAward* openGift() {
        UserData::sharedUserData()->SetUnlockLevel(8);
        UserData::sharedUserData()->currentLevel = 7;
        engine::Director::getInstance()->replaceScene(TechnologyScene::scene(TechnologyScene::kLevelMap));
        stepSeconds(0.5f);
        mainScene()->getLevelMap()->goToMainScene(nullptr);
        step(1);
        return childOfRunningScene<BumperQiuGiftAward>(GameTags::kGiftDialog);
    }
    // The box is hit at half the visible width and at the panel's own height, so the point follows
    // the layout.
    engine::Vec2 boxPoint(BumperQiuGiftAward* gift) {
        return engine::Vec2(engine::Director::getInstance()->getVisibleSize().width / 2, gift->getPanelY());
    }
};

TEST_F(GiftBoxTest, DrawsZeroToFourWithASeededSourceThenPlays) {
    startAtMainMenu();
    // Both values start out wrong on purpose; the checks after opening then prove that the box
    // clears them.
    GlobalData::sharedGlobalData()->setGiftBubbleNum(9);
    GlobalData::sharedGlobalData()->setGiftShow(true);
    BumperQiuGiftAward* gift = openGift();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftShow());
    ASSERT_NE(gift->getChildByTag(BumperQiuGiftAward::kBoxTag), nullptr);

    const long kSeed = 20261223;
    // Seeded after the box has opened, so the opening cannot use up any of the sequence. The
    // expected draws are worked out first and the seed is set again for the taps, which must be
    // the only users of the generator until the loop ends.
    srand48(kSeed);
    std::vector<int> expected;
    for (int draw = 0; draw < 5; ++draw)
        expected.push_back(BumperQiuGiftAward::giftBubblesFor(BumperQiuGiftAward::rollDraw(), draw));
    srand48(kSeed);
    for (int draw = 0; draw < 5; ++draw) {
        touches()->tap(draw + 1, boxPoint(gift));
        EXPECT_EQ(BumperQiuGiftAward::getClickTime(), draw + 1);
        // Each draw replaces the previous number of bubbles; they do not add up.
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), expected[draw]) << "draw " << draw;
        // The reward on show is the one drawn, and only one.
        int rewards = 0;
        // A reward carries the same tag as the box, so a count of 1 means that whatever was there
        // before has been removed.
        for (engine::Node* child : gift->getChildren())
            rewards += child->getTag() == BumperQiuGiftAward::kBoxTag;
        EXPECT_EQ(rewards, 1);
        stepSeconds(0.2f);
    }
    tapWidget(gift->getWidgetGroup(), "btn_ADplay", 0.1f);
    EXPECT_EQ(childOfRunningScene<BumperQiuGiftAward>(GameTags::kGiftDialog), nullptr);
    EXPECT_NE(firstChildOfType<BumperQiuActing>(runningScene()), nullptr);
    // The last draw is the one that counts, and it must survive the change from the map to the
    // level.
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), expected[4]);
}

TEST_F(GiftBoxTest, CloseKeepsTheMapAndTheDrawnBubbles) {
    startAtMainMenu();
    BumperQiuGiftAward* gift = openGift();
    ASSERT_NE(gift, nullptr);
    touches()->tap(1, boxPoint(gift));
    const int drawn = GlobalData::sharedGlobalData()->getGiftBubbleNum();
    // No seed is set here, so the test accepts any of the three possible draws and compares later
    // against the one it got.
    EXPECT_TRUE(drawn == 1 || drawn == 3 || drawn == 5);
    tapWidget(gift->getWidgetGroup(), "btn_close");
    EXPECT_EQ(childOfRunningScene<BumperQiuGiftAward>(GameTags::kGiftDialog), nullptr);
    EXPECT_NE(mainScene()->getLevelMap(), nullptr);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), drawn);
    // A later box goes on counting the run's draws.
    gift = openGift();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(BumperQiuGiftAward::getClickTime(), 1);
}

class FreeCoinsTest : public ScreensTest {};

TEST_F(FreeCoinsTest, ClosingPostsEachNotificationOnceAndTellsTheMainScene) {
    recordHostMethod(OpJni::kHostClass, "callIsVideoReady", "()Z", true);
    recordHostMethod(OpJni::kHostClass, "callVideoPlay", "()V");
    startAtMainMenu();
    TechnologyScene* scene = mainScene();
    tapWidget(scene->getMainMenu()->getWidgetGroup(), "btn_play");
    // Sends the scene the request to open the dialog with the level map as the sender. The map
    // must stay, as the end of the test checks.
    scene->removeThisNode(DelegateCodes::kOpenFreeCoins, scene->getLevelMap());
    WatchAndDownloadReward* dialog = scene->getFreeCoinsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), GameTags::kFreeCoinsDialog);
    EXPECT_EQ(dialog->getZOrder(), TechnologyScene::kFreeCoinsZOrder);
    stepSeconds(0.4f);  // the opening action enables the buttons

    int closed = 0, shopClosed = 0, shopObject = 0;
    // Only the address of this variable matters: it identifies both observers, so one call can
    // remove them.
    int watcher = 0;
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(
        &watcher, [&](void*) { ++closed; }, WatchAndDownloadReward::kFreeCoinsClosed);
    centre->addObserver(
        &watcher,
        [&](void* object) {
            ++shopClosed;
            // The notification's object is read as a pointer to int during the call, and the value
            // is copied because the pointer may not stay valid afterwards.
            shopObject = object ? *static_cast<int*>(object) : 0;
        },
        WatchAndDownloadReward::kShopClosed);

    tapWidget(dialog->getWidgetGroup(), "btn_free");
    EXPECT_EQ(hostMethodsCalled().back(), "callVideoPlay");
    engine::TouchGroup* widgets = dialog->getWidgetGroup();
    // The point is worked out once, while the dialog is certainly there, so the second press needs
    // no look-up in a dialog that is closing.
    engine::Vec2 close = centreOf(widgets->getWidgetByName("btn_close"));
    touches()->tap(10, close);
    stepSeconds(0.15f);
    touches()->tap(11, close);  // a second press while it closes
    stepSeconds(1.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shopClosed, 1);
    EXPECT_EQ(shopObject, 2);
    EXPECT_EQ(scene->getFreeCoinsDialog(), nullptr);
    EXPECT_EQ(firstChildOfType<WatchAndDownloadReward>(scene), nullptr);
    EXPECT_NE(scene->getLevelMap(), nullptr);
    // The observers hold references to this test's local variables, so they must go before those
    // variables do.
    centre->removeAllObservers(&watcher);
}

class MenuExTest : public ScreensTest {
protected:
    // Runs a bare scene with one item, without starting the game. The item is 200 by 100 around
    // the point where presses start, so 25 points of travel still ends on it and a refusal can
    // only come from the distance.
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        menu = MenuEx::create();
        engine::MenuItem* item = engine::MenuItem::create([this](engine::Node*) { ++activations; });
        item->setContentSize(engine::Size(200, 100));
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item->setPosition(360, 640);
        menu->addChild(item);
        scene->addChild(menu);
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
    }
    void pressAndRelease(int id, const engine::Vec2& travel) {
        const engine::Vec2 start(360, 640);
        touches()->touchBegan(id, start);
        touches()->touchMoved(id, start + travel);
        touches()->touchEnded(id, start + travel);
    }
    MenuEx* menu = nullptr;
    int activations = 0;
};

TEST_F(MenuExTest, ActivatesOnlyBelowTwentyPointsOfTravel) {
    struct Case {
        engine::Vec2 travel;
        bool activates;
    };
    // Each axis is measured on its own and without regard to sign: 19 on both axes is about 27 in
    // a straight line and still activates, while 20 on one axis does not.
    const Case kCases[] = {{{19, 0}, true},  {{20, 0}, false},  {{-19, 19}, true},
                           {{0, 25}, false}, {{0, -20}, false}, {{0, 0}, true}};
    int id = 1;
    for (const Case& c : kCases) {
        activations = 0;
        pressAndRelease(id++, c.travel);
        EXPECT_EQ(activations, c.activates ? 1 : 0) << c.travel.x << ", " << c.travel.y;
        // The menu must be back in its waiting state even after a refused press, or the next touch
        // would not be taken.
        EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
    }
}

TEST_F(MenuExTest, HandsEveryTouchToAnEnabledDelegateLayer) {
    struct Recorder : engine::Layer {
        static Recorder* create() { return engine::autoreleased(new Recorder(), true); }
        bool onTouchBegan(engine::Touch*, engine::Event*) override {
            events += "b";
            return true;
        }
        void onTouchMoved(engine::Touch*, engine::Event*) override { events += "m"; }
        void onTouchEnded(engine::Touch*, engine::Event*) override { events += "e"; }
        std::string events;
    };
    // The layer is never added to a scene, so this reference is what keeps it alive while the menu
    // passes touches to it.
    engine::RefPtr<Recorder> layer(Recorder::create());
    layer->init();
    menu->setTouchDelegateLayer(layer.get());
    pressAndRelease(1, {3, 0});
    EXPECT_EQ(layer->events, "");  // its touch is not enabled
    layer->setTouchEnabled(true);
    pressAndRelease(2, {3, 0});
    EXPECT_EQ(layer->events, "bme");
    // Both presses travel 3 points and activate the item: passing a touch to the layer does not
    // take it away from the menu.
    EXPECT_EQ(activations, 2);
}

}  // namespace
