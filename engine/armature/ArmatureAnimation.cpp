/*
 * Steps an armature through its movements, counting in frames instead of seconds. play() rewinds
 * the position and applies the first displays; update() then turns its time step into frames,
 * moves the position, gathers events in a local list, changes displays and delivers the list last,
 * so handlers see the state after the whole step. Poses take a separate path: a move only marks
 * them stale, and getLocalPoses() samples them on demand. The generation counter ties play() and
 * stop() to the delivery loop, which drops what is left of a replaced movement.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"

namespace engine {

ArmatureAnimation::ArmatureAnimation(Armature* armature) : armature_(armature) {
    // Setup poses stand in until a movement is sampled. Without data both vectors stay empty, and
    // play() returns before it uses them.
    if (const ArmatureData* data = armature_->getArmatureData()) {
        for (const BoneData& bone : data->bones)
            localPoses_.push_back(bone.setup);
    }
    appliedKeys_.assign(localPoses_.size(), -1);
}

bool ArmatureAnimation::hasMovement(const std::string& movementName) const {
    const ArmatureData* data = armature_->getArmatureData();
    return data && data->findMovement(movementName);
}

size_t ArmatureAnimation::getMovementCount() const {
    const ArmatureData* data = armature_->getArmatureData();
    return data ? data->movements.size() : 0;
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    const ArmatureData* data = armature_->getArmatureData();
    if (!data)
        return;  // an empty armature: already reported when it was created
    const MovementData* movement = data->findMovement(movementName);
    if (!movement) {
        ArmatureDataManager::getInstance()->logOnce("Armature \"" + data->name + "\": unknown movement \"" +
                                                    movementName + "\"");
        return;
    }
    int blend = durationTo < 0 ? movement->blendFrames : durationTo;
    blendFrames_ = static_cast<float>(blend);
    blendElapsed_ = 0;
    if (blend > 0)
        captureBlendStart();
    movement_ = movement;
    movementID_ = movementName;
    loop_ = loop < 0 ? movement->loop : loop > 0;
    position_ = 0;
    passed_ = -1;
    playing_ = true;
    paused_ = false;
    ++generation_;
    // Forgetting the applied keys makes a replay apply its first key's display again, even when
    // the old position was still within that key.
    appliedKeys_.assign(localPoses_.size(), -1);
    startPending_ = movementHandler_ && handlerDepth_ == 0;
    startHandlerVersion_ = handlerVersion_;
    // Needs the position and keys reset above. The first displays show at once, while the events
    // of frame 0 wait for the first update().
    enterKeys();
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const ArmatureData* data = armature_->getArmatureData();
    if (!data || index < 0 || index >= static_cast<int>(data->movements.size()))
        return;
    play(data->movements[static_cast<size_t>(index)].name, durationTo, loop);
}

// movement_ and position_ are kept, so a pose still marked stale can be sampled after the stop;
// only the name is cleared.
void ArmatureAnimation::stop() {
    playing_ = false;
    paused_ = false;
    startPending_ = false;
    movementID_.clear();
    ++generation_;
}

void ArmatureAnimation::captureBlendStart() {
    blendFrom_ = getLocalPoses();
}

void ArmatureAnimation::update(float dt) {
    if (!movement_ || paused_ || (!playing_ && !startPending_))
        return;
    std::vector<Event> events;
    if (startPending_) {
        startPending_ = false;
        // A handler set after play() waits for this movement's end, not for its start.
        if (startHandlerVersion_ == handlerVersion_)
            events.push_back({false, MovementEventType::Start, -1, movementID_, 0});
    }
    if (playing_) {
        // Needs no null check: movement_ is only set by play(), after it has found the data.
        const ArmatureData* data = armature_->getArmatureData();
        // A dt of 0.1 at 60 frames per second, movement speed 0.5 and scale 1 gives 3 frames. A
        // negative dt counts as 0, so time never runs backwards through it.
        float frames = std::max(0.0f, dt) * data->frameRate * movement_->speed * speedScale_;
        if (!std::isfinite(frames))
            frames = 0;  // a broken frame time must not leave the position undefined
        blendElapsed_ += frames;
        advance(frames, events);
        enterKeys();
    }
    dispatch(events);
}

void ArmatureAnimation::advance(float frames, std::vector<Event>& events) {
    const float duration = static_cast<float>(movement_->duration);
    float target = position_ + frames;
    // Duration 0 has to end here even for a looping movement: the wrap below would subtract
    // nothing and then take a remainder by zero.
    if (duration <= 0 || (!loop_ && target >= duration)) {
        collectFrameEvents(duration, events);
        position_ = duration;
        playing_ = false;
        events.push_back({false, MovementEventType::Complete, -1, movementID_, 0});
        return;
    }
    int loops = 0;
    // With duration 10, position 8 and a step of 5, target is 13: the events in (8, 10] go out,
    // then LoopComplete, then target becomes 3 and the events of frames 0 to 3 follow. Setting
    // passed_ to -1 is what lets frame 0 fire again in each new loop.
    while (loop_ && target >= duration) {
        collectFrameEvents(duration, events);
        events.push_back({false, MovementEventType::LoopComplete, -1, movementID_, 0});
        target -= duration;
        passed_ = -1;
        // The remainder is below duration, so this ends the walk after a huge step; the position
        // still lands where full wrapping would put it, up to rounding.
        if (++loops >= kMaxLoopsPerStep)
            target = std::fmod(target, duration);
    }
    collectFrameEvents(target, events);
    position_ = target;
}

void ArmatureAnimation::collectFrameEvents(float to, std::vector<Event>& events) {
    // Only what this call appends is sorted. Earlier loops of the same step and their LoopComplete
    // entries must keep their places, since frame numbers start over with each loop.
    const size_t first = events.size();
    for (const BoneTrack& track : movement_->tracks) {
        for (const KeyFrame& key : track.keys) {
            float frame = static_cast<float>(key.frame);
            // Open at passed_ and closed at `to`, so a key exactly on a step's end fires once: in
            // that step and not again in the next.
            if (!key.event.empty() && frame > passed_ && frame <= to)
                events.push_back({true, MovementEventType::Start, track.boneIndex, key.event, key.frame});
        }
    }
    // In the order playback passed them; keys of one frame in the order of their tracks.
    std::stable_sort(events.begin() + static_cast<std::ptrdiff_t>(first), events.end(),
                     [](const Event& a, const Event& b) { return a.originFrame < b.originFrame; });
    passed_ = to;
}

// Called by play() and after each advance(). It compares key indices, so a step that stays within
// a key leaves the bone's display untouched.
void ArmatureAnimation::enterKeys() {
    if (!armature_->getArmatureData() || !movement_)
        return;
    for (const BoneTrack& track : movement_->tracks) {
        const size_t bone = static_cast<size_t>(track.boneIndex);
        // Displays change when playback enters a key, so a display the game chose between keys
        // stays until the next key.
        int key = static_cast<int>(track.keyIndexAt(position_));
        if (key != appliedKeys_[bone]) {
            appliedKeys_[bone] = key;
            const KeyFrame& entered = track.keys[static_cast<size_t>(key)];
            if (entered.changesDisplay)
                armature_->getBoneAt(bone)->changeDisplayWithIndex(entered.displayIndex);
        }
    }
    posesStale_ = true;
    armature_->markPosesStale();
}

const std::vector<BonePose>& ArmatureAnimation::getLocalPoses() {
    if (posesStale_) {
        // The returned reference is to the member itself, so a later sampling overwrites what the
        // caller sees; copy it to keep a pose.
        posesStale_ = false;
        sampleLocalPoses();
    }
    return localPoses_;
}

void ArmatureAnimation::sampleLocalPoses() {
    const ArmatureData* data = armature_->getArmatureData();
    if (!data || !movement_)
        return;
    // Start from the setup pose so that bones without a track in this movement do not keep values
    // from the previous one.
    for (size_t i = 0; i < localPoses_.size(); ++i)
        localPoses_[i] = data->bones[i].setup;
    for (const BoneTrack& track : movement_->tracks)
        localPoses_[static_cast<size_t>(track.boneIndex)] = track.sample(position_);
    // With 8 blend frames and 2 elapsed the weight is 0.25, a quarter of the way to the movement.
    // Elapsed frames include the speed scale, so slower playback also blends more slowly.
    if (blendFrames_ > 0 && blendElapsed_ < blendFrames_ && blendFrom_.size() == localPoses_.size()) {
        float weight = blendElapsed_ / blendFrames_;
        for (size_t i = 0; i < localPoses_.size(); ++i)
            localPoses_[i] = BonePose::lerp(blendFrom_[i], localPoses_[i], weight);
    }
}

void ArmatureAnimation::dispatch(const std::vector<Event>& events) {
    const unsigned generation = generation_;
    for (const Event& event : events) {
        // A handler started or stopped a movement: what is left belonged to the old one.
        if (generation_ != generation)
            return;
        if (event.isFrameEvent) {
            // Copying the callable keeps it alive while it runs, even if it clears or replaces
            // frameHandler_.
            FrameEventCallback handler = frameHandler_;  // the handler may replace itself
            if (handler) {
                // This is the position after the whole step, not the key's frame: a key at 2
                // passed by a step ending at 3.7 reports origin 2 and current 3. After a wrap it
                // can be smaller than the origin.
                int current = static_cast<int>(std::floor(position_));
                handler(armature_->getBoneAt(static_cast<size_t>(event.bone)), event.name, event.originFrame,
                        current);
            }
        } else {
            MovementEventCallback handler = movementHandler_;
            if (handler) {
                // While the depth is above 0, play() leaves startPending_ false. Frame-event
                // handlers do not count here, so a movement started from one does report Start.
                ++handlerDepth_;
                handler(armature_, event.type, event.name);
                --handlerDepth_;
            }
        }
    }
}

}  // namespace engine
