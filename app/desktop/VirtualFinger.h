#pragma once

#include <deque>

#include "engine/core/Geometry.h"

// The finger that keys and game controllers play with: every press of theirs becomes touches
// given to the engine's touch dispatcher, in design coordinates, exactly as a mouse or a phone's
// finger gives them, so the game's own touch rules decide what happens and the input log
// records it.
//
// The aiming finger is finger 0, the one the board listens to; it can rest on the screen (the
// aim guide shows while it does), move, and be lifted where the game should take it. Taps and
// drags use finger 0 too when it is free, else a spare finger, so that pressing a button never
// lifts the resting aim (lifting it would shoot).
class VirtualFinger {
public:
    static constexpr int kAimFinger = 0;
    static constexpr int kSpareFinger = 7;
    // Frames a drag takes from its press to its release.
    static constexpr int kDragSteps = 6;

    // Puts the aiming finger down at `point`, or moves it there when it rests already.
    void hold(const engine::Vec2& point);
    // Lifts the resting finger at `point` (moving it there first); nothing when it does not rest.
    void lift(const engine::Vec2& point);
    bool isHolding() const { return holding_; }
    // Moves the resting finger on the spot (the game aims again where it rests).
    void nudge();
    const engine::Vec2& heldAt() const { return held_; }
    // The finger was taken by someone else (the mouse pressed finger 0): it rests no more.
    void forget() { holding_ = false; }

    // Down and up at once at `point`.
    void tap(const engine::Vec2& point);
    // Down at `from`, then over kDragSteps frames to `from + by`, then up: the list under the
    // finger scrolls by `by`. A drag asked for while one runs goes on from where that one is.
    void drag(const engine::Vec2& from, const engine::Vec2& by);
    bool isDragging() const { return !dragSteps_.empty(); }

    // One frame: the next step of a drag.
    void step();

private:
    int freeFinger() const;

    bool holding_ = false;
    engine::Vec2 held_;
    int dragFinger_ = kSpareFinger;
    // Where the dragging finger goes on each coming frame; the last one is where it is lifted.
    std::deque<engine::Vec2> dragSteps_;
    bool dragDown_ = false;
    engine::Vec2 dragAt_;   // where the dragging finger is
    engine::Vec2 dragEnd_;  // where it will be lifted
};
