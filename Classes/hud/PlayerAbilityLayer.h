#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/BoardHud.h"
#include "data/GameTags.h"
#include "data/UiConfigRead.h"
#include "engine/scene/Layer.h"
#include "hud/LevelHud.h"

class b2World;
class ExhibitionMapLayer;
class ComboEffects;

namespace engine {
class Armature;
class AtlasLabel;
class ImageView;
class Label;
class LabelAtlas;
class LoadingBar;
class TouchGroup;
class Widget;
enum class TouchEventType;
}  // namespace engine

// The in-level HUD and the owner of the level's progress: the score and its combo multiplier,
// the goal with its flying icons, the stars, the shot budget, the three props and the revive.
// It creates the board as its first child, lays the interface of "UI/Game_UI.ExportJson" over
// it, drives the board every frame and opens the level's dialogs (through LevelDialogs) by the
// tags other screens look for.
class PlayerAbilityLayer : public engine::Layer, public BoardHud, public LevelHud {
public:
    static constexpr int kTag = GameTags::kHudLayer;
    static constexpr const char* kLayoutFile = "UI/Game_UI.ExportJson";
    static constexpr const char* kStarArmatureFile = "vfx_effect/vfx_GoalStar/vfx_GoalStar.ExportJson";
    static constexpr const char* kStarArmature = "vfx_GoalStar";
    static constexpr const char* kShootNotification = "shoot_the_first_bubble";

    // Z-orders and tags of the HUD's children.
    static constexpr int kBoardZ = 0;
    static constexpr int kInterfaceZ = 11;
    static constexpr int kBuyDialogZ = 20;
    static constexpr int kPauseDialogZ = 21;
    static constexpr int kFloatingZ = 33;
    static constexpr int kDialogZ = 34;
    static constexpr int kTutorialZ = 100;
    static constexpr int kResultTag = GameTags::kResultDialog;
    static constexpr int kOfferTag = GameTags::kReviveOrRateDialog;
    static constexpr int kTutorialTag = GameTags::kTutorialOverlay;
    static constexpr int kPauseTag = 2061;
    static constexpr int kBuyTags[3] = {2062, 2063, 2064};
    static constexpr int kSlotTags[3] = {2067, 2068, 2069};
    static constexpr int kReviveCost = 10;
    static constexpr float kPressedScale = 0.8f;

    // Builds the HUD and the board of `level` in `world`, which the board owns from now on.
    static PlayerAbilityLayer* create(int level, engine::Node* gameScene, std::unique_ptr<b2World> world);
    ~PlayerAbilityLayer() override;

    ExhibitionMapLayer* getBoard() const { return board_; }
    engine::Node* getGameScene() const { return gameScene_; }

    // --- per frame, touches, keys ---
    void update(float dt) override;
    void refreshShow();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void keyBackClicked() override;
    void onExit() override;
    void mainBtCallback(engine::Widget* widget, engine::TouchEventType type);

    // --- score and combos ---
    void addScore(int points, const engine::Vec2& position, Shoot* bubble) override;
    void addBigScore(int points, const engine::Vec2& position) override;
    void makeScoreLabel(int points, const engine::Vec2& position, int second, bool big,
                        const std::string& text);
    void gameComb(int combo) override;
    void replaceComboBoneWithLabel();
    void setScoreString(int score);
    int getScore() const { return score_; }
    int getComboMultiplier() const { return comboMultiplier_; }
    ComboEffects* getComboEffects() const { return combo_.get(); }
    // The style of a floating label for `points`: the first whose "socre" is at least the points,
    // else the last; null without styles.
    static const SCOREPARAM* chooseScoreStyle(const std::vector<SCOREPARAM>& styles, int points);

