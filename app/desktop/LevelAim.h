#pragma once

#include "engine/core/Geometry.h"

class ExhibitionMapLayer;
class PlayerAbilityLayer;

namespace engine {
class Widget;
}

// The aim that keys and game controllers turn in a level: an angle from straight up, which
// becomes the point where the aiming finger rests (so the game's own guide shows it) and is
// lifted to shoot. It starts straight up in every level and stays as it was between shots.
//
// It also knows where on the running level's screen the launcher, the prop slots and the pause
// button are, and whether the level lets the player aim now; it reads the level and changes
// nothing in it.
class LevelAim {
public:
    // Degrees per second, and with fine aim.
    static constexpr float kTurnSpeed = 60;
    static constexpr float kFineTurnSpeed = 8;
    // Steepest aim either side of straight up: the game takes no shot flatter than about 76
    // (measured from the bubble's body, which may sit a little off the launch position).
    static constexpr float kMaxAngle = 74;
    // How far from the launch position the finger rests.
    static constexpr float kReach = 300;
    static constexpr int kPropSlots = 3;

    // Looks for the running level; false when none runs. A level other than the last one found
    // starts with the aim straight up.
    bool find();
    PlayerAbilityLayer* hud() const { return hud_; }

    // The level is in play and its current ready bubble waits: a finger going down now aims.
    bool letsAim() const;
    // Whether the guide is drawn.
    bool guideShows() const;

    void turn(float degrees);
    float angle() const { return angle_; }
    void setAngle(float degrees);

    // Screen design points, whole units (a mouse can press exactly the same point).
    engine::Vec2 aimPoint() const;
    engine::Vec2 launcherPoint() const;
    // Where the resting finger is lifted to shoot nothing and swap nothing: beside the launcher,
    // below the launch position.
    engine::Vec2 restPoint() const;

    // Prop slot 1 to 3 ("main_skill1_pic" ...), or null; the middle of its picture on the screen.
    engine::Widget* propSlot(int slot) const;
    engine::Vec2 propSlotPoint(int slot) const;
    engine::Widget* pauseButton() const;

private:
    engine::Vec2 onScreen(const engine::Vec2& boardPoint) const;

    PlayerAbilityLayer* hud_ = nullptr;
    ExhibitionMapLayer* board_ = nullptr;
    const ExhibitionMapLayer* lastBoard_ = nullptr;  // only compared, never followed
    float angle_ = 0;
};
