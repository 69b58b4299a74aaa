#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

class Armature;
class Bone;

enum class MovementEventType {
    Start,         // a movement was started by play() (see the note on delivery below)
    Complete,      // a once movement reached its last frame
    LoopComplete,  // a looping movement finished one loop and starts the next
};

using MovementEventCallback =
    std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
using FrameEventCallback = std::function<void(Bone* bone, const std::string& eventName, int originFrameIndex,
                                              int currentFrameIndex)>;

// Plays an armature's movements. Owned by its Armature (Armature::getAnimation()).
//
// Time: a movement's position is counted in frames at the armature's frame rate times the
// movement's speed times the speed scale, from 0 to the movement's duration. The armature's
// per-frame update advances it; the displays of the keys playback entered change first, then the
// events that the step produced are delivered, in the order they happened. The bones' pose at
// the new position is worked out only when someone needs it (the armature is drawn, or asks
// through Armature::poseBones()): nothing the game decides depends on it, and most armatures of
// a headless run are never drawn.
// - frame events of every key that playback passed, that is with a frame in (position before,
//   position after]; the very first step of a movement includes frame 0. A step that wraps a
//   loop delivers the events up to the end, then LoopComplete, then those of the new loop; at
//   most kMaxLoopsPerStep loops are walked in one step, the rest are skipped.
// - Complete when a once movement reaches its duration; it then rests on its last frame and is
//   no longer playing. A movement of duration 0 completes on its first step.
// - Start is delivered with the first step after play(), before anything else, to the handler
//   that was set when play() was called (not to one set after it, which therefore hears only
//   of the movement's end). A movement started from inside a movement-event handler reports no
//   Start, so a handler that replays a movement on every event cannot restart it every frame.
//
// Handlers may do anything: remove the armature from its parent (it is kept alive until the
// events of the step are delivered), play or stop a movement (the remaining events of the old
// movement's step are then dropped), or replace or clear the handlers.
class ArmatureAnimation {
public:
    static constexpr int kMaxLoopsPerStep = 100;

    explicit ArmatureAnimation(Armature* armature);

    // Starts a movement from its first frame (also the one playing now) and ends a pause. durationTo: frames
    // over which the bones blend from their current pose into the movement (-1: the movement's
    // "blendFrames"); loop: -1 as in the file, 0 once, above 0 looping. An unknown name changes nothing (one
    // log line).
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Stops where it is: the pose stays, no more events, no current movement.
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }

    // A movement is running: started, not complete, not stopped and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // The movement last started ("" before any and after stop()); a once movement that has
    // completed stays current.
    const std::string& getCurrentMovementID() const { return movementID_; }
    // Playback position in frames.
    float getCurrentFrame() const { return position_; }
    bool hasMovement(const std::string& movementName) const;
    size_t getMovementCount() const;

    // Multiplies the playback speed (1 by default; below 0 counts as 0).
    void setSpeedScale(float scale) { speedScale_ = scale > 0 ? scale : 0; }
    float getSpeedScale() const { return speedScale_; }

    // An empty function clears the handler.
    void setMovementEventCallFunc(MovementEventCallback callback) {
        movementHandler_ = std::move(callback);
        ++handlerVersion_;
    }
    void setFrameEventCallFunc(FrameEventCallback callback) { frameHandler_ = std::move(callback); }

    // Advances by dt seconds, changes displays and delivers the events (from Armature::update).
    void update(float dt);
    // The local pose of every bone at the current position, in bone order (the setup pose before
    // any movement); worked out now if the position moved since it was last asked for.
    const std::vector<BonePose>& getLocalPoses();

private:
    struct Event {
        bool isFrameEvent;
        MovementEventType type;
        int bone;
        std::string name;  // frame event name or movement name
        int originFrame;
    };

    void advance(float frames, std::vector<Event>& events);
    // Frame events of keys in (passed_, to]; passed_ becomes `to`.
    void collectFrameEvents(float to, std::vector<Event>& events);
    // Changes the displays of keys playback entered, and leaves the pose to be worked out.
    void enterKeys();
    void sampleLocalPoses();
    void dispatch(const std::vector<Event>& events);
    void captureBlendStart();

    Armature* armature_;  // owner
    const MovementData* movement_ = nullptr;
    std::string movementID_;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool startPending_ = false;
    float position_ = 0;
    float passed_ = -1;  // frame events up to here are delivered; -1: not even frame 0
    float speedScale_ = 1;
    unsigned generation_ = 0;           // changes with every play() and stop()
    int handlerDepth_ = 0;              // movement-event handlers running now
    unsigned handlerVersion_ = 0;       // changes whenever the movement handler is set
    unsigned startHandlerVersion_ = 0;  // the handler that play() will report Start to

    float blendFrames_ = 0;
    float blendElapsed_ = 0;
    std::vector<BonePose> blendFrom_;
    std::vector<BonePose> localPoses_;  // in bone order; out of date while posesStale_
    bool posesStale_ = false;
    std::vector<int> appliedKeys_;      // per bone, the key whose display was applied; -1 none

    MovementEventCallback movementHandler_;
    FrameEventCallback frameHandler_;
};

}  // namespace engine
