#pragma once

#include "engine/scene/Node.h"

class b2Body;
class b2World;
class ExhibitionMapLayer;
class ScollRollLayer;
class Shoot;

// The scroller's hands: measures the lowest bubble, moves the grid, gives and takes bodies.
class RollShow : public engine::Node {
public:
    static constexpr float kEmptyGridHeight = 9999.0f;
    // Bubbles more rows than this above the lowest row sleep without a body.
    static constexpr int kBodyRows = 12;

    static RollShow* create(ExhibitionMapLayer* board, ScollRollLayer* scroller);

    // Height on screen of the lowest bubble (9999 for an empty grid); sets the lowest row.
    float getLowestY();
    // Height of the highest grid bubble on screen (-kEmptyGridHeight for an empty grid).
    float getHighestY() const;
    // The opening scroll-in: faster, and without grid bodies so that nothing collides meanwhile.
    void initMoveUp();
    void moveUp();
    void moveDown();
    void stopMove();
    // One frame of a move; moves are per frame, not scaled by the frame time.
    void up_update(float dt);
    void down_update(float dt);
    // Every grid bubble gets its body back and shows at its cell.
    void showBody();
    // Every grid bubble loses its body (its sprite stays and scrolls with the container).
    void concealBody();
    // Bodies only for the lowest 13 rows and everything below them.
    void showVisibleBubble();

    int getLowestRow() const { return lowestRow_; }
    bool getIsMovingUp() const { return movingUp_; }
    bool getIsMovingDown() const { return movingDown_; }

protected:
    RollShow() = default;
    bool init(ExhibitionMapLayer* board, ScollRollLayer* scroller);

private:
    template <class Visit>
    void forEachGridBubble(Visit visit) const;
    // Moves the ceiling anchor by `metres` (up when positive) and the container with it.
    void moveCeiling(float metres);

    ExhibitionMapLayer* board_ = nullptr;
    ScollRollLayer* scroller_ = nullptr;
    b2World* world_ = nullptr;
    b2Body* anchorBody_ = nullptr;
    bool movingUp_ = false;
    bool movingDown_ = false;
    int lowestRow_ = 0;
};
