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
    int getUpperThreshold() const { return upperThreshold_; }
    int getLowerThreshold() const { return lowerThreshold_; }
    RollShow* getRollShow() const { return rollShow_; }

protected:
    ScollRollLayer() = default;
    bool init(ExhibitionMapLayer* board);

private:
    ExhibitionMapLayer* board_ = nullptr;
    b2World* world_ = nullptr;
    b2Body* anchorBody_ = nullptr;
    RollShow* rollShow_ = nullptr;
    bool scrolling_ = false;
    bool movingUp_ = false;
    bool movingDown_ = false;
    int lowestRow_ = 0;
    float speed_ = 0.1f;
    float lowestHeight_ = 0;
    bool started_ = false;
    int upperThreshold_ = 0;
    int lowerThreshold_ = 0;
};
