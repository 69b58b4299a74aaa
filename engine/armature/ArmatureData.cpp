/*
 * Holds the arithmetic and lookups on the armature records: interpolating poses, finding the keys
 * around a frame and resolving bone names to indices. link() has to succeed before the indices are
 * used, because playback indexes bones with them directly. After that, sample() finds the key for
 * a frame, eases the progress towards the next key and blends the two poses.
 */
#include "engine/armature/ArmatureData.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// t is not clamped: back easing passes values below 0 or above 1, and the result then runs past
// the end values.
float lerpValue(float from, float to, float t) {
    return from + (to - from) * t;
}

// Clamping comes before the conversion because an overshooting curve can leave 0 to 255, which
// uint8_t cannot hold. Halves round up, so 127.5 becomes 128.
uint8_t toChannel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

}  // namespace

// --- BonePose ---

BonePose BonePose::lerp(const BonePose& from, const BonePose& to, float t) {
    BonePose pose;
    pose.x = lerpValue(from.x, to.x, t);
    pose.y = lerpValue(from.y, to.y, t);
    pose.scaleX = lerpValue(from.scaleX, to.scaleX, t);
    pose.scaleY = lerpValue(from.scaleY, to.scaleY, t);
    // Angles are not taken the short way round: from 350 to 10 degrees the bone turns back through
    // 180.
    pose.rotation = lerpValue(from.rotation, to.rotation, t);
    pose.opacity = lerpValue(from.opacity, to.opacity, t);
    pose.red = lerpValue(from.red, to.red, t);
    pose.green = lerpValue(from.green, to.green, t);
    pose.blue = lerpValue(from.blue, to.blue, t);
    return pose;
}

AffineTransform BonePose::toTransform() const {
    // The same convention as Node: scale, then a clockwise rotation, then the translation.
    float radians = -degreesToRadians(rotation);
    float c = std::cos(radians), s = std::sin(radians);
    AffineTransform t;
    t.a = c * scaleX;
    t.b = s * scaleX;
    t.c = -s * scaleY;
    t.d = c * scaleY;
    t.tx = x;
    t.ty = y;
    return t;
}

Color3B BonePose::color() const {
    return {toChannel(red), toChannel(green), toChannel(blue)};
}

bool BonePose::operator==(const BonePose& o) const {
    return x == o.x && y == o.y && scaleX == o.scaleX && scaleY == o.scaleY && rotation == o.rotation &&
           opacity == o.opacity && red == o.red && green == o.green && blue == o.blue;
}

// --- records ---

bool BoneData::operator==(const BoneData& o) const {
    // parentIndex is left out because link() derives it from the parent name.
    return name == o.name && parent == o.parent && setup == o.setup && z == o.z && displays == o.displays &&
           displayIndex == o.displayIndex;
}

// displayIndex counts only when the key changes the display; otherwise playback does not read it.
bool KeyFrame::operator==(const KeyFrame& o) const {
    return frame == o.frame && pose == o.pose && changesDisplay == o.changesDisplay &&
           (!changesDisplay || displayIndex == o.displayIndex) && easing == o.easing && event == o.event;
}

bool MovementData::operator==(const MovementData& o) const {
    return name == o.name && duration == o.duration && loop == o.loop && blendFrames == o.blendFrames &&
           speed == o.speed && tracks == o.tracks;
}

// pictures is not compared here; ArmatureFileData compares the file's own picture map.
bool ArmatureData::operator==(const ArmatureData& o) const {
    return name == o.name && frameRate == o.frameRate && bones == o.bones && movements == o.movements;
}

// --- BoneTrack ---

size_t BoneTrack::keyIndexAt(float frame) const {
    // Keys are few (a handful per track): a linear scan beats a search.
    size_t index = 0;
    // With keys on frames 0, 10 and 20, frame 9.9 gives index 0 and frame 10 gives 1. The scan
    // stops at the first later key, so it relies on ascending frames.
    for (size_t i = 1; i < keys.size() && static_cast<float>(keys[i].frame) <= frame; ++i)
        index = i;
    return index;
}

BonePose BoneTrack::sample(float frame) const {
    if (keys.empty())
        return BonePose();
    size_t index = keyIndexAt(frame);
    const KeyFrame& key = keys[index];
    // Covers the last key and any frame before the first one, so below there is a next key and t
    // is above 0.
    if (index + 1 >= keys.size() || frame <= static_cast<float>(key.frame))
        return key.pose;
    const KeyFrame& next = keys[index + 1];
    // With keys on 10 and 20, frame 15 gives t = 0.5; quadIn turns that into 0.25, so x going from
    // 100 to 200 is 125. Strictly increasing frames keep the divisor above 0.
    float t = (frame - static_cast<float>(key.frame)) / static_cast<float>(next.frame - key.frame);
    return BonePose::lerp(key.pose, next.pose, applyEasing(key.easing, t));
}

// --- ArmatureData ---

int ArmatureData::boneIndex(const std::string& bone) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == bone)
            return static_cast<int>(i);
    }
    return -1;
}

// The first match wins. The pointer refers into movements, so it holds only while that vector is
// unchanged.
const MovementData* ArmatureData::findMovement(const std::string& movement) const {
    for (const MovementData& data : movements) {
        if (data.name == movement)
            return &data;
    }
    return nullptr;
}

// On failure the indices resolved so far stay filled in, so the result must be checked before the
// record is used. A bone naming itself as parent fails too, as its index is not below its own.
bool ArmatureData::link() {
    for (size_t i = 0; i < bones.size(); ++i) {
        BoneData& bone = bones[i];
        bone.parentIndex = bone.parent.empty() ? -1 : boneIndex(bone.parent);
        // A parent must come first: that rules out cycles and lets poses be computed in order.
        if (!bone.parent.empty() && (bone.parentIndex < 0 || bone.parentIndex >= static_cast<int>(i)))
            return false;
    }
    for (MovementData& movement : movements) {
        for (BoneTrack& track : movement.tracks) {
            track.boneIndex = boneIndex(track.bone);
            if (track.boneIndex < 0)
                return false;
        }
    }
    return true;
}

}  // namespace engine
