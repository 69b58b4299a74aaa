#pragma once

#include <string>
#include <vector>

// One cached prop count: the count held, then the prop number.
struct USER_SKILL {
    int num = 0;
    int skillth = 0;
};

// Values that pass from one screen to the next while the game runs, and a cache in front of the
// saved coin balance and prop counts. Its creation also runs the first-run initialisation of the
// save data.
class GlobalData {
public:
    static GlobalData* sharedGlobalData();
    static void destroyInstance();

    int getGiftBubbleNum() const { return giftBubbleNum_; }
    void setGiftBubbleNum(int count) { giftBubbleNum_ = count; }
    bool getGiftShow() const { return giftShow_; }
    void setGiftShow(bool show) { giftShow_ = show; }
    bool getGiftOrGame() const { return giftOrGame_; }
    void setGiftOrGame(bool toMap) { giftOrGame_ = toMap; }
    bool getfreeFuhuo() const { return freeFuhuo_; }
    void setfreeFuhuo(bool free) { freeFuhuo_ = free; }
    std::string getLevelPointFilePath() const { return levelPointFilePath_; }
    int getBuySkillType() const { return buySkillType_; }
    void setBuySkillType(int prop) { buySkillType_ = prop; }
    void getCurrentGainScoreandStar(int* score, int* stars) const;
    void setCurrentGainScoreandStar(int score, int stars);
    bool getGameWin() const { return gameWin_; }
    void setGameWin(bool won) { gameWin_ = won; }

    // Coin balance; a cached balance of 0 or less is read from the save data again.
    int GetUserGold();
    void SetUserGold(int gold);
    int GetXXSkillNum(int prop);
    void SetXXSkillNum(int prop, int count);

    // The visible area is wider than the playfield: screens centre their content.
    bool haveSideBar = false;
    // Width of the playing field in design units.
    float playfieldWidth = 720.0f;

private:
    GlobalData() = default;
    // The first-run initialisation: configuration, level count, and on the very first start the
    // seeding of the save data.
    void initData();
    USER_SKILL* findSkill(int prop);

    int giftBubbleNum_ = 0;
    bool giftShow_ = false;
    bool giftOrGame_ = false;
    bool freeFuhuo_ = false;
    std::string levelPointFilePath_ = "FolderCSV/Point.csv";
    int buySkillType_ = 0;
    int gainScore_ = 0;
    int gainStars_ = 0;
    bool gameWin_ = false;
    int goldCache_ = -1;
    std::vector<USER_SKILL> skillCache_;
};
