#pragma once

#include "bottom/FieldHud.h"
#include "engine/core/Geometry.h"

class Shoot;

// What the board and its bubbles ask of the in-level HUD: the shot budget, the goal, the score and
// the height of the upper panel. The HUD layer implements it; the board keeps a non-owning
// pointer and skips every call while none is set. The sound cues and the bottom field's points
// come with it (FieldHud).
class BoardHud : public FieldHud {
public:
    virtual ~BoardHud() = default;

    // --- shots and goal ---
    // Shots left.
    virtual int getLaveBubbleNum() const = 0;
    // Takes n shots off the counter (the board fires one at a time).
    virtual void reduceBubble(int n) = 0;
    // The goal objects popped have reached the goal number: the board fires no more shots.
    virtual bool isGameWin() const = 0;
    // The goal objects collected have reached the goal number: the ready bubbles are no longer
    // swapped.
    virtual bool isGoalReached() const = 0;
    // Size of the upper panel; its height limits the aim guide and the scrolling.
    virtual engine::Size getUpPannelSize() const = 0;

    // --- a bubble's pop ---
    // Points of a popping bubble, shown at `position` (layer coordinates).
    virtual void addScore(int points, const engine::Vec2& position, Shoot* bubble) = 0;
    // A bubble's pop is scheduled: count it towards the goal.
    virtual void sureRemoveBubble(Shoot* bubble) = 0;
    // A popping bubble or a prop's burst: start its goal icon flight.
    virtual void showRemoveBubble(Shoot* bubble) = 0;

    // --- what the rule engine reports (a HUD that does not care leaves them empty) ---
    // The combo count after every fixed shot: 0 after a miss.
    virtual void gameComb(int combo) { (void)combo; }
    // A shot was fixed onto a lower piece: one uncovered goal object is covered again.
    virtual void popStarNumber() {}
    // The board is at rest after the last shot, or the bonus throw is over: end the level.
    virtual void gameOver() {}
};
