#include "screens/DeveloperScreens.h"

#include <cstdio>

#include "data/BGMControl.h"
#include "data/GameTags.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/TableView.h"
#include "screens/BumperQiuActing.h"
#include "screens/DeveloperDialogs.h"
#include "screens/OperationLayer.h"
#include "screens/TechnologyScene.h"

namespace {
// The scheduler's target for the one-off wait for the level map.
int shiftTarget;
constexpr const char* kShiftKey = "developer_list_shift";
}  // namespace

// The result for other names is that of DeveloperDialogs::open(), which is false for an unknown
// one; listShift has no effect there.
bool DeveloperScreens::open(const std::string& screen, float listShift) {
    if (screen != "levelmap" && screen != "gift")
        return DeveloperDialogs::open(screen);
    if (screen == "gift") {
        // The level map opens the gift box itself when the global state asks for it.
        UserData::sharedUserData()->currentLevel = kGiftLevel;
        GlobalData::sharedGlobalData()->setGiftShow(true);
    }
    engine::Director::getInstance()->replaceScene(TechnologyScene::scene(TechnologyScene::kLevelMap));
    // A shift of 0 starts no timer.
    if (listShift != 0)
        shiftListWhenShown(listShift);
    return true;
}

void DeveloperScreens::openLevel(int level) {
    // A level that cannot be played (no file, no shots) goes back to the map from the loading
    // screen, with a log line.
    // What the main scene's loading does before any level: the tables and every animation file.
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    for (const std::string& animation : TechnologyScene::armatureFilesToLoad())
        armatures->addArmatureFileInfo(animation);
    BGMControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    UserData::sharedUserData()->currentLevel = level;
    GlobalData::sharedGlobalData()->setGiftOrGame(false);
    engine::Scene* scene = engine::Scene::create();
    if (BumperQiuActing* loading = BumperQiuActing::create())
        scene->addChild(loading);
    engine::Director::getInstance()->replaceScene(scene);
}

void DeveloperScreens::shiftListWhenShown(float listShift) {
    // The main scene builds the map after its loading phase: look for it every frame.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Interval 0 with endless repeats means one look per frame until the list is found; the
    // callback then ends its own timer.
    scheduler->schedule(
        [scheduler, listShift](float) {
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            // The scene, its main layer, the map and the list can each be null while loading, and
            // a null at one step carries through to the test below.
            auto* main = running
                             ? dynamic_cast<TechnologyScene*>(running->getChildByTag(GameTags::kMainScene))
                             : nullptr;
            OperationLayer* map = main ? main->getLevelMap() : nullptr;
            engine::TableView* list = map ? map->getTableView() : nullptr;
            if (!list)
                return;
            // The shift adds to the present offset: from y = -300, a shift of 120 gives -180.
            list->setContentOffset(list->getContentOffset() + engine::Vec2(0, listShift));
            // Comes last because ending the timer may destroy this lambda and its captures.
            scheduler->unschedule(kShiftKey, &shiftTarget);
        },
        &shiftTarget, kShiftKey, 0, engine::Scheduler::kRepeatForever, 0, false);
}