    // --- goal, stars, end of level ---
    void getUiParam();
    void sureRemoveBubble(Shoot* bubble) override;
    void showRemoveBubble(Shoot* bubble) override;
    void popStarNumber() override;
    void addGainGoalNumber(int delta);
    void checkGameCollect();
    void gameOver() override;
    bool isGameWin() const override { return isWin_; }
    bool isGoalReached() const override { return gainGoalNum_ >= goalNumber_; }
    int getStarNum() const;
    void saveData(int stars);
    void setStarShow();
    void setGoalState();
    void allInited();
    void toWinlayer() override;
    void replayGameMainUi();
    void gotoLevelScrollLayer();
    void goToNextLevel();
    void redisplayMainUi();
    void printDebugMsg() const;
    // The progress bar's whole percentage for `score` against the three star thresholds.
    static int progressPercent(int score, int star1, int star2, int star3);

    // --- props, shots, revive ---
    void mainUseSkillCallback(engine::Widget* widget, engine::TouchEventType type);
    void changeUseSkillFlag(bool first, bool second, bool third);
    void cleanUseSkillFlag();
    void addBuyUi(int prop);
    void reduceBubble(int n) override;
    int getLaveBubbleNum() const override { return shots_; }
    // Shots fired since the level started (a replay's and a bot's result reports them).
    int getShotsFired() const { return shotsFired_; }
    // Shots the completion threw as a bonus after the goal was met.
    int getBonusThrows() const { return bonusThrows_; }
    void setAddBubblePannelVisible(bool show);
    void add3Bubble(bool free) override;
    void GameResurrection() override;
    void lateGameResurrection() override;
    void refreshGold() override;
    // The pause dialog is gone: forget it.
    void forgetPauseDialog() override;
    GoalProgress goalProgress() const override { return {gainGoalNum_, goalNumber_}; }
    // The first tint record whose "num" is greater than the shots left; null when none is.
    static const LAVEBUBBLECOLOR* chooseShotTint(const std::vector<LAVEBUBBLECOLOR>& tints, int shots);

    engine::Size getUpPannelSize() const override;

    // --- sound cues ---
    void musicShotNotRemove() override;
    void musicBubbleRemove() override;
    void musicRockRemove() override;
    void musicLightBubbleSpark() override;
    void musicBlackHoleBlast() override;
    void musicGemBreak() override;
    void musicBombExplode() override;
    void musicFlameBubble() override;
    void musicComplete() override;
    void musicFireEndBubbleSpark() override;
    void musicShotLaveBubble() override;
    void musicCollodeBucket() override;
    void musicBubbleHitWall() override;
    void musicSwitchBubble() override;
    void musicBubbleDownToBucket() override;
    void musicCollideMao() override;
    void musicStarBegin();

    // --- state the tests and the dialogs read ---
    struct Progress {
        int gainGoalNum = 0;       // gain_goalnum: progress shown
        int launchedIcons = 0;     // _gain_goalnum: goal icons launched
        int popped = 0;            // sign_gain_goal: goal objects popped
        bool gameWin = false;      // game_win
        bool isWin = false;        // is_win
        bool useComplete = false;  // use_complate
        bool usedGameOver = false;
        bool overWhileIconsFly = false;  // used_gameover_but_goalarm_fly
        bool allInited = false;
        bool completionLock = false;
    };
    Progress getProgress() const;
    int getGoalType() const { return goalType_; }
    int getGoalNumber() const { return goalNumber_; }
    const std::string& getGoalArmature() const { return goalArmature_; }
    int getStarsInFlight() const { return starsInFlight_; }
    bool isStarShown(int n) const { return n >= 1 && n <= 3 && starShown_[n - 1]; }
    int getSlotCount(int slot) const { return slotValid(slot) ? slotCount_[slot - 1] : 0; }
    bool isSlotSelected(int slot) const { return slotValid(slot) && slotSelected_[slot - 1]; }
    int getSlotProp(int slot) const { return slotValid(slot) ? slotProp_[slot - 1] : 0; }
    engine::Node* getPauseDialog() const { return pauseDialog_; }
    engine::Node* getBuyDialog() const { return buyDialog_; }
    engine::LabelAtlas* getShotCounter() const { return shotCounter_; }
    engine::TouchGroup* getInterface() const { return interface_; }
    engine::Widget* getWidget(const std::string& name) const;
    // True while a result dialog (tag 7777) is up on the HUD or on the running scene, or the
    // revive or rate dialog (tag 81111) on the HUD.
    bool hasEndDialog() const;

protected:
    PlayerAbilityLayer();
    virtual bool init(int level, engine::Node* gameScene, std::unique_ptr<b2World> world);

private:
    static bool slotValid(int slot) { return slot >= 1 && slot <= 3; }
    void play(const char* effect) const;
    void buildInterface();
    void lookUpWidgets();
    void moveTopBarIntoView();
    void createStarArmatures();
    void createShotCounter();
    void styleLevelLabel();
    void initAcceptObserMsg();
    void openPauseDialog();
    bool pauseAllowed() const;
    bool tutorialHolds() const;
    bool playCanTakeProp() const;
    void openDialog(engine::Node* dialog, int tag);
    void openResultDialog();
    void openOfferDialog();
    engine::Vec2 sideBarShift() const;
    engine::Vec2 goalIconTarget() const;
    void flyGoalIcon(const engine::Vec2& start);
    void moveCallback(engine::Armature* icon);
    void createStarArm(engine::Armature* star, int n);
    engine::Vec2 getStarPosition(engine::Widget* slot) const;
    void starMoveCallback(engine::Armature* star);
    void tintShotCounter();
    void refreshSlots();
    void applySlotEffect(int slot);
    float slotRestScale(const engine::Widget* widget) const;
    void replaceSceneWithLoading();
    const SKILLITEMS* skillItem(int prop) const;

