/*
 * Holds values shared between screens, caches coin and prop counts, and prepares the save data on
 * first use. The accessor runs the initialisation, which reads the configuration and level map
 * before it touches the player data. Reads try the cache first and fall back to the save data;
 * writes go to the save data and then refresh the cache.
 */
#include "data/GlobalData.h"

#include <algorithm>

#include "data/BGMControl.h"
#include "data/CustomsCSVData.h"
#include "data/GameLifetimes.h"
#include "data/UiConfigRead.h"
#include "data/UserData.h"

namespace {
GlobalData* g_globalData = nullptr;
}

GlobalData* GlobalData::sharedGlobalData() {
    if (!g_globalData) {
        // Published before the initialisation so that anything it reaches finds this instance.
        g_globalData = new GlobalData();
        GameLifetimes::created(GameLifetimes::Singleton::GlobalData, &GlobalData::destroyInstance);
        g_globalData->initData();
    }
    return g_globalData;
}

void GlobalData::destroyInstance() {
    delete g_globalData;
    g_globalData = nullptr;
}

void GlobalData::getCurrentGainScoreandStar(int* score, int* stars) const {
    if (score) {
        *score = gainScore_;
    }
    if (stars) {
        *stars = gainStars_;
    }
}

void GlobalData::setCurrentGainScoreandStar(int score, int stars) {
    gainScore_ = score;
    gainStars_ = stars;
}

int GlobalData::GetUserGold() {
    // The cache starts at -1, so the first read goes to the save data; a positive balance is then
    // served from here.
    if (goldCache_ <= 0) {
        goldCache_ = UserData::sharedUserData()->GetUserGold();
    }
    return goldCache_;
}

void GlobalData::SetUserGold(int gold) {
    UserData* user = UserData::sharedUserData();
    user->SetUserGold(gold);
    // Read back, so the cache holds what the save data reports, not the value asked for.
    goldCache_ = user->GetUserGold();
}

// The pointer goes into the vector and holds only until the next push_back.
USER_SKILL* GlobalData::findSkill(int prop) {
    for (USER_SKILL& skill : skillCache_) {
        if (skill.skillth == prop) {
            return &skill;
        }
    }
    return nullptr;
}

int GlobalData::GetXXSkillNum(int prop) {
    // A cached count of 0 is a hit here, unlike a balance of 0.
    if (USER_SKILL* skill = findSkill(prop)) {
        return skill->num;
    }
    USER_SKILL skill;
    skill.num = UserData::sharedUserData()->GetXXSkillNum(prop);
    skill.skillth = prop;
    skillCache_.push_back(skill);
    return skill.num;
}

void GlobalData::SetXXSkillNum(int prop, int count) {
    UserData* user = UserData::sharedUserData();
    user->SetXXSkillNum(prop, count);
    const int stored = user->GetXXSkillNum(prop);
    if (USER_SKILL* skill = findSkill(prop)) {
        skill->num = stored;
        return;
    }
    USER_SKILL skill;
    skill.num = stored;
    skill.skillth = prop;
    skillCache_.push_back(skill);
}

void GlobalData::initData() {
    UiConfigRead* config = UiConfigRead::getInstance();
    config->InitUiConfig("UI/ui_cfg.json");
    const int levelFiles = config->getMaxConfigLevel("EmigratedLeve/Level_%d.json");
    const int mapPoints = static_cast<int>(CustomsCSVData::ShareLevelMapData()->GetUserLevelData().size());

    UserData* user = UserData::sharedUserData();
    if (user->GetDesignLevelNum() < mapPoints) {
        user->SetDesignLevelNum(mapPoints);
    }
    if (!user->GetLevelDataInited()) {
        user->SetDesignLevelNum(mapPoints);
        // Level 0 is included: with 3 map points, levels 0 to 3 are reset.
        for (int level = 0; level <= mapPoints; ++level) {
            user->SetLevelScore(level, 0);
            user->SetLevelStarNum(level, 0);
        }
        SetUserGold(config->initgold);
        for (const INITSKILL& skill : config->initskill) {
            SetXXSkillNum(skill.skillth, skill.num);
        }
        user->SetUnlockLevel(levelFiles > 0 ? 1 : 0);
        BGMControl* sound = BGMControl::sharedSoundControl();
        sound->SetIsSoundOn(true);
        sound->SetIsMusicOn(true);
        // Set last, so seeding that stops before this line leaves the flag unset.
        user->SetLevelDataInited(true);
    }
    if (config->debug) {
        // Applied on every start with debug on, after the seeding: 50 files and 40 map points
        // unlock level 40.
        user->SetUnlockLevel(std::min(levelFiles, mapPoints));
    }
}
