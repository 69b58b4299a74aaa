#pragma once

#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "data/BGMControl.h"
#include "data/GameTags.h"
#include "data/GlobalData.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scheduler.h"
#include "hud/LevelHud.h"
#include "screens/BumperQiuVictory.h"

namespace dialogstest {

// Stands where the in-level HUD stands (tag 39 inside the game layer, tag 41) and records what
// the dialogs ask of it. It does what the real HUD does with the nodes the dialogs care about:
// the revive takes the revive or rate dialog off, and only when one is there; `toWinlayer`
// opens a result dialog; a paid revive takes 10 coins.
class FakeHud : public engine::Layer, public LevelHud {
public:
    ENGINE_CREATE_FUNC(FakeHud)
    void lateGameResurrection() override { ++lateResurrections; }
    void refreshGold() override { ++goldRefreshes; }
    void add3Bubble(bool free) override {
        added.push_back(free);
        if (!free)
            GlobalData::sharedGlobalData()->SetUserGold(GlobalData::sharedGlobalData()->GetUserGold() - 10);
    }
    void GameResurrection() override {
        if (!getChildByTag(GameTags::kReviveOrRateDialog))
            return;
        ++resurrections;
        removeChildByTag(GameTags::kReviveOrRateDialog, true);
    }
    void toWinlayer() override {
        ++resultsOpened;
        if (BumperQiuVictory* result = BumperQiuVictory::create())
            addChild(result, BumperQiuVictory::kZOrder, BumperQiuVictory::kTag);
    }
    void forgetPauseDialog() override { ++pauseForgotten; }
    GoalProgress goalProgress() const override { return progress; }

    int lateResurrections = 0;
    int goldRefreshes = 0;
    std::vector<bool> added;
    int resurrections = 0;
    int resultsOpened = 0;
    int pauseForgotten = 0;
    GoalProgress progress;
};

// Every notification of the given names, in order.
class NotificationLog {
public:
    explicit NotificationLog(std::vector<std::string> names) {
        for (const std::string& name : names)
            engine::NotificationCenter::getInstance()->addObserver(
                this, [this, name](void*) { posted.push_back(name); }, name);
    }
    ~NotificationLog() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& one : posted)
            n += one == name;
        return n;
    }
    std::vector<std::string> posted;
};

// The real start-up, then a game scene of our own: a game layer holding the fake HUD, over which
// the tests open the dialogs as the HUD would.
class DialogsTest : public screenstest::ScreensTest {
protected:
    // Longer than any dialog's "Add" or "Remove" action.
    static constexpr float kActionTime = 0.6f;

    void startLevel(int width = 720, int height = 1280) {
        startGame(width, height);
        engine::Scene* scene = engine::Scene::create();
        game_ = engine::Layer::create();
        hud_ = FakeHud::create();
        game_->addChild(hud_, 0, GameTags::kHudLayer);
        scene->addChild(game_, 0, GameTags::kGameLayer);
        engine::Director::getInstance()->replaceScene(scene);
        advanceClockWithFrames();
        step(2);
        ASSERT_EQ(runningScene(), scene);
    }

    // Adds the dialog to the HUD as the HUD does and lets its "Add" action run out.
    template <typename T>
    T* open(T* dialog, int zOrder, int tag = -1, float settle = kActionTime) {
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return nullptr;
        hud_->addChild(dialog, zOrder, tag);
        stepSeconds(settle);
        return dialog;
    }

    // The sound guard between repeats of one effect reads the clock: it moves on with the frames.
    void advanceClockWithFrames() {
        engine::Director::getInstance()->getScheduler()->schedule(
            [this](float dt) { now_ += static_cast<int64_t>(dt * 1000 + 0.5f); }, this, "dialogs_test_clock",
            0, engine::Scheduler::kRepeatForever, 0, false);
    }

    static std::string soundPath(const std::string& name) {
        return BGMControl::sharedSoundControl()->useNameFindPath(name, 0).path;
    }
    int soundCount(const std::string& name) const { return effectCount(soundPath(name)); }

    // The world point of a slider at the given percent.
    static engine::Vec2 sliderPoint(const engine::Widget* slider, int percent) {
        const engine::Size& size = slider->getContentSize();
        return slider->convertToWorldSpace(engine::Vec2(size.width * percent / 100.0f, size.height / 2));
    }

    engine::Layer* game_ = nullptr;
    FakeHud* hud_ = nullptr;
};

}  // namespace dialogstest
