// The desktop's keys and game controllers playing the real game through SDL's event queue: every
// press becomes the virtual finger's touches or the back key, and the game's own rules decide.
#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/GamepadInput.h"
#include "app/desktop/LevelAim.h"
#include "board/ExhibitionMapLayer.h"
#include "board/ReadyBubbles.h"
#include "board/Shoot.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "screens/BumperQiuStopGame.h"
#include "screens/OperationLayer.h"
#include "screens/TechnologyScene.h"
#include "tests/desktop/KeyPlayTestSupport.h"

namespace {

using keyplay::KeyPlayTest;

constexpr int kAimLevel = 301;  // three red on the left of the top row, blue beside them
constexpr double kPi = 3.14159265358979323846;

// Degrees from straight up (right positive) at which the launch position sees `target`.
float angleTowards(const engine::Vec2& from, const engine::Vec2& target) {
    return static_cast<float>(std::atan2(target.x - from.x, target.y - from.y) * 180 / kPi);
}

TEST_F(KeyPlayTest, ALevelIsPlayedToItsEndByKeysOnly) {
    startGame();
    playLevel(kAimLevel);
    EXPECT_EQ(aim().angle(), 0) << "the aim starts straight up";

    // The middle red of the top row, as drawn; the aim turns left while the key is held.
    engine::Node* red = hud()->getBoard()->getBubble(0, 1)->getSprite();
    const engine::Vec2 redAt = red->getParent()->convertToWorldSpace(red->getPosition());
    const engine::Vec2 launch = hud()->getBoard()->convertToWorldSpace(hud()->getBoard()->getReadyPos(1));
    const float wanted = angleTowards(launch, redAt);
    ASSERT_LT(wanted, -5);
    key(SDLK_LEFT, true);
    ASSERT_TRUE(framesUntil([&] { return aim().angle() <= wanted; }, 600));
    key(SDLK_LEFT, false);
    frames(2);
    EXPECT_TRUE(controls()->finger().isHolding()) << "the finger rests on the aim";
    EXPECT_TRUE(aim().guideShows()) << "the game's guide shows the aim";
    const float kept = aim().angle();

    press(SDLK_SPACE);
    EXPECT_EQ(hud()->getLaveBubbleNum(), 1) << "one shot taken";
    EXPECT_EQ(aim().angle(), kept) << "the aim is kept between shots";
    ASSERT_TRUE(framesUntil([this] { return !hud() || hud()->hasEndDialog(); }, 3000));
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());

    // The dialogs by keys: the offer to rate closed, then the result dialog's menu button.
    ASSERT_TRUE(pressByKeys("btn_close"));
    ASSERT_TRUE(pressByKeys("btn_menu"));
    EXPECT_TRUE(framesUntil([this] { return !hud(); }, 900)) << "the result dialog led out of the level";
}

// Tab swaps the ready bubbles and 1 puts the bomb on the current one, both by the finger's taps
// on the launcher and the prop slot, while the aim rests; pressing the mouse then lifts the keys'
// finger without a shot.
TEST_F(KeyPlayTest, TabSwapsAPropKeyTakesItsPropAndTheMouseTakesOver) {
    startGame();
    playLevel(kAimLevel);
    press(SDLK_RIGHT);
    ASSERT_TRUE(controls()->finger().isHolding());
    const Shoot* before = hud()->getBoard()->getReadyBubbles()->getCurrentBubble();
    press(SDLK_TAB);
    ASSERT_TRUE(framesUntil([&] { return aim().letsAim(); }, 120));
    EXPECT_NE(hud()->getBoard()->getReadyBubbles()->getCurrentBubble(), before) << "swapped";
    EXPECT_EQ(hud()->getLaveBubbleNum(), 2) << "a swap is no shot";

    frames(2);
    ASSERT_TRUE(controls()->finger().isHolding()) << "the aim rests again after the swap";
    press(SDLK_1);
    frames(2);
    EXPECT_TRUE(hud()->getBoard()->getReadyBubbles()->getCurrentBubble()->getIsZhaDan());
    EXPECT_TRUE(aim().guideShows()) << "the guide is back over the bomb";

    mouse(SDL_MOUSEBUTTONDOWN, engine::Vec2(100, 100));
    frames(1);
    EXPECT_FALSE(controls()->finger().isHolding());
    mouse(SDL_MOUSEBUTTONUP, engine::Vec2(100, 100));
    frames(2);
    EXPECT_EQ(hud()->getLaveBubbleNum(), 2) << "nothing was shot";
}

