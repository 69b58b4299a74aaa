/*
 * Checks the game's central state object: what its first creation writes to the save data, what a
 * later start keeps, and when its gold and skill caches answer instead of the save. writeGame()
 * has to come before the first sharedGlobalData(), since creation reads the files and seeds the
 * keys. restart() then builds new singletons over the same save file. Writes made directly through
 * UserData bypass the caches and so reveal which source answered.
 */
#include "data/GlobalData.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

class GlobalDataTest : public datatest::DataTest {
protected:
    // The number of level files and the number of map points vary separately because different
    // results depend on them: the design level count follows the map, the unlocked level needs
    // both. "{}" is enough for a level file to count.
    void writeGame(int levelFiles, int mapPoints, const std::string& config) {
        for (int level = 1; level <= levelFiles; ++level) {
            write("EmigratedLeve/Level_" + std::to_string(level) + ".json", "{}");
        }
        std::string points = "level,x,y,c,page\n";
        for (int i = 1; i <= mapPoints; ++i) {
            points += std::to_string(i) + ",10,20,0,1\n";
        }
        write("FolderCSV/Point.csv", points);
        write("UI/ui_cfg.json", config);
        write("voice/voice.json",
              R"({"soundUrl": [{"open": true, "name": "bgm", "path": "voice/bgm.ogg"}]})");
    }
    // What a restart of the game sees: new singletons over the same save file.
    GlobalData* restart() {
        // The singletons go before the store they use. Pointers taken before the restart are dead
        // afterwards, including an earlier GlobalData.
        datatest::destroyDataSingletons();
        engine::KeyValueStore::destroyInstance();
        return GlobalData::sharedGlobalData();
    }
    // Uses the encoder of the save data itself, so expected values are compared in their stored
    // form.
    std::string encoded(int value) {
        std::string text = std::to_string(value);
        return UserData::encryptStr(text, text.size());
    }
};

// Lists props 0 and 2 but not 1, so a test can tell seeding from the list apart from seeding a
// whole range.
const char* const kConfig =
    R"({"initgold": 150, "initskill": [{"skillth": 0, "num": 2}, {"skillth": 2, "num": 5}], "levelCount": 3})";

TEST_F(GlobalDataTest, DefaultsAtCreation) {
    GlobalData* global = GlobalData::sharedGlobalData();
    EXPECT_EQ(global->getGiftBubbleNum(), 0);
    EXPECT_FALSE(global->getGiftShow());
    EXPECT_FALSE(global->getGiftOrGame());
    EXPECT_FALSE(global->getfreeFuhuo());
    EXPECT_EQ(global->getLevelPointFilePath(), "FolderCSV/Point.csv");
    EXPECT_EQ(global->getBuySkillType(), 0);
    int score = -1;
    int stars = -1;
    global->getCurrentGainScoreandStar(&score, &stars);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(stars, 0);
    EXPECT_FALSE(global->getGameWin());
    EXPECT_FALSE(global->haveSideBar);
    EXPECT_FLOAT_EQ(global->playfieldWidth, 720.0f);
    global->setCurrentGainScoreandStar(1234, 2);
    global->getCurrentGainScoreandStar(&score, &stars);
    EXPECT_EQ(score, 1234);
    EXPECT_EQ(stars, 2);
}

TEST_F(GlobalDataTest, FirstStartSeedsExactlyTheseKeys) {
    writeGame(3, 2, kConfig);
    GlobalData::sharedGlobalData();
    engine::KeyValueStore* kv = store();
    EXPECT_TRUE(kv->getBoolForKey("TheGameIsInited"));
    EXPECT_EQ(kv->getStringForKey("DESIGN_LEVEL_NUM"), "Mg==");
    // Two map points give the levels 1 and 2, and level 0 is seeded as well. The third level file
    // adds no keys.
    for (int level = 0; level <= 2; ++level) {
        for (const char* pattern : {"LEVEL_SCORE_", "LEVEL_HIGH_SCORE_", "LEVEL_STAR_"}) {
            EXPECT_EQ(kv->getStringForKey(pattern + std::to_string(level)), "MA==") << pattern << level;
        }
    }
    EXPECT_FALSE(kv->hasKey("LEVEL_SCORE_3"));
    EXPECT_EQ(kv->getStringForKey("USER_GOLD"), "MTUw");  // 150
    EXPECT_EQ(kv->getStringForKey("SKILL_NUM_0"), "Mg==");
    EXPECT_EQ(kv->getStringForKey("SKILL_NUM_2"), "NQ==");
    EXPECT_FALSE(kv->hasKey("SKILL_NUM_1"));
    EXPECT_EQ(kv->getStringForKey("UNLOCK_LEVEL"), "MQ==");
    // The default passed here is false, so a key that was not written fails the check.
    EXPECT_TRUE(kv->getBoolForKey("SOUND_ON", false));
    EXPECT_TRUE(kv->getBoolForKey("MUSIC_ON", false));
    // Switching the music on at the first start starts it.
    ASSERT_EQ(audio_->requestsOf("playBackgroundMusic").size(), 1u);
    EXPECT_EQ(audio_->requestsOf("playBackgroundMusic")[0].path, "voice/bgm.ogg");
}

