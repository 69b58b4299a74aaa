#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/BoardHud.h"
#include "data/GameTags.h"
#include "data/UiConfigRead.h"
#include "engine/scene/Layer.h"
#include "hud/LevelHud.h"
#include "hud/LevelProgress.h"
#include "hud/PropSlots.h"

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

// The in-level HUD: it creates the board as its first child, lays the interface of
// "UI/Game_UI.ExportJson" over it, drives the board every frame and opens the level's dialogs
// (through LevelDialogs) by the tags other screens look for. The level's progress (score,
// combo multiplier, goal counters, stars, shots and the end-of-level decision) is held by a
// LevelProgress; the HUD shows it, flies the goal icons and stars, and handles the props and the
// revive.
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
    // `effectNode` is the game scene's empty node below the HUD that holds the combo animations
    // other than the pop (null: they go onto the HUD).
    static PlayerAbilityLayer* create(int level, engine::Node* gameScene, std::unique_ptr<b2World> world,
                                      engine::Node* effectNode);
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
    int getScore() const { return progress_.getScore(); }
    int getComboMultiplier() const { return progress_.getComboMultiplier(); }
    ComboEffects* getComboEffects() const { return combo_.get(); }

    // --- goal, stars, end of level ---
    void getUiParam();
    void sureRemoveBubble(Shoot* bubble) override;
    void showRemoveBubble(Shoot* bubble) override;
    void popStarNumber() override;
    void addGainGoalNumber(int delta);
    void checkGameCollect();
    void gameOver() override;
    bool isGameWin() const override { return progress_.isWin(); }
    bool isGoalReached() const override { return progress_.isGoalReached(); }
    int getStarNum() const { return progress_.getStarNum(); }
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

    // --- props, shots, revive ---
    void mainUseSkillCallback(engine::Widget* widget, engine::TouchEventType type);
    void changeUseSkillFlag(bool first, bool second, bool third);
    void cleanUseSkillFlag();
    void addBuyUi(int prop);
    void reduceBubble(int n) override;
    int getLaveBubbleNum() const override { return progress_.getShots(); }
    // Shots fired since the level started (a replay's and a bot's result reports them).
    int getShotsFired() const { return progress_.getShotsFired(); }
    // Shots the completion threw as a bonus after the goal was met.
    int getBonusThrows() const { return progress_.getBonusThrows(); }
    void setAddBubblePannelVisible(bool show);
    void add3Bubble(bool free) override;
    void GameResurrection() override;
    void lateGameResurrection() override;
    void refreshGold() override;
    // The pause dialog is gone: forget it.
    void forgetPauseDialog() override;
    GoalProgress goalProgress() const override {
        return {progress_.getCounters().gainGoalNum, progress_.getGoalNumber()};
    }

    engine::Size getUpPannelSize() const override;

    // --- sound cues ---
    // Plays the cue's effect (and, for the two props, its analytics event); the named cues
    // below are the same cues by name.
    void playCue(SoundCue cue) override;
    void musicShotNotRemove() { playCue(SoundCue::ShotNotRemove); }
    void musicBubbleRemove() { playCue(SoundCue::BubbleRemove); }
    void musicRockRemove() { playCue(SoundCue::RockRemove); }
    void musicLightBubbleSpark() { playCue(SoundCue::LightBubbleSpark); }
    void musicBlackHoleBlast() { playCue(SoundCue::BlackHoleBlast); }
    void musicGemBreak() { playCue(SoundCue::GemBreak); }
    void musicBombExplode() { playCue(SoundCue::BombExplode); }
    void musicFlameBubble() { playCue(SoundCue::FlameBubble); }
    void musicComplete() { playCue(SoundCue::Complete); }
    void musicFireEndBubbleSpark() { playCue(SoundCue::FireEndBubbleSpark); }
    void musicShotLaveBubble() { playCue(SoundCue::ShotLaveBubble); }
    void musicCollodeBucket() { playCue(SoundCue::CollodeBucket); }
    void musicBubbleHitWall() { playCue(SoundCue::BubbleHitWall); }
    void musicSwitchBubble() { playCue(SoundCue::SwitchBubble); }
    void musicBubbleDownToBucket() { playCue(SoundCue::BubbleDownToBucket); }
    void musicCollideMao() { playCue(SoundCue::CollideMao); }
    void musicStarBegin() { playCue(SoundCue::StarBegin); }

    // --- state the tests and the dialogs read ---
    using Progress = LevelProgress::Counters;
    Progress getProgress() const { return progress_.getCounters(); }
    int getGoalType() const { return progress_.getGoalType(); }
    int getGoalNumber() const { return progress_.getGoalNumber(); }
    const std::string& getGoalArmature() const { return goalArmature_; }
    int getStarsInFlight() const { return progress_.getStarsInFlight(); }
    bool isStarShown(int n) const { return progress_.isStarShown(n); }
    int getSlotCount(int slot) const { return slots_.getCount(slot); }
    bool isSlotSelected(int slot) const { return slots_.isSelected(slot); }
    int getSlotProp(int slot) const { return slots_.getProp(slot); }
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
    virtual bool init(int level, engine::Node* gameScene, std::unique_ptr<b2World> world,
                      engine::Node* effectNode);

private:
    // The slot (1 to 3) whose picture carries `tag`; 0 for none.
    static int slotOfTag(int tag);
    void storeSlotCounts();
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
    void startCompletion();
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
    engine::Node* effectNode_ = nullptr;  // the game scene's, not owned
    b2World* world_ = nullptr;
    ExhibitionMapLayer* board_ = nullptr;      // child
    engine::TouchGroup* interface_ = nullptr;  // child
    engine::Widget* layoutRoot_ = nullptr;
    engine::Node* pauseDialog_ = nullptr;        // child while open
    engine::Node* buyDialog_ = nullptr;          // child while open
    engine::LabelAtlas* shotCounter_ = nullptr;  // child of the board

    int level_ = 0;  // the level the HUD was created for
    LevelProgress progress_;
    std::unique_ptr<ComboEffects> combo_;

    // goal
    std::string goalArmature_;
    std::string goalPicture_;
    std::string shownGoalPicture_;  // loaded into the panel already
    float goalPictureScale_ = 1.0f;
    float iconScale_ = 1.0f;
    std::string flyMovement_;
    std::string collectMovement_;
    engine::Armature* starArmatures_[3] = {nullptr, nullptr, nullptr};

    PropSlots slots_;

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
