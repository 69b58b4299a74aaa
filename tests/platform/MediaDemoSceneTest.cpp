// The media demo played headless from the game's real assets: its layout builds with every
// widget, the Play button pops the first bubble, which comes back and rests on its idle loop.
#ifdef BUBBLE_DESKTOP_PROGRAM

#include "app/desktop/demo/MediaDemoScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "storage/TempFolder.h"
#include "support/EngineTest.h"

using namespace engine;

class MediaDemoSceneTest : public EngineTest {
protected:
    // The log sink is in place before the scene is built, so anything logged while its assets load
    // lands in logLines. The backend also exists before the scene runs.
    void SetUp() override {
        std::vector<std::string> paths = {BUBBLE_SOURCE_DIR "/Resources/"};
#ifdef BUBBLE_GENERATED_DIR
        paths.push_back(BUBBLE_GENERATED_DIR "/");
#endif
        FileUtils::getInstance()->setSearchPaths(paths);
        FileUtils::getInstance()->setWritablePath(testsupport::makeTempFolder());
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        backend = std::make_unique<HeadlessBackend>(720, 1280);
        Scene* scene = demo::MediaDemoScene::scene();
        ASSERT_NE(scene, nullptr);
        runScene(scene);
        // The demo node is the scene's first child; the cast gives null if another type sits
        // there. The pointer is borrowed from the scene and must not be deleted here.
        media = dynamic_cast<demo::MediaDemoScene*>(scene->getChildren().at(0));
        ASSERT_NE(media, nullptr);
    }
    void TearDown() override {
        // The sink's lambda holds this fixture, so it has to be gone before the fixture is
        // destroyed.
        setLogSink(nullptr);
        backend.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<HeadlessBackend> backend;
    demo::MediaDemoScene* media = nullptr;
    std::vector<std::string> logLines;
};

TEST_F(MediaDemoSceneTest, EveryWidgetAndAnimationLoadsFromTheGameAssets) {
    for (const char* name : {"btn_play", "btn_other", "check", "slider", "score", "panel_title"}) {
        EXPECT_NE(media->touchGroup()->getWidgetByName(name), nullptr) << name;
    }
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    EXPECT_EQ(media->poppingBubble()->getAnimation()->getCurrentMovementID(), "vfx_hong_Static");
}

TEST_F(MediaDemoSceneTest, PlayPopsTheBubbleWhichComesBackToItsIdleLoop) {
    step(30);  // the panel's "Add" action has ended
    Widget* play = media->touchGroup()->getWidgetByName("btn_play");
    ASSERT_NE(play, nullptr);
    director()->getTouchDispatcher()->tap(0, play->getWorldPosition());
    ArmatureAnimation* animation = media->poppingBubble()->getAnimation();
    // Checked before any further step: the tap itself must switch the movement, not a later frame.
    EXPECT_EQ(animation->getCurrentMovementID(), "vfx_hong_Remove");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 120; ++frame) {
        step(1);
        // A movement is noted only when it differs from the last one noted, so 120 frames shrink
        // to the order of changes. Remove, Remove, Add, Static, Static becomes three entries; a
        // bubble that popped again within those frames would add a fourth and fail the comparison.
        if (seen.empty() || seen.back() != animation->getCurrentMovementID()) {
            seen.push_back(animation->getCurrentMovementID());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"vfx_hong_Remove", "vfx_hong_Add", "vfx_hong_Static"}));
}

#endif  // BUBBLE_DESKTOP_PROGRAM
