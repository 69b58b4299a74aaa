#pragma once

#include <vector>

#include "board/RowCol.h"

class BottomField;
class Shoot;

// What the board and its bubbles ask of the rule engine. The rule engine implements it; the
// board keeps a non-owning pointer and skips every call while none is set.
class BoardRules {
public:
    virtual ~BoardRules() = default;

    // Applies the contacts the listener recorded during the last physics step and empties every
    // contact list. Runs once per frame after the physics step.
    virtual void contactStep(float dt) = 0;
    // A popping normal bubble takes the stones around it along.
    virtual void checkRoundBall(Shoot* bubble) = 0;
    // Sets the bubble off if it is a lightning bubble; true then.
    virtual bool checkLightningBall(Shoot* bubble) = 0;
    // The occupied cells that no longer hang from the top row, in row-major order.
    virtual std::vector<RowCol> checkFallBubble() = 0;
    // Releases the bubbles of the listed cells in list order.
    virtual void FallBall(const std::vector<RowCol>& cells) = 0;
    // Right after the last shot was fired: start waiting for the end of the level.
    virtual void checkGameOver() = 0;
    // The HUD reports the level's goal reached: clear the board and throw the shots left.
    virtual void completiong() {}
    // Consecutive clearing shots (the fuzzballs' hits are worth more from 5 on).
    virtual int getComboCount() const { return 0; }
    // The bottom field, once play starts: the rules report caught bubbles, clearing shots,
    // misses and fuzzball hits to it.
    virtual void setBottomField(BottomField* field) { (void)field; }
};
