#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "DesktopHost.h"
#include "app/desktop/DesktopControls.h"
#include "app/desktop/DesktopInput.h"
#include "core/PlayerAbilityScene.h"
#include "data/GameTags.h"
#include "engine/platform/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "hud/PlayerAbilityLayer.h"
#include "screens/DeveloperScreens.h"
#include "tests/board/BoardSceneTestSupport.h"

namespace keyplay {

// The real game in a hidden window on SDL's dummy video driver, with the desktop's keys and
// controllers hooked in as the program hooks them; input goes through SDL's own event queue.
class KeyPlayTest : public boardscene::BoardSceneTest {
protected:
    // The design size, one pixel a design unit (where the mouse must press exact points); other
    // tests take a quarter of the pixels, which the software renderer draws four times as fast.
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;

    void SetUp() override {
        boardscene::BoardSceneTest::SetUp();
        useSearchPaths({BUBBLE_TEST_DIR "/desktop/fixtures/", BUBBLE_SOURCE_DIR "/Resources/",
                        BUBBLE_GENERATED_DIR "/"});
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }

    void TearDown() override {
        stopGame();
        SDL_setenv("SDL_VIDEODRIVER", "", 1);
        boardscene::BoardSceneTest::TearDown();
    }

    void startGame(int width = kWidth / 2, int height = kHeight / 2) {
        backend_ = std::make_unique<engine::SdlBackend>();
        engine::SdlBackend::Config config;
        config.width = width;
        config.height = height;
        config.hidden = true;
        config.vsync = false;
        ASSERT_TRUE(backend_->open(config)) << SDL_GetError();
        DesktopHostOptions host;
        host.width = width;
        host.height = height;
        ASSERT_TRUE(DesktopHost::startApplication(host));
        input_ = std::make_unique<DesktopInput>(*backend_, nullptr);
        frames(2);
    }

    void stopGame() {
        if (!backend_)
            return;
        // As the program ends: the input, the window, then the application and the services.
        input_.reset();
        backend_.reset();
        DesktopHost::stopApplication();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Ends the game and everything the program's teardown ends, then sets the test up afresh, as
    // for a second run of the program.
    void startAgain() {
        TearDown();
        SetUp();
    }

    // The level, through the loading screen, until it lets the player aim.
    void playLevel(int level) {
        DeveloperScreens::openLevel(level);
        ASSERT_TRUE(framesUntil(
            [this] {
                controls()->look();
                return controls()->inLevelPlay() && aim().letsAim();
            },
            900));
    }

    // Frames as the window runs them: SDL's events, then the frame.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            backend_->pumpEvents();
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }

    bool framesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }

    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    static void key(SDL_Keycode code, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        push(event);
    }
    // Pressed for one frame, then let go.
    void press(SDL_Keycode code) {
        key(code, true);
        frames(1);
        key(code, false);
        frames(1);
    }
    static void mouse(Uint32 type, const engine::Vec2& design) {
        SDL_Event event{};
        event.type = type;
        // In a window of the design size (startGame(kWidth, kHeight)): one pixel a design unit,
        // y down.
        const int x = static_cast<int>(design.x), y = kHeight - static_cast<int>(design.y);
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }

    // Moves the focus with the arrow keys until it is on the button called `name` (once it can be
    // pressed), then presses it with Enter; false when the arrows never reach it.
    bool pressByKeys(const std::string& name) {
        auto focusedName = [this] {
            const engine::TouchTargets::Target* focused = controls()->focus().focused();
            return focused ? focused->node->getName() : std::string();
        };
        auto offered = [this, &name] {
            controls()->look();
            for (const engine::TouchTargets::Target& target : controls()->focus().targets()) {
                if (target.node->getName() == name)
                    return true;
            }
            return false;
        };
        if (!framesUntil(offered, 900))
            return false;
        const SDL_Keycode arrows[] = {SDLK_UP, SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT};
        press(SDLK_DOWN);  // shows the focus
        for (int tries = 0; tries < 12 && focusedName() != name; ++tries)
            press(arrows[tries / 3]);
        if (focusedName() != name)
            return false;
        press(SDLK_RETURN);
        return true;
    }

    // SDL's virtual game controller, plugged in and seen by the game (null when SDL refuses it).
    SDL_Joystick* plugInController(int& device) {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        SDL_Joystick* stick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        frames(2);
        return stick;
    }

    DesktopControls* controls() const { return DesktopControls::current(); }
    const LevelAim& aim() const { return controls()->aim(); }
    PlayerAbilityLayer* hud() const { return aim().hud(); }

    // The occupied cells of the board's top rows.
    std::set<std::pair<int, int>> occupied() const {
        std::set<std::pair<int, int>> cells;
        for (int row = 0; row < 12; ++row) {
            for (int col = 0; col < 11; ++col) {
                if (hud() && hud()->getBoard()->getBubble(row, col))
                    cells.insert({row, col});
            }
        }
        return cells;
    }

    std::unique_ptr<engine::SdlBackend> backend_;
    std::unique_ptr<DesktopInput> input_;
};

}  // namespace keyplay
