#include "screens/DeveloperScreens.h"

#include "core/GlobalData.h"
#include "data/UserData.h"
#include "engine/scene/Director.h"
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