    engine::Node* gameScene_ = nullptr;
    b2World* world_ = nullptr;
    ExhibitionMapLayer* board_ = nullptr;      // child
    engine::TouchGroup* interface_ = nullptr;  // child
    engine::Widget* layoutRoot_ = nullptr;
    engine::Node* pauseDialog_ = nullptr;        // child while open
    engine::Node* buyDialog_ = nullptr;          // child while open
    engine::LabelAtlas* shotCounter_ = nullptr;  // child of the board

    // score and combos
    int score_ = 0;
    int comboMultiplier_ = 0;
    std::unique_ptr<ComboEffects> combo_;

    // goal
    int goalType_ = -1;
    int goalNumber_ = 0;
    std::string goalArmature_;
    std::string goalPicture_;
    std::string shownGoalPicture_;  // loaded into the panel already
    float goalPictureScale_ = 1.0f;
    float iconScale_ = 1.0f;
    std::string flyMovement_;
    std::string collectMovement_;
    int star1_ = 0, star2_ = 0, star3_ = 0;
    int gainGoalNum_ = 0;
    int launchedIcons_ = 0;
    int popped_ = 0;
    bool gameWin_ = false;
    bool isWin_ = false;
    bool useComplete_ = false;
    bool usedGameOver_ = false;
    bool overWhileIconsFly_ = false;
    bool allInited_ = false;
    bool completionLock_ = false;
    bool starShown_[3] = {false, false, false};
    int starsInFlight_ = 0;
    int collectChecks_ = 0;  // names the recount timers of arrived icons
    engine::Armature* starArmatures_[3] = {nullptr, nullptr, nullptr};

    // props and shots
    int shots_ = 0;
    int shotsFired_ = 0;
    int bonusThrows_ = 0;
    int slotProp_[3] = {0, 1, 2};
    int slotCount_[3] = {0, 0, 0};
    bool slotSelected_[3] = {false, false, false};

    // widgets (owned by the interface tree)
    engine::LoadingBar* progressBar_ = nullptr;
    engine::Widget* starSlots_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* goalPanel_ = nullptr;
    engine::ImageView* goalPic_ = nullptr;
    engine::AtlasLabel* goalLabel_ = nullptr;
    engine::AtlasLabel* scoreLabel_ = nullptr;
    engine::ImageView* slotPics_[3] = {nullptr, nullptr, nullptr};
    float slotScales_[3] = {1.0f, 1.0f, 1.0f};  // each picture's configured size, kept by presses
    engine::Widget* slotCountBacks_[3] = {nullptr, nullptr, nullptr};
    engine::AtlasLabel* slotCountLabels_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* buyButtons_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* pauseButton_ = nullptr;
};
