#include "screens/DeveloperScreens.h"

#include <cstdio>

#include "core/GlobalData.h"
#include "data/BGMControl.h"
#include "data/UserData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "screens/BumperQiuActing.h"
#include "screens/TechnologyScene.h"

bool DeveloperScreens::open(const std::string& screen) {
    if (screen != "levelmap" && screen != "gift")
        return false;
    if (screen == "gift") {
        // The level map opens the gift box itself when the global state asks for it.
        UserData::sharedUserData()->currentLevel = kGiftLevel;
        GlobalData::sharedGlobalData()->setGiftShow(true);
    }
    engine::Director::getInstance()->replaceScene(TechnologyScene::scene(TechnologyScene::kLevelMap));
    return true;
}

void DeveloperScreens::openLevel(int level) {
    char file[64];
    std::snprintf(file, sizeof file, "EmigratedLeve/Level_%d.json", level);
    if (!engine::FileUtils::getInstance()->isFileExist(file))
        engine::log("DeveloperScreens: level %d has no file %s; its board stays empty", level, file);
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
