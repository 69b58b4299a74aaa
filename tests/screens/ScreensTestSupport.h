#pragma once

#include <string>

#include "core/AppDelegate.h"
#include "data/GameTags.h"
#include "core/PlayerAbilityScene.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/HostRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "screens/BumperQiuGiftAward.h"
#include "screens/BumperQiuStart.h"
#include "screens/CoinsReward.h"
#include "screens/OperationLayer.h"
#include "screens/TechnologyScene.h"
#include "screens/UIUtil.h"
#include "screens/WatchAndDownloadReward.h"
#include "tests/host/HostTestSupport.h"

namespace screenstest {

// The real start-up on the shipped game data and the generated pictures, with a fresh save
// folder, an empty host (every host query answers false unless a test registers it) and fresh
// engine registries. Drives the screens with touches, the back key and 1/60 s frames.
class ScreensTest : public hosttest::HostTest {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        hosttest::HostTest::SetUp();
        useSearchPaths({BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
        resetScreens();
    }

    void TearDown() override {
        hosttest::HostTest::TearDown();
        resetScreens();
    }

    static void resetScreens() {
        UIUtil::destroyInstance();
        BumperQiuGiftAward::resetDraws();
    }

    // The host's renderer reports its surface: the application starts and runs the main scene.
    void startGame(int width = 720, int height = 1280) {
        engine::HostRenderer::surfaceCreated(width, height,
                                             [] { return new AppDelegate(&TechnologyScene::startScene); });
        step(1);
    }

    // Start-up, then the loading phase until the main menu shows.
    void startAtMainMenu(int width = 720, int height = 1280) {
        startGame(width, height);
        stepSeconds(0.5f);
        ASSERT_NE(mainScene(), nullptr);
        ASSERT_NE(mainScene()->getMainMenu(), nullptr);
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine::Director::getInstance()->mainLoop(kFrame);
    }
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }

    engine::Scene* runningScene() const { return engine::Director::getInstance()->getRunningScene(); }
    TechnologyScene* mainScene() const {
        engine::Scene* scene = runningScene();
        return scene ? dynamic_cast<TechnologyScene*>(scene->getChildByTag(GameTags::kMainScene)) : nullptr;
    }
    template <typename T>
    T* childOfRunningScene(int tag) const {
        engine::Scene* scene = runningScene();
        return scene ? dynamic_cast<T*>(scene->getChildByTag(tag)) : nullptr;
    }
    template <typename T>
    static T* firstChildOfType(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        }
        return nullptr;
    }

    engine::TouchDispatcher* touches() const { return engine::Director::getInstance()->getTouchDispatcher(); }
    void pressBack() { engine::Director::getInstance()->getKeypadDispatcher()->dispatchBackKey(); }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // Taps the middle of a node and lets its release animation and handler run.
    void tapNode(const engine::Node* node, float settle = 0.3f) {
        ASSERT_NE(node, nullptr);
        touches()->tap(nextTouch_++, centreOf(node));
        stepSeconds(settle);
    }
    void tapWidget(engine::TouchGroup* group, const std::string& name, float settle = 0.3f) {
        ASSERT_NE(group, nullptr);
        engine::Widget* widget = group->getWidgetByName(name);
        ASSERT_NE(widget, nullptr) << name;
        tapNode(widget, settle);
    }

    int effectCount(const std::string& path) const {
        int count = 0;
        for (const std::string& played : effectsPlayed())
            count += played == path;
        return count;
    }

    int nextTouch_ = 1;
};

}  // namespace screenstest
