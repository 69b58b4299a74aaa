#pragma once

#include "engine/core/Geometry.h"

// The desktop program's --aim: once the running level lets the player aim, a finger goes down
// at a design point and stays there, moving on the spot every frame, so the aim guide shows
// (in a screenshot, say). It goes through the engine's touch dispatcher like any finger.
class DesktopAim {
public:
    // Starts watching the running scene; `point` is in design coordinates of the screen.
    static void hold(const engine::Vec2& point);

private:
    explicit DesktopAim(const engine::Vec2& point) : point_(point) {}
    void step();
    bool levelLetsAim() const;

    engine::Vec2 point_;
    bool pressed_ = false;
};
