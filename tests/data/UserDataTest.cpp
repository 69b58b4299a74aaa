/*
 * Checks how player values are saved: the Base64 helpers, the accessors built on them, and the
 * report sent on an unlock. Numbers are turned into decimal text, encoded and stored under a named
 * key, while the on/off flags are stored as plain booleans. Tests either set through an accessor
 * and read the raw key, or plant raw text and read it through the accessor, so both directions are
 * pinned to the stored format.
 */
#include "data/UserData.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

TEST(UserDataBase64Test, EncodesAndDecodesTheStandardAlphabet) {
    // Lengths 0 to 4 cover the three padding forms. The bytes ff fe and the text "~~~" reach the
    // last two symbols of the alphabet, "/" and "+".
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},       {"0", "MA=="},        {"12", "MTI="}, {"123", "MTIz"}, {"1234", "MTIzNA=="},
                 {"-5", "LTU="}, {"\xff\xfe", "//4="}, {"~~~", "fn5+"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UserData::encryptStr(c.plain, std::string(c.plain).size()), c.encoded) << c.plain;
        EXPECT_EQ(UserData::parseStr(c.encoded), c.plain) << c.encoded;
    }
    EXPECT_EQ(UserData::encryptStr("12345", 2), "MTI=");  // only the first length bytes
}

TEST(UserDataBase64Test, DecodingStopsAtPaddingOrForeignCharactersAndDropsSingleSextets) {
    // A symbol carries 6 bits, so two are needed for one byte. "MT!I" stops after MT, 12 bits, and
    // gives "1"; "MTIzN" gives "123" and drops the lone N. Missing padding is accepted, and a line
    // break ends decoding instead of being skipped.
    const struct {
        const char* encoded;
        const char* plain;
    } cases[] = {{"1", ""},  // a single sextet carries no byte
                 {"0", ""},        {"MTI", "12"}, {"MTI=garbage", "12"}, {"MT!I", "1"},        {"M", ""},
                 {"MTIzN", "123"}, {"=MTI", ""},  {"MT I=", "1"},        {"MTIz\nNA==", "123"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UserData::parseStr(c.encoded), c.plain) << c.encoded;
    }
}

class UserDataTest : public datatest::DataTest {
protected:
    UserData* user() { return UserData::sharedUserData(); }
};

TEST_F(UserDataTest, EncodedValuesAreStoredAsBase64Text) {
    user()->SetUnlockLevel(12);
    EXPECT_EQ(store()->getStringForKey("UNLOCK_LEVEL"), "MTI=");
    EXPECT_EQ(user()->GetUnlockLevel(), 12);
    user()->SetUserGold(-40);
    // "-40" is three bytes, so its encoding needs no padding.
    EXPECT_EQ(store()->getStringForKey("USER_GOLD"), "LTQw");
    EXPECT_EQ(user()->GetUserGold(), -40);
}

TEST_F(UserDataTest, MissingOrUndecodableValuesGiveTheDefault) {
    EXPECT_EQ(user()->GetUnlockLevel(), 1);  // absent: default "1"
    EXPECT_EQ(user()->GetUserGold(), 0);
    store()->setStringForKey("UNLOCK_LEVEL", "7");  // a plain digit decodes to nothing
    EXPECT_EQ(user()->GetUnlockLevel(), 1);
    store()->setStringForKey("UNLOCK_LEVEL", "!!!!");
    EXPECT_EQ(user()->GetUnlockLevel(), 1);
    // The decoded text is not empty, so the default of 1 no longer applies and the failed
    // conversion gives 0.
    store()->setStringForKey("UNLOCK_LEVEL", UserData::encryptStr("abc", 3));  // decodes, no number
    EXPECT_EQ(user()->GetUnlockLevel(), 0);
    store()->setIntegerForKey("USER_GOLD", 55);  // stored with the wrong type
    EXPECT_EQ(user()->GetUserGold(), 0);
    // Eleven digits exceed an int, and the result is held at the largest int instead of wrapping.
    store()->setStringForKey("USER_GOLD", UserData::encryptStr("99999999999", 11));
    EXPECT_EQ(user()->GetUserGold(), 2147483647);
}