// A prop key with none of that prop left taps the slot all the same: its buy button, which lies
// over it then, opens the purchase dialog as a finger there would.
TEST_F(KeyPlayTest, APropKeyWithNoneLeftOpensThePurchaseAsATapThereWould) {
    startGame();
    playLevel(kAimLevel);
    GlobalData::sharedGlobalData()->SetXXSkillNum(hud()->getSlotProp(2), 0);
    frames(2);
    press(SDLK_2);
    EXPECT_TRUE(framesUntil([this] { return hud()->getBuyDialog() != nullptr; }, 30));
    EXPECT_FALSE(hud()->getBoard()->getReadyBubbles()->getCurrentBubble()->getIsHuoQiu());
}

// The same aim by keys and by the mouse lands in the same cell: the keys' finger rests on whole
// design units, which the mouse can press exactly.
TEST_F(KeyPlayTest, AShotAimedByKeysLandsWhereTheSameMouseAimLands) {
    std::pair<int, int> landed[2];
    engine::Vec2 aimedAt;
    for (int run = 0; run < 2; ++run) {
        if (run > 0)
            startAgain();
        srand48(11);
        startGame(kWidth, kHeight);
        playLevel(kAimLevel);
        const auto before = occupied();
        if (run == 0) {
            key(SDLK_RIGHT, true);
            frames(25);
            key(SDLK_RIGHT, false);
            frames(1);
            aimedAt = aim().aimPoint();
            press(SDLK_RETURN);
        } else {
            mouse(SDL_MOUSEBUTTONDOWN, aimedAt);
            frames(1);
            mouse(SDL_MOUSEMOTION, aimedAt);
            frames(1);
            mouse(SDL_MOUSEBUTTONUP, aimedAt);
            frames(1);
        }
        ASSERT_EQ(hud()->getLaveBubbleNum(), 1) << "run " << run;
        ASSERT_TRUE(framesUntil([&] { return occupied().size() > before.size(); }, 600)) << "run " << run;
        for (const auto& cell : occupied()) {
            if (!before.count(cell))
                landed[run] = cell;
        }
    }
    EXPECT_GT(aimedAt.x, 400) << "aimed to the right";
    EXPECT_EQ(landed[0], landed[1]);
}

// P pauses; the arrows move a visible focus between the dialog's buttons and sliders; Enter
// presses the focused one with a tap.
TEST_F(KeyPlayTest, TheFocusMovesBetweenThePauseDialogsButtonsAndPressesOne) {
    startGame();
    playLevel(kAimLevel);
    press(SDLK_p);
    ASSERT_NE(hud()->getPauseDialog(), nullptr);
    engine::Widget* resume = nullptr;
    ASSERT_TRUE(framesUntil(
        [&] {
            auto* dialog = dynamic_cast<BumperQiuStopGame*>(hud()->getPauseDialog());
            resume = dialog ? dialog->getWidgetGroup()->getWidgetByName("btn_resume") : nullptr;
            controls()->look();
            return resume && controls()->focus().canPress(resume);
        },
        600));
    EXPECT_FALSE(controls()->inLevelPlay()) << "the dialog covers the level";
    EXPECT_FALSE(controls()->focus().canPress(aim().pauseButton())) << "nothing under the dialog is offered";

    press(SDLK_LEFT);  // shows the focus
    const engine::Node* first = controls()->focus().focused()->node;
    press(SDLK_RIGHT);
    EXPECT_NE(controls()->focus().focused()->node, first) << "the focus moved";
    for (int i = 0; i < 3 && controls()->focus().focused()->node != resume; ++i)
        press(SDLK_RIGHT);
    ASSERT_EQ(controls()->focus().focused()->node, resume);

    // The music slider is offered too: Enter throws its ball over, and the game snaps it off.
    auto* music = dynamic_cast<engine::Slider*>(dynamic_cast<BumperQiuStopGame*>(hud()->getPauseDialog())
                                                    ->getWidgetGroup()
                                                    ->getWidgetByName("Slider_music"));
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->getPercent(), BumperQiuStopGame::kOnPercent);
    for (int i = 0; i < 4 && controls()->focus().focused()->node != music; ++i)
        press(SDLK_UP);
    ASSERT_EQ(controls()->focus().focused()->node, music);
    press(SDLK_RETURN);
    EXPECT_EQ(music->getPercent(), BumperQiuStopGame::kOffPercent);
    ASSERT_TRUE(pressByKeys("btn_resume"));
    EXPECT_TRUE(framesUntil([this] { return hud()->getPauseDialog() == nullptr; }, 600));
    EXPECT_TRUE(framesUntil(
        [this] {
            controls()->look();
            return controls()->inLevelPlay();
        },
        60))
        << "back in the level";
    EXPECT_EQ(hud()->getLaveBubbleNum(), 2) << "nothing was shot on the way";
}

