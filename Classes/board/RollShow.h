#pragma once

#include "engine/scene/Node.h"

class b2Body;
class b2World;
class ExhibitionMapLayer;
class ScollRollLayer;

// The scroller's hands: measures the lowest bubble, moves the grid, gives and takes bodies.
class RollShow : public engine::Node {
public:
    static RollShow* create(ExhibitionMapLayer* board, ScollRollLayer* scroller);

    // Height on screen of the lowest bubble (9999 for an empty grid); sets the lowest row.
    float getLowestY();
    void initMoveUp();
    void moveUp();
    void moveDown();
    void stopMove();
    void up_update(float dt);
    void down_update(float dt);
    void showBody();
    void concealBody();
    void showVisibleBubble();

    int getLowestRow() const { return lowestRow_; }
    bool getIsMovingUp() const { return movingUp_; }
    bool getIsMovingDown() const { return movingDown_; }

protected:
    RollShow() = default;
    bool init(ExhibitionMapLayer* board, ScollRollLayer* scroller);

private:
    ExhibitionMapLayer* board_ = nullptr;
    ScollRollLayer* scroller_ = nullptr;
    b2World* world_ = nullptr;
    b2Body* anchorBody_ = nullptr;
    bool movingUp_ = false;
    bool movingDown_ = false;
    int lowestRow_ = 0;
};