TEST_F(GlobalDataTest, SecondStartRewritesNothingButRaisesTheDesignLevelCount) {
    writeGame(3, 2, kConfig);
    GlobalData* global = GlobalData::sharedGlobalData();
    global->SetUserGold(9);
    UserData::sharedUserData()->SetLevelScore(1, 500);
    UserData::sharedUserData()->SetUnlockLevel(2);
    store()->setBoolForKey("SOUND_ON", false);
    // Puts the changes into the file before the restart destroys the store.
    store()->flush();

    writeGame(3, 4, kConfig);  // a larger level map
    restart();
    engine::KeyValueStore* kv = store();
    EXPECT_EQ(kv->getStringForKey("USER_GOLD"), encoded(9));
    EXPECT_EQ(kv->getStringForKey("LEVEL_SCORE_1"), encoded(500));
    EXPECT_EQ(kv->getStringForKey("UNLOCK_LEVEL"), encoded(2));
    // The default is the opposite of the saved value, so only a stored false can pass.
    EXPECT_FALSE(kv->getBoolForKey("SOUND_ON", true));
    // The design level count rises to 4, yet no score entries are created for the added levels.
    EXPECT_FALSE(kv->hasKey("LEVEL_SCORE_4"));
    EXPECT_EQ(kv->getStringForKey("DESIGN_LEVEL_NUM"), encoded(4));
}

TEST_F(GlobalDataTest, WithoutLevelFilesTheFirstStartUnlocksNothing) {
    // Five map points alone do not unlock level 1, because no level file exists.
    writeGame(0, 5, kConfig);
    GlobalData::sharedGlobalData();
    EXPECT_EQ(store()->getStringForKey("UNLOCK_LEVEL"), encoded(0));
}

TEST_F(GlobalDataTest, MissingConfigurationSeedsNoGoldAndNoProps) {
    writeGame(1, 1, "not json");
    GlobalData::sharedGlobalData();
    EXPECT_EQ(store()->getStringForKey("USER_GOLD"), encoded(0));
    EXPECT_FALSE(store()->hasKey("SKILL_NUM_0"));
    EXPECT_TRUE(store()->getBoolForKey("TheGameIsInited"));
}

TEST_F(GlobalDataTest, DebugUnlocksLevelsWithFileAndMapPointAtEveryStart) {
    // The smaller count wins: 40 files and 30 map points give 30.
    writeGame(40, 30, R"({"debug": true})");
    GlobalData::sharedGlobalData();
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 30);
    // Lowers the saved value so the next start has something to raise.
    UserData::sharedUserData()->SetUnlockLevel(3);
    restart();
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 30);

    // Files 13 to 40 of the first call are still on disk. Emptying number 13 ends the count at 12
    // although 14 and later exist, and the saved 30 is lowered to it.
    writeGame(12, 30, R"({"debug": true})");
    write("EmigratedLeve/Level_13.json", "");  // an empty file ends the run of level files
    restart();
    EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 12);
}

TEST_F(GlobalDataTest, GoldCacheRereadsAZeroBalance) {
    GlobalData* global = GlobalData::sharedGlobalData();
    EXPECT_EQ(global->GetUserGold(), 0);
    // Written behind the cache's back: a balance of 0 is read again on every call.
    UserData::sharedUserData()->SetUserGold(12);
    EXPECT_EQ(global->GetUserGold(), 12);
    // A balance other than 0 is held in the cache, so the 99 written to the save below goes
    // unseen.
    global->SetUserGold(30);
    UserData::sharedUserData()->SetUserGold(99);
    EXPECT_EQ(global->GetUserGold(), 30);  // answered from the cache
}

TEST_F(GlobalDataTest, SkillCacheHoldsOneEntryPerProp) {
    GlobalData* global = GlobalData::sharedGlobalData();
    global->SetXXSkillNum(2, 4);
    UserData::sharedUserData()->SetXXSkillNum(2, 8);
    EXPECT_EQ(global->GetXXSkillNum(2), 4);  // no second read of the save data

    // Prop 7 is not cached yet, so the first read fetches 6 from the save and keeps it. The later
    // 1 is not seen, while a set through GlobalData replaces the entry.
    UserData::sharedUserData()->SetXXSkillNum(7, 6);
    EXPECT_EQ(global->GetXXSkillNum(7), 6);
    UserData::sharedUserData()->SetXXSkillNum(7, 1);
    EXPECT_EQ(global->GetXXSkillNum(7), 6);
    global->SetXXSkillNum(7, 3);
    EXPECT_EQ(global->GetXXSkillNum(7), 3);
    // Unlike gold, a 0 is a full cache entry here, so the 2 saved afterwards is not picked up.
    EXPECT_EQ(global->GetXXSkillNum(5), 0);  // unknown prop: 0, cached as 0
    UserData::sharedUserData()->SetXXSkillNum(5, 2);
    EXPECT_EQ(global->GetXXSkillNum(5), 0);
}

}  // namespace
