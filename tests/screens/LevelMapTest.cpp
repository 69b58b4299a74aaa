// The level map: where its list rests, what each level button shows, and where a tap leads.
#include "ScreensTestSupport.h"
#include "data/GameTags.h"
#include "engine/armature/Armature.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "screens/BumperQiuActing.h"
#include "screens/BumperQiuGiftAward.h"
#include "screens/BumperQiuGoldsLayer.h"
#include "screens/CoinsReward.h"
#include "screens/DeveloperScreens.h"
#include "screens/IsLockSprite.h"
#include "screens/MenuEx.h"
#include "screens/OperationLayer.h"

namespace {

using screenstest::ScreensTest;

// Player state is written before the map is opened: the helpers build a new map on each call, and
// the checks read what that map was built from. starsOn and labelsOn look at direct children only,
// so a test has to pass the exact node that carries the pictures or labels.
class LevelMapTest : public ScreensTest {
protected:
    // Start-up, then the level map straight from the main scene (as after a level).
    OperationLayer* openLevelMap() {
        engine::Director::getInstance()->replaceScene(TechnologyScene::scene(TechnologyScene::kLevelMap));
        // The replaced scene needs frames before it runs; asked at once, mainScene() would not yet
        // answer for the new map.
        stepSeconds(0.5f);
        return mainScene() ? mainScene()->getLevelMap() : nullptr;
    }

    // Start-up with levels 1 to 8 open and `current` the player's level, the map, and a tap on
    // the card of `level`. The map, or null when it or the card did not show.
    OperationLayer* tapLevelCard(int level, int current) {
        startAtMainMenu();
        UserData::sharedUserData()->SetUnlockLevel(8);
        // The current level also decides where the list rests, so it has to bring the card of
        // `level` into view. Otherwise buttonOf can find no cell and the helper gives up with
        // null.
        UserData::sharedUserData()->currentLevel = current;
        OperationLayer* map = openLevelMap();
        IsLockSprite* card = map ? buttonOf(map, level) : nullptr;
        if (!card)
            return nullptr;
        // No frame is stepped after the tap. Callers can check what the tap changed at once, and
        // step themselves for what needs a frame, such as a scene change.
        touches()->tap(1, centreOf(card->getButton()));
        return map;
    }

    IsLockSprite* buttonOf(OperationLayer* map, int level) {
        // Levels count from 1 and cells from 0, so level 7 is cell 6. Level 0 must not be passed:
        // the cast would turn -1 into a huge index.
        engine::TableViewCell* cell = map->getTableView()->cellAtIndex(static_cast<unsigned>(level - 1));
        return cell ? firstChildOfType<IsLockSprite>(cell) : nullptr;
    }

    // The star pictures on a node, as 'g'old and 'o'ff.
    static std::string starsOn(engine::Node* node) {
        engine::TextureCache* cache = engine::TextureCache::getInstance();
        // Stars are told apart by texture address. This relies on the cache handing out the same
        // texture for a path that the buttons have already loaded.
        engine::Texture2D* gold = cache->addImage(IsLockSprite::kGoldStar);
        engine::Texture2D* grey = cache->addImage(IsLockSprite::kGreyStar);
        std::string stars;
        // Child order gives the letter order: two stars earned out of three read "ggo". Children
        // with another picture add nothing, so a padlock leaves no trace in the string.
        for (engine::Node* child : node->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() == gold)
                stars += 'g';
            else if (sprite && sprite->getTexture() == grey)
                stars += 'o';
        }
        return stars;
    }

    static std::vector<std::string> labelsOn(engine::Node* node) {
        std::vector<std::string> texts;
        // Texts come in child order, so the comparisons below also fix that the level number is
        // added before the score.
        for (engine::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(child))
                texts.push_back(label->getString());
        }
        return texts;
    }
};

