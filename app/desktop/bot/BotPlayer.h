#pragma once

#include <functional>
#include <memory>

#include "app/desktop/bot/BotPlanner.h"
#include "core/LevelRunResult.h"
#include "engine/core/Geometry.h"

class ExhibitionMapLayer;
class PlayerAbilityLayer;

namespace engine {
class Node;
}

// The headless player: every frame, after the game's own update, it looks at the running level
// and acts through the engine's touch dispatcher only, one finger in design coordinates. When
// the board is still it chooses a shot (BotPlanner), swaps by tapping the launcher if the
// planner says so, then presses, moves and lifts the finger along the chosen aim. When the
// level ends it declines the revive or rate offer (their close buttons) and leaves the result
// dialog by its menu button, as a player would; the report is then complete.
class BotPlayer {
public:
    BotPlayer(const BotSkill& skill, unsigned seed);

    // Starts playing the level that runs (or is about to); `done` is called once, with the report,
    // when the result dialog has been left.
    static BotPlayer* start(const BotSkill& skill, unsigned seed,
                            std::function<void(const LevelRunResult&)> done);
    // The player started last (null before the first start); it lives until the next start.
    static BotPlayer* current();

    // One frame of the player (the scheduler calls it; tests may too).
    void step();

    bool isDone() const { return done_; }
    // The level's result on the last frame it ran (the game's own report).
    const LevelRunResult& result() const { return result_; }
    // Frames the player has watched.
    unsigned frames() const { return frames_; }
    // The result of a run stopped by the frame cap: the level as it stands.
    LevelRunResult resultSoFar();

private:
    enum class Phase { Watching, Aiming, Releasing, Swapping, LeavingDialog };

    bool findLevel();
    bool boardIsStill() const;
    void watch();
    void handleEnd();
    void finish();
    void press(const engine::Vec2& at);
    void move(const engine::Vec2& at);
    void release(const engine::Vec2& at);
    // Where the finger goes for an aim at `angleDegrees` (screen design coordinates).
    engine::Vec2 aimPoint(float angleDegrees) const;
    engine::Vec2 launcherPoint() const;
    // Taps the middle of the dialog's widget `name`; false when the dialog has none.
    bool tapWidget(engine::Node* dialog, const char* name);
    void noteShots();

    BotPlanner planner_;
    std::function<void(const LevelRunResult&)> onDone_;
    ExhibitionMapLayer* board_ = nullptr;
    PlayerAbilityLayer* hud_ = nullptr;
    LevelRunResult result_;
    unsigned frames_ = 0;
    Phase phase_ = Phase::Watching;
    engine::Vec2 finger_;
    int stillFrames_ = 0;
    int waitFrames_ = 0;
    int lastShotsLeft_ = -1;
    bool swappedForThisShot_ = false;
    bool propForThisShot_ = false;
    bool ended_ = false;  // an end dialog has shown
    bool done_ = false;
};
