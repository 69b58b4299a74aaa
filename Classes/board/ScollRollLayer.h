#pragma once

#include "engine/scene/Node.h"

class b2Body;
class b2World;
class ExhibitionMapLayer;
class RollShow;

// Keeps the lowest bubble within a band of screen height by moving the grid, builds the level's
// bubbles and lower pieces, runs the opening scroll-in and hands over to play.
class ScollRollLayer : public engine::Node {
public:
    static constexpr float kSpeed = 0.1f;        // metres per frame while scrolling
    static constexpr float kScrollInFactor = 3;  // the opening scroll-in runs three times faster
    static constexpr float kHandOverDelay = 0.5f;
    static constexpr int kBandHalfWidth = 30;
    static constexpr int kPanelMargin = 30;  // the grid's top stays this far below the upper panel
    static constexpr int kBubbleZ = 5000;
    static constexpr int kGridBodyIndex = 2;

    static ScollRollLayer* create(ExhibitionMapLayer* board);

    // The scroller's per-frame step, run by the board's per-frame step (not scheduled itself).
    void update(float dt) override;
    // End of the hand-over: the ready bubbles and the play flags.
    void initEnd();

    bool getIsScrolling() const { return scrolling_; }
    void setIsScrolling(bool scrolling) { scrolling_ = scrolling; }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    bool getIsStarted() const { return started_; }
    int getLowestRow() const { return lowestRow_; }
    float getLowestHeight() const { return lowestHeight_; }
    int getUpperThreshold() const { return upperThreshold_; }
    int getLowerThreshold() const { return lowerThreshold_; }
    // The band the moves keep the lowest bubble in: the thresholds above, lowered for a board
    // short enough to rest under the HUD's top bar (see restBand), so that none of its bubbles
    // sits hidden under the bar.
    float getRestUpper() const { return restUpper_; }
    float getRestLower() const { return restLower_; }
    bool getIsMovingUp() const { return movingUp_; }
    bool getIsMovingDown() const { return movingDown_; }
    RollShow* getRollShow() const { return rollShow_; }
    // A held scroller's step does nothing: the grid stays where it is and play is not handed
    // over. For boards whose bubbles a test or a tool places by hand.
    bool getIsHeld() const { return held_; }
    void setIsHeld(bool held) { held_ = held; }

    // The board's scroll offset follows the ceiling anchor: its height in metres x 32 minus
    // half the visible height.
    void updateScrollOffset();

protected:
    ScollRollLayer() = default;
    bool init(ExhibitionMapLayer* board);

private:
    void computeBand();
    void restBand();
    void buildBubbles();
    void buildDownPieces();
    void bandCheck();
    void handOver();
    bool popIsRunning() const;
    void placeDownPieces();

    ExhibitionMapLayer* board_ = nullptr;
    b2World* world_ = nullptr;
    b2Body* anchorBody_ = nullptr;
    RollShow* rollShow_ = nullptr;
    bool scrolling_ = false;
    bool movingUp_ = false;
    bool movingDown_ = false;
    int lowestRow_ = 0;
    float speed_ = kSpeed;
    float lowestHeight_ = 0;
    bool started_ = false;
    bool held_ = false;
    int upperThreshold_ = 0;
    int lowerThreshold_ = 0;
    float restUpper_ = 0;
    float restLower_ = 0;
};