TEST_F(LevelMapTest, ContentOffsetFollowsTheCurrentLevel) {
    startAtMainMenu();
    // The offsets below are worked out for 30 levels, so the count is set here instead of being
    // taken from the configuration.
    UiConfigRead::getInstance()->levelCount = 30;
    UserData::sharedUserData()->SetUnlockLevel(10);
    const float h = OperationLayer::kCellHeight;  // size factor 1 on a 720 x 1280 screen
    // All four offsets fit (level + 3 - 30) * h + h / 2 with the bracket held at 0 or below. Level
    // 10 gives -17h + h/2, level 3 gives -24h + h/2, and level 28 would give +1, so it rests at
    // h/2.
    struct Case {
        int currentLevel;
        float offset;
    };
    // 0 stands for "after the main menu": the highest unlocked level (10) places the list.
    const Case kCases[] = {{0, (10 - 30 + 3) * h + h / 2},
                           {3, (6 - 30) * h + h / 2},
                           {10, (10 - 30 + 3) * h + h / 2},
                           {28, h / 2}};
    for (const Case& c : kCases) {
        // Set before the map opens, because the list is placed from it. Each pass gets a map of
        // its own, so no scroll position carries over from the case before.
        UserData::sharedUserData()->currentLevel = c.currentLevel;
        OperationLayer* map = openLevelMap();
        ASSERT_NE(map, nullptr);
        EXPECT_FLOAT_EQ(map->getTableView()->getContentOffset().y, c.offset) << "level " << c.currentLevel;
        EXPECT_EQ(map->getTableView()->getNumberOfCells(), 30u);
    }
    // The same rule asked directly: level 4 gives -23h + h/2. Level 27 is the edge, where 27 + 3 -
    // 30 is exactly 0 and the cap starts to matter for the levels after it.
    EXPECT_FLOAT_EQ(OperationLayer::contentOffsetFor(4, 30, h), (4 - 27) * h + h / 2);
    EXPECT_FLOAT_EQ(OperationLayer::contentOffsetFor(27, 30, h), h / 2 * 1);
}

TEST_F(LevelMapTest, ButtonsShowLocksStarsNumbersAndScores) {
    startAtMainMenu();
    UserData* user = UserData::sharedUserData();
    user->SetUnlockLevel(3);
    user->SetLevelStarNum(2, 2);
    user->SetLevelScore(2, 4321);
    user->currentLevel = 1;
    // With five levels and three unlocked, the short list holds each kind of button checked here:
    // level 2 open, level 4 locked, and level 5 locked and last.
    UiConfigRead::getInstance()->levelCount = 5;
    OperationLayer* map = openLevelMap();
    ASSERT_NE(map, nullptr);

    IsLockSprite* two = buttonOf(map, 2);
    ASSERT_NE(two, nullptr);
    EXPECT_FALSE(two->isLocked());
    EXPECT_TRUE(two->getButton()->isEnabled());
    EXPECT_EQ(two->getButton()->getTag(), 6002);
    EXPECT_EQ(two->getMenu()->getTouchPriority(), IsLockSprite::kMenuTouchPriority);
    // A menu item shows one face at rest and the other while pressed. Both need the stars and
    // labels, or they would vanish under the finger.
    for (engine::Node* face : {two->getButton()->getNormalImage(), two->getButton()->getSelectedImage()}) {
        EXPECT_EQ(starsOn(face), "ggo");
        EXPECT_EQ(labelsOn(face), (std::vector<std::string>{"2", "4321"}));
    }

    // One past the unlocked level: disabled, three grey stars, its number but no score.
    IsLockSprite* four = buttonOf(map, 4);
    ASSERT_NE(four, nullptr);
    EXPECT_TRUE(four->isLocked());
    EXPECT_FALSE(four->getButton()->isEnabled());
    // A locked card has its grey stars on the button itself, while an open card has them on each
    // face. The labels are on the faces in both cases.
    EXPECT_EQ(starsOn(four->getButton()), "ooo");
    for (engine::Node* face : {four->getButton()->getNormalImage(), four->getButton()->getSelectedImage()})
        EXPECT_EQ(labelsOn(face), std::vector<std::string>{"4"});
    // The last configured level, locked, shows its padlock and number alone.
    IsLockSprite* five = buttonOf(map, 5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(starsOn(five->getButton()), "");
    EXPECT_EQ(labelsOn(five->getButton()->getNormalImage()), std::vector<std::string>{"5"});
}

TEST_F(LevelMapTest, TappingLevelThreeStartsItThroughTheLoadingScreen) {
    ASSERT_NE(tapLevelCard(3, 1), nullptr);
    // The choice is stored during the tap itself, before any frame runs; the loading screen
    // follows with the next frame.
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 3);
    step(1);
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_NE(firstChildOfType<BumperQiuActing>(runningScene()), nullptr);
    // After 1 + 114 frames the loading screen must still be up, and 12 frames later, at 127, the
    // game layer must be there. Changing the loading pace means changing both numbers.
    step(19 * 6);
    EXPECT_NE(firstChildOfType<BumperQiuActing>(runningScene()), nullptr);
    step(12);
    EXPECT_NE(childOfRunningScene<PlayerAbilityScene>(GameTags::kGameLayer), nullptr);
}

