#pragma once

#include <memory>

#include "board/BoardHud.h"
#include "engine/scene/Layer.h"

class b2World;
class ExhibitionMapLayer;

// The game scene's stand-in for the in-level HUD until the HUD takes its place: it creates the
// board, answers what the board asks of a HUD (the shot budget of the level plus the gift shots,
// never won, the upper panel's height, a plain score sum, the sound cues) and passes the
// touches and the per-frame tick on to the board. It shows nothing of its own.
class BoardHostLayer : public engine::Layer, public BoardHud {
public:
    // The upper panel of the HUD layout when the layout cannot be read.
    static constexpr float kDefaultPanelWidth = 720;
    static constexpr float kDefaultPanelHeight = 150;
    static constexpr const char* kLayoutFile = "UI/Game_UI.ExportJson";
    static constexpr const char* kPanelWidget = "main_goal";

    static BoardHostLayer* create(int level, engine::Node* gameScene, std::unique_ptr<b2World> world);

    ExhibitionMapLayer* getBoard() const { return board_; }
    int getScore() const { return score_; }
    // Shots fired so far, and whether the rules have reported the end of the level.
    int getShotsUsed() const { return shotsUsed_; }
    bool isEnded() const { return ended_; }

    // BoardHud
    int getLaveBubbleNum() const override { return shots_; }
    void reduceBubble(int n) override {
        shots_ -= n;
        shotsUsed_ += n;
    }
    bool isGameWin() const override { return false; }
    bool isGoalReached() const override { return false; }
    engine::Size getUpPannelSize() const override { return panelSize_; }
    void addScore(int points, const engine::Vec2& position, Shoot* bubble) override;
    void sureRemoveBubble(Shoot* bubble) override { (void)bubble; }
    void showRemoveBubble(Shoot* bubble) override { (void)bubble; }
    void musicBubbleRemove() override;
    void musicLightBubbleSpark() override;
    void musicRockRemove() override;
    void musicBlackHoleBlast() override;
    void musicBombExplode() override;
    void musicFlameBubble() override;
    void musicGemBreak() override;
    void musicSwitchBubble() override;
    void addBigScore(int points, const engine::Vec2& position) override;
    void musicBubbleDownToBucket() override;
    void musicCollideMao() override;
    void gameOver() override { ended_ = true; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Run by the game scene's per-frame update.
    void update(float dt) override;

protected:
    BoardHostLayer() = default;
    bool init(int level, engine::Node* gameScene, std::unique_ptr<b2World> world);

private:
    static engine::Size readPanelSize();
    void play(const char* effect);

    ExhibitionMapLayer* board_ = nullptr;  // child
    int shots_ = 0;
    int score_ = 0;
    int shotsUsed_ = 0;
    bool ended_ = false;
    engine::Size panelSize_;
};
