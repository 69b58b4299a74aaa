// The demo scene played headless: clicks on its button through the touch dispatcher start and stop
// the looping tone on the silent recording device and count on the digit label.
#ifdef BUBBLE_DESKTOP_PROGRAM

#include "app/desktop/demo/DemoScene.h"

#include <gtest/gtest.h>

#include "app/desktop/demo/DemoLayout.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "storage/TempFolder.h"
#include "support/EngineTest.h"

using namespace engine;

// The fixture runs the demo scene on a 540x960 headless backend. Tests send touches or a key to
// the director's dispatchers, advance a frame with step() where sound is involved, then compare
// two views of the result: the scene's own state and the requests the audio device recorded.
class DemoSceneTest : public EngineTest {
protected:
    void SetUp() override {
        // Set before the scene is created, so paths resolved while it is built already point into
        // the temp folder.
        FileUtils::getInstance()->setWritablePath(testsupport::makeTempFolder());
        backend = std::make_unique<HeadlessBackend>(540, 960);
        Scene* scene = demo::DemoScene::scene();
        ASSERT_NE(scene, nullptr);
        runScene(scene);
        // scene() hands back a Scene that must hold the DemoScene as child 0; with another node
        // first the cast gives null and the assertion below stops the setup.
        demoScene = dynamic_cast<demo::DemoScene*>(scene->getChildren().at(0));
        ASSERT_NE(demoScene, nullptr);
    }
    void TearDown() override {
        // Without this reset the backend would live until the fixture's destructor, after the base
        // teardown.
        backend.reset();
        EngineTest::TearDown();
    }
    RecordingAudioDevice* recorder() const {
        return dynamic_cast<RecordingAudioDevice*>(AudioEngine::getInstance()->device());
    }
    TouchDispatcher* touches() { return director()->getTouchDispatcher(); }

    std::unique_ptr<HeadlessBackend> backend;
    demo::DemoScene* demoScene = nullptr;
};

TEST_F(DemoSceneTest, ClicksOnTheButtonStartAndStopALoopingTone) {
    ASSERT_NE(recorder(), nullptr);
    touches()->tap(0, demo::kButtonCenter);
    step(1);
    ASSERT_EQ(recorder()->requestsOf("playEffect").size(), 1u);
    // A copy, so its id can still be compared after the second tap has added requests.
    const auto play = recorder()->requestsOf("playEffect")[0];
    EXPECT_TRUE(play.loop);
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(play.path)) << play.path;
    EXPECT_TRUE(demoScene->isTonePlaying());

    touches()->tap(0, demo::kButtonCenter + Vec2(100, 20));  // still on the button
    step(1);
    ASSERT_EQ(recorder()->requestsOf("stopEffect").size(), 1u);
    EXPECT_EQ(recorder()->requestsOf("stopEffect")[0].id, play.id);
    EXPECT_FALSE(demoScene->isTonePlaying());
    EXPECT_EQ(demoScene->clicks(), 2u);
}

TEST_F(DemoSceneTest, ATouchThatMissesOrLeavesTheButtonIsNoClick) {
    touches()->tap(0, demo::kButtonCenter + Vec2(0, 200));  // above it
    touches()->touchBegan(0, demo::kButtonCenter);
    touches()->touchMoved(0, demo::kButtonCenter + Vec2(400, 0));
    touches()->touchEnded(0, demo::kButtonCenter + Vec2(400, 0));  // dragged off before lifting
    touches()->touchBegan(0, demo::kButtonCenter);
    touches()->touchCancelled(0, demo::kButtonCenter);
    // The frame runs before the checks, as in the click test, so both tests look at the recorder
    // at the same point.
    step(1);
    EXPECT_EQ(demoScene->clicks(), 0u);
    EXPECT_TRUE(recorder()->requestsOf("playEffect").empty());
}

TEST_F(DemoSceneTest, TheBackKeyEndsTheProgram) {
    director()->getKeypadDispatcher()->dispatchBackKey();
    EXPECT_TRUE(director()->isEndRequested());
}

#endif  // BUBBLE_DESKTOP_PROGRAM
