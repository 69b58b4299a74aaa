#pragma once

#include <functional>
#include <string>

// The player's saved progress over the engine's key-value store: scores, stars, the unlocked
// level, coins, prop counts and the sound switches. Progress values are stored as the Base64
// form of their decimal text; the switches and a few flags as plain typed values.
class UserData {
public:
    static UserData* sharedUserData();
    static void destroyInstance();
    virtual ~UserData() = default;

    // Encoded values: the key's Base64 text decoded, or defaultText when absent or undecodable,
    // read as a leading integer.
    int GetValueByKey(const std::string& key, const std::string& defaultText);
    // Stores the Base64 form of value under the key and flushes the store.
    void SetValueByKey(const std::string& key, const std::string& value);
    // Base64 (standard alphabet, "=" padding) of the first length bytes of text.
    static std::string encryptStr(const std::string& text, size_t length);
    // Decodes Base64 up to the first "=" or character outside the alphabet; a last group of one
    // character yields nothing.
    static std::string parseStr(const std::string& base64);

    bool GetLevelDataInited();
    void SetLevelDataInited(bool inited);
    int GetDesignLevelNum();
    void SetDesignLevelNum(int count);
    int GetLevelScore(int level);
    // Also raises the level's high-water mark unless the score is below it.
    void SetLevelScore(int level, int score);
    int GetLevelHighScore(int level);
    void SetLevelHighScore(int level, int score);
    int GetLevelStarNum(int level);
    void SetLevelStarNum(int level, int stars);
    int GetUnlockLevel();
    // Saves the level and reports it to analytics; the flag has no effect.
    void SetUnlockLevel(int level, bool flag = false);
    int GetUserGold();
    void SetUserGold(int gold);
    int GetXXSkillNum(int prop);
    void SetXXSkillNum(int prop, int count);
    bool GetIsSoundOn();
    void SetIsSoundOn(bool on);
    bool GetIsMusicOn();
    void SetIsMusicOn(bool on);

    virtual bool getIsYingdaoEnd() { return isYingdaoEnd_; }
    virtual void setIsYingdaoEnd(bool ended) { isYingdaoEnd_ = ended; }

    // Where an unlock is reported (analytics "max_unlock_level" and the user level); the host
    // bridge installs it. Arguments: the unlocked level, then currentLevel.
    using UnlockReporter = std::function<void(int unlockedLevel, int currentLevel)>;
    static void setUnlockReporter(UnlockReporter reporter);

    // The level being played or about to be played.
    int currentLevel = 1;

private:
    UserData() = default;

    bool isYingdaoEnd_ = false;
};