engine::TableView* mapList() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* main =
        running ? dynamic_cast<TechnologyScene*>(running->getChildByTag(GameTags::kMainScene)) : nullptr;
    auto* map = main ? dynamic_cast<OperationLayer*>(main->getChildByTag(GameTags::kLevelMap)) : nullptr;
    return map ? map->getTableView() : nullptr;
}

// The wheel and Page Down drag the level map's list by the finger's own rules; the focus follows
// to a level's button still in the list's view.
TEST_F(KeyPlayTest, TheWheelScrollsTheLevelMapAndTheFocusFollows) {
    startGame();
    UserData::sharedUserData()->SetUnlockLevel(20);
    DeveloperScreens::open("levelmap");
    ASSERT_TRUE(framesUntil([] { return mapList() != nullptr; }, 900));
    frames(30);
    press(SDLK_DOWN);  // shows the focus
    ASSERT_NE(controls()->focus().focused(), nullptr);
    const float before = mapList()->getContentOffset().y;

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;  // towards the player: what lies further down the list
    push(wheel);
    frames(30);
    const float down = mapList()->getContentOffset().y;
    EXPECT_GT(down, before + 60) << "one notch";
    frames(30);
    EXPECT_EQ(mapList()->getContentOffset().y, down) << "the list does not glide on";

    // Further on, while the focus is on a level's button that scrolls away.
    wheel.wheel.y = -3;
    push(wheel);
    key(SDLK_PAGEDOWN, true);
    frames(60);
    key(SDLK_PAGEDOWN, false);
    EXPECT_GT(mapList()->getContentOffset().y, down + 300);
    const engine::TouchTargets::Target* focused = controls()->focus().focused();
    ASSERT_NE(focused, nullptr) << "the focus followed the scroll";
    EXPECT_TRUE(mapList()->isPointInView(focused->centre));
}

// A game controller plugged in while the game runs works at once: a shoulder and A take a prop,
// A shoots, and pulling the controller out leaves the level as it was.
TEST_F(KeyPlayTest, AGameControllerTakesAPropAndShoots) {
    startGame();
    playLevel(kAimLevel);
    int device = -1;
    SDL_Joystick* stick = plugInController(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    ASSERT_EQ(input_->gamepads().openControllers(), 1u);

    auto tap = [&](SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(stick, button, 1);
        frames(2);
        SDL_JoystickSetVirtualButton(stick, button, 0);
        frames(2);
    };
    // A shoulder chooses the first prop slot (framed on the screen), A puts the bomb on the bubble.
    tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(hud()->getBoard()->getReadyBubbles()->getCurrentBubble()->getIsZhaDan());
    EXPECT_EQ(hud()->getLaveBubbleNum(), 2);

    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(hud()->getLaveBubbleNum(), 1) << "the pad's A shot";

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    frames(2);
    EXPECT_EQ(input_->gamepads().openControllers(), 0u);
    EXPECT_NE(hud(), nullptr) << "the level goes on";
}

// On the level map the pad's stick scrolls the list and its B button is the back key, which
// leaves the map for the main menu.
TEST_F(KeyPlayTest, AGameControllersStickScrollsTheMapAndItsBGoesBack) {
    startGame();
    DeveloperScreens::open("levelmap");
    ASSERT_TRUE(framesUntil([] { return mapList() != nullptr; }, 900));
    frames(30);
    int device = -1;
    SDL_Joystick* stick = plugInController(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    const float before = mapList()->getContentOffset().y;

    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 32767);  // pushed down
    frames(40);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    frames(30);
    const float scrolled = mapList()->getContentOffset().y;
    EXPECT_GT(scrolled, before + 200) << "further down the list";
    frames(30);
    EXPECT_EQ(mapList()->getContentOffset().y, scrolled) << "let go, the stick scrolls no more";

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    frames(2);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 0);
    EXPECT_TRUE(framesUntil([] { return mapList() == nullptr; }, 120)) << "back to the main menu";
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
}

}  // namespace