TEST_F(UserDataTest, LevelScoreKeepsTheHighWaterMark) {
    user()->SetLevelScore(5, 300);
    // The lower score replaces the current one but must leave the high score at 300.
    user()->SetLevelScore(5, 100);
    EXPECT_EQ(user()->GetLevelScore(5), 100);
    EXPECT_EQ(user()->GetLevelHighScore(5), 300);
    user()->SetLevelScore(5, 300);  // equal to the mark: written again
    user()->SetLevelScore(5, 450);
    EXPECT_EQ(user()->GetLevelHighScore(5), 450);
    EXPECT_EQ(store()->getStringForKey("LEVEL_SCORE_5"), UserData::encryptStr("450", 3));
}

TEST_F(UserDataTest, EveryAccessorUsesItsKey) {
    // Level and skill numbers are appended to the key, so each level or skill has an entry of its
    // own.
    user()->SetLevelStarNum(3, 2);
    user()->SetXXSkillNum(1, 4);
    user()->SetDesignLevelNum(30);
    user()->SetLevelHighScore(9, 77);
    EXPECT_EQ(store()->getStringForKey("LEVEL_STAR_3"), "Mg==");
    EXPECT_EQ(store()->getStringForKey("SKILL_NUM_1"), "NA==");
    EXPECT_EQ(store()->getStringForKey("DESIGN_LEVEL_NUM"), "MzA=");
    EXPECT_EQ(store()->getStringForKey("LEVEL_HIGH_SCORE_9"), "Nzc=");
    EXPECT_EQ(user()->GetLevelStarNum(3), 2);
    EXPECT_EQ(user()->GetXXSkillNum(1), 4);
    EXPECT_EQ(user()->GetDesignLevelNum(), 30);
    // Skill 8 was not written, so it reads as 0.
    EXPECT_EQ(user()->GetXXSkillNum(8), 0);

    EXPECT_FALSE(user()->GetLevelDataInited());
    user()->SetLevelDataInited(true);
    EXPECT_TRUE(store()->getBoolForKey("TheGameIsInited"));
    EXPECT_TRUE(user()->GetIsSoundOn());  // defaults
    EXPECT_TRUE(user()->GetIsMusicOn());
    user()->SetIsSoundOn(false);
    user()->SetIsMusicOn(false);
    // The default passed here is true, so false can only come from a stored value.
    EXPECT_FALSE(store()->getBoolForKey("SOUND_ON", true));
    EXPECT_FALSE(store()->getBoolForKey("MUSIC_ON", true));
    EXPECT_EQ(user()->currentLevel, 1);
    EXPECT_FALSE(user()->getIsYingdaoEnd());
}

TEST_F(UserDataTest, EncodedWritesAreFlushed) {
    user()->SetUserGold(25);
    // A second store on the same file sees only what has reached the disk. The test makes no flush
    // call, so the setter must have done it.
    engine::KeyValueStore reopened(folder_ + "UserDefault.sqlite");
    EXPECT_EQ(reopened.getStringForKey("USER_GOLD"), "MjU=");
}

TEST_F(UserDataTest, UnlockReportsTheLevelAndTheLevelBeingPlayed) {
    // Starting at -1 makes the test fail if the reporter is not called.
    int unlocked = -1;
    int playing = -1;
    UserData::setUnlockReporter([&](int level, int current) {
        unlocked = level;
        playing = current;
    });
    user()->currentLevel = 4;
    user()->SetUnlockLevel(5);
    // The reporter is static and its lambda refers to locals of this test, so it has to be removed
    // before they go out of scope.
    UserData::setUnlockReporter({});
    EXPECT_EQ(unlocked, 5);
    EXPECT_EQ(playing, 4);
}

}  // namespace
