#include "app/desktop/editor/RunWatcher.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "core/PlayerAbilityScene.h"
#include "data/GameTags.h"
#include "engine/platform/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr int kCounterTag = 7700001;
constexpr int kCounterZ = 1 << 30;

std::string counterText(unsigned frame, const RunWatcher::Speed& speed) {
    char text[96];
    std::snprintf(text, sizeof text, "frame %u   x%g%s", frame, speed.factor, speed.paused ? "   paused" : "");
    return text;
}

// The counter is a label on a dark plate over whatever scene runs, in the lower left corner above
// the HUD's bottom bar; a new scene (the result dialog's, the map's) gets one of its own. The
// window's title says the same.
void showCounter(engine::SdlBackend& backend, const std::string& text) {
    SDL_SetWindowTitle(backend.window(), ("Bubble - " + text).c_str());
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        return;
    auto* label = dynamic_cast<engine::LabelTTF*>(scene->getChildByTag(kCounterTag));
    if (!label) {
        // Siblings: a node's tint reaches its children, and a label on the dark plate would be dark.
        auto* plate = engine::LayerColor::create(engine::Color4B(0, 0, 0, 190), 350, 40);
        label = engine::LabelTTF::create(text, "DejaVuSans-Bold", 22);
        if (!plate || !label)
            return;
        const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
        plate->setPosition(origin.x + 8, origin.y + 120);
        scene->addChild(plate, kCounterZ);
        label->setTag(kCounterTag);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(origin.x + 18, origin.y + 140);
        scene->addChild(label, kCounterZ);
    }
    label->setString(text);
}

}  // namespace

bool RunWatcher::levelShown() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* game = running ? dynamic_cast<PlayerAbilityScene*>(running->getChildByTag(GameTags::kGameLayer)) : nullptr;
    return game && game->getHud();
}

bool RunWatcher::Speed::handleKey(int key) {
    switch (key) {
    case SDLK_SPACE:
        paused = !paused;
        return true;
    case SDLK_PERIOD:
        stepOnce = paused;
        return true;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        factor = std::max(kSlowest, factor / 2);
        return true;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        factor = std::min(kFastest, factor * 2);
        return true;
    case SDLK_ESCAPE:
        stop = true;
        return true;
    default:
        return false;
    }
}

unsigned RunWatcher::run(engine::SdlBackend& backend, unsigned frames, const std::function<void()>& beforeFrame) {
    engine::Director* director = engine::Director::getInstance();
    Speed speed;
    unsigned played = 0;
    double owed = 0;  // game frames due at this speed, carried between screen frames
    while (!speed.stop && (frames == 0 || played < frames) && !director->isEndRequested()) {
        const Uint64 tickStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                speed.stop = true;
            else if (event.type == SDL_KEYDOWN)
                speed.handleKey(event.key.keysym.sym);
        }
        int due = 0;
        if (!speed.paused) {
            owed += speed.factor;
            due = static_cast<int>(owed);
            owed -= due;
        } else if (speed.stepOnce) {
            due = 1;
            speed.stepOnce = false;
        }
        for (int i = 0; i < due && (frames == 0 || played < frames) && !director->isEndRequested(); ++i) {
            if (beforeFrame)
                beforeFrame();
            // Only the tick's last frame is seen: its counter is the one worth a new label.
            if (i + 1 == due)
                showCounter(backend, counterText(played + 1, speed));
            director->mainLoop(kFrameTime);
            ++played;
        }
        if (due == 0) {
            // Paused or slowed: the same picture with the counter's news, and no game time.
            showCounter(backend, counterText(played, speed));
            director->drawScene();
        }
        backend.presentIfDrawn();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - tickStart) / SDL_GetPerformanceFrequency();
        if (spent < kFrameTime)
            SDL_Delay(static_cast<Uint32>((kFrameTime - spent) * 1000));
    }
    return played;
}