// A level file that gives no shots would be a board that never ends: the loading screen leads
// back to the map instead, and says why.
TEST_F(LevelMapTest, ALevelThatCannotBePlayedLeadsBackToTheMap) {
    // The file has to be in place, and the search paths set, before tapLevelCard starts the game
    // and taps the card.
    write("EmigratedLeve/Level_3.json", "{\"BallNumber\": 0}");
    // The test's own folder comes first, so its Level_3.json is found ahead of any other, while
    // everything else still comes from the usual resource folders.
    useSearchPaths({folder_, BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
    ASSERT_NE(tapLevelCard(3, 1), nullptr);
    step(1);
    EXPECT_NE(firstChildOfType<BumperQiuActing>(runningScene()), nullptr);
    stepSeconds(3);
    // Two things are needed here: the board never opened, and the main scene is back with a map.
    // An empty scene would pass the first check alone.
    EXPECT_EQ(childOfRunningScene<PlayerAbilityScene>(GameTags::kGameLayer), nullptr);
    ASSERT_NE(mainScene(), nullptr);
    EXPECT_NE(mainScene()->getLevelMap(), nullptr);
    EXPECT_TRUE(logged("level 3 cannot be played (EmigratedLeve/Level_3.json gives no shots"));
}

TEST_F(LevelMapTest, TappingLevelSevenOpensTheGiftBox) {
    // Level 7 is also the current level, so the list rests where its card can be tapped.
    OperationLayer* map = tapLevelCard(7, 7);
    ASSERT_NE(map, nullptr);
    step(1);
    auto* gift = childOfRunningScene<BumperQiuGiftAward>(GameTags::kGiftDialog);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getZOrder(), OperationLayer::kGiftZOrder);
    // The same map object is still there, so the gift box lies over the map and no scene was
    // replaced.
    EXPECT_EQ(mainScene()->getLevelMap(), map);
    auto* level =
        dynamic_cast<engine::AtlasLabel*>(gift->getWidgetGroup()->getWidgetByName("AtlasLabel_level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getStringValue(), "7");
}

TEST_F(LevelMapTest, ADragAcrossAButtonStartsNothing) {
    startAtMainMenu();
    // Level 2 is unlocked, so a plain tap on it would start it. Only the drag can be the reason
    // that nothing happens.
    UserData::sharedUserData()->SetUnlockLevel(8);
    UserData::sharedUserData()->currentLevel = 1;
    OperationLayer* map = openLevelMap();
    ASSERT_NE(map, nullptr);
    engine::Vec2 at = centreOf(buttonOf(map, 2)->getButton());
    touches()->touchBegan(1, at);
    // The finger moves 30 units up in two steps and lifts there, so the list gets the chance to
    // treat the touch as a scroll before the release.
    touches()->touchMoved(1, at + engine::Vec2(0, 15));
    touches()->touchMoved(1, at + engine::Vec2(0, 30));
    touches()->touchEnded(1, at + engine::Vec2(0, 30));
    step(2);
    // A tap stores its level at once, so a current level still at 1 shows that the button never
    // fired. The two frames before give a scene change time to show as well.
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 1);
    EXPECT_EQ(mainScene()->getLevelMap(), map);
}

TEST_F(LevelMapTest, RowsAreDrawnOnlyInsideTheListWhileTheTopBarIsNot) {
    startAtMainMenu();
    UserData::sharedUserData()->SetUnlockLevel(8);
    UserData::sharedUserData()->currentLevel = 1;
    OperationLayer* map = openLevelMap();
    ASSERT_NE(map, nullptr);
    // Scrolled so that the first row reaches past the list's top edge.
    engine::TableView* list = map->getTableView();
    list->setContentOffset(list->getContentOffset() + engine::Vec2(0, 60));
    // The renderer is a local object, so the director gets it for a single frame and is set back
    // to null before it goes out of scope.
    engine::NullRenderer renderer;
    renderer.setRecording(true);
    engine::Director::getInstance()->setRenderer(&renderer);
    step(1);
    engine::Director::getInstance()->setRenderer(nullptr);

    // The list is 930 high around the middle of the screen: 640 - 465 = 175 is its bottom edge and
    // 175 + 930 = 1105 its top.
    const engine::Rect view(0, 640 - 465, 720, 930);  // size factor 1 on a 720 x 1280 screen
    const engine::Rect clip = list->getClipRectInWorld();
    EXPECT_NEAR(clip.getMinY(), view.getMinY(), 0.01);
    EXPECT_NEAR(clip.getMaxY(), view.getMaxY(), 0.01);
    int rowsPastAnEdge = 0, drawnAboveTheList = 0;
    // Clipped draws must all carry the list's rectangle, and those reaching past it are counted.
    // Unclipped draws count only when they lie wholly above 1105; others, lower down, are ignored.
    for (const auto& draw : renderer.recordedDraws()) {
        if (draw.clipped) {
            EXPECT_NEAR(draw.clip.getMinY(), view.getMinY(), 0.01);
            EXPECT_NEAR(draw.clip.getMaxY(), view.getMaxY(), 0.01);
            if (draw.bounds.getMaxY() > view.getMaxY() || draw.bounds.getMinY() < view.getMinY())
                ++rowsPastAnEdge;
        } else if (draw.bounds.getMinY() >= view.getMaxY()) {
            ++drawnAboveTheList;  // the top bar
        }
    }
    // Without these two counts the loop would also pass when no row crossed an edge or nothing was
    // drawn above the list.
    EXPECT_GT(rowsPastAnEdge, 0);
    EXPECT_GT(drawnAboveTheList, 0);
}

TEST_F(LevelMapTest, TheDeveloperShortcutScrollsTheListOnceTheMapShows) {
    startAtMainMenu();
    UserData::sharedUserData()->SetUnlockLevel(8);
    UserData::sharedUserData()->currentLevel = 1;
    OperationLayer* first = openLevelMap();
    ASSERT_NE(first, nullptr);
    // Both maps open with the same player state, so the resting offset of the first is the base
    // for the second.
    const float resting = first->getTableView()->getContentOffset().y;
    ASSERT_TRUE(DeveloperScreens::open("levelmap", 60));
    stepSeconds(0.5f);
    // The map is fetched again because the shortcut may have replaced the scene that owned
    // `first`, which must not be used from here on.
    OperationLayer* map = mainScene() ? mainScene()->getLevelMap() : nullptr;
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->getTableView()->getContentOffset().y, resting + 60);
    step(10);
    EXPECT_FLOAT_EQ(map->getTableView()->getContentOffset().y, resting + 60) << "moved once only";
}

TEST_F(LevelMapTest, CoinsShowWithTheFreeCoinButtonsOnlyWhenAVideoIsReady) {
    startAtMainMenu();
    // A balance below zero is shown as "0" rather than with a minus sign.
    GlobalData::sharedGlobalData()->SetUserGold(-40);
    OperationLayer* map = openLevelMap();
    ASSERT_NE(map, nullptr);
    engine::TouchGroup* bar = map->getTopBar();
    auto* coins = dynamic_cast<engine::AtlasLabel*>(bar->getWidgetByName("AtlasLabel_coins"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getStringValue(), "0");
    EXPECT_FALSE(bar->getWidgetByName("btn_FreeCoins")->isVisible());
    EXPECT_FALSE(bar->getWidgetByName("btn_coins")->isEnabled());
    EXPECT_FALSE(bar->getWidgetByName("btn_add")->isVisible());

    // The answer has to be in place before the map opens, and the map is opened a second time
    // below so that its buttons are set up from it.
    recordHostMethod(OpJni::kHostClass, "callIsVideoReady", "()Z", true);
    GlobalData::sharedGlobalData()->SetUserGold(75);
    map = openLevelMap();
    bar = map->getTopBar();
    EXPECT_EQ(dynamic_cast<engine::AtlasLabel*>(bar->getWidgetByName("AtlasLabel_coins"))->getStringValue(),
              "75");
    EXPECT_TRUE(bar->getWidgetByName("btn_FreeCoins")->isVisible());
    EXPECT_TRUE(bar->getWidgetByName("btn_coins")->isEnabled());
    EXPECT_TRUE(bar->getWidgetByName("btn_add")->isVisible());
    // The offer wall is not asked while a video is ready.
    for (const std::string& method : hostMethodsCalled())
        EXPECT_NE(method, "hasOffer");

    tapWidget(bar, "btn_coins");
    EXPECT_NE(mainScene()->getFreeCoinsDialog(), nullptr);
}

// The green "+" beside the balance is where a player taps first: it opens the free-coins dialog
// like the rest of the balance, once.
TEST_F(LevelMapTest, ThePlusBesideTheBalanceOpensTheFreeCoinsDialog) {
    startAtMainMenu();
    recordHostMethod(OpJni::kHostClass, "callIsVideoReady", "()Z", true);
    OperationLayer* map = openLevelMap();
    ASSERT_NE(map, nullptr);
    tapWidget(map->getTopBar(), "btn_add");
    EXPECT_NE(mainScene()->getFreeCoinsDialog(), nullptr);
    // One sound for one tap: a count of two would mean that the tap was handled twice.
    EXPECT_EQ(effectCount("voice/btn.ogg"), 1);
}

TEST_F(LevelMapTest, ACoinRewardOfOneHundredIsCreditedOnceOnTheMap) {
    startAtMainMenu();
    GlobalData::sharedGlobalData()->SetUserGold(200);
    OperationLayer* map = openLevelMap();
    ASSERT_NE(map, nullptr);

    // The host's callback is called directly, with only the amount filled in. The popup is on the
    // running scene as soon as the call comes back, without a frame in between.
    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 100);
    auto* reward = firstChildOfType<BumperQiuGoldsLayer>(runningScene());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getZOrder(), 10000);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 200);  // not before half a second
    stepSeconds(0.6f);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 300);
    // The balance is kept in two places, and the reward has to reach both.
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 300);
    auto* coins = dynamic_cast<engine::AtlasLabel*>(map->getTopBar()->getWidgetByName("AtlasLabel_coins"));
    // This is the map opened before the reward, so its label was refreshed in place.
    EXPECT_EQ(coins->getStringValue(), "300");
    // The coin shower rains over the map.
    auto* shower = firstChildOfType<engine::Armature>(map);
    ASSERT_NE(shower, nullptr);
    EXPECT_EQ(shower->getName(), "vfx_coin");
    EXPECT_NE(shower->getArmatureData(), nullptr);
    // The popup shows ":100" (the atlas draws ':' as a times sign).
    bool amountShown = false;
    // The amount sits two levels down, on a child of one of the popup's children, so direct
    // children alone would not show it.
    for (engine::Node* child : reward->getChildren()) {
        for (engine::Node* inner : child->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(inner))
                amountShown = amountShown || label->getString() == ":100";
        }
    }
    EXPECT_TRUE(amountShown);
    stepSeconds(4.5f);
    EXPECT_EQ(firstChildOfType<BumperQiuGoldsLayer>(runningScene()), nullptr);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 300);
    // The popup has left the scene and may be destroyed, so `reward` serves only as an address to
    // look up. It must not be dereferenced here.
    EXPECT_FALSE(touches()->hasDelegate(reward));
    // The shower over the map ends by itself soon after the popup: no coin keeps falling.
    stepSeconds(1.0f);
    EXPECT_EQ(firstChildOfType<engine::Armature>(map), nullptr);
}

TEST_F(LevelMapTest, ARewardOverAnotherSceneShowsButCreditsNothing) {
    startAtMainMenu();
    GlobalData::sharedGlobalData()->SetUserGold(50);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The empty scene must be running before the reward arrives, or the main scene would still be
    // there to take the coins.
    step(1);
    Java_com_mirvanplug_OpMain_coinsReward(nullptr, nullptr, 100);
    // One second is well past the half second after which the map would have been credited, and
    // short enough for the popup to be still showing.
    stepSeconds(1.0f);
    auto* reward = firstChildOfType<BumperQiuGoldsLayer>(runningScene());
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(reward->isCredited());
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), 50);
}

}  // namespace
