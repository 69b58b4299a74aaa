#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/armature/ArmatureEasing.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

// The records an armature file is read into (and written from, see ArmatureFileWriter). They
// are plain values: the registry shares them read-only between every armature made from them.
// Resources/ARMATURE_FORMAT.md documents the file format itself.

// A bone's local state: transform relative to its parent bone, and its own opacity and tint.
// Opacity and colour are floats so that keyframes interpolate smoothly; they are rounded when
// applied.
struct BonePose {
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;  // degrees, clockwise, like Node
    float opacity = 255;
    float red = 255, green = 255, blue = 255;

    // Straight interpolation of every field from `from` (t = 0) to `to` (t = 1).
    static BonePose lerp(const BonePose& from, const BonePose& to, float t);
    // The transform from the bone's space into its parent bone's space.
    AffineTransform toTransform() const;
    Color3B color() const;
    bool operator==(const BonePose& o) const;
};

// A picture of the file: where it is and which of its points sits on the bone's origin.
struct PictureData {
    std::string path;                // as written in the file
    Vec2 anchor = Vec2(0.5f, 0.5f);  // normalised, like Node::setAnchorPoint
    std::string resolvedPath;        // filled at registration: the path TextureCache loads
    bool operator==(const PictureData& o) const { return path == o.path && anchor == o.anchor; }
};

// One display slot of a bone: a picture of the file, or an empty slot the game can fill with any
// node (Bone::addDisplay).
struct DisplayData {
    enum class Type { Picture, Empty };
    Type type = Type::Empty;
    std::string picture;  // name in ArmatureFileData::pictures, for Type::Picture
    // Where the picture sits in the bone's space.
    BonePose offset;
    bool operator==(const DisplayData& o) const {
        return type == o.type && picture == o.picture && offset == o.offset;
    }
};

struct BoneData {
    std::string name;
    std::string parent;    // "" for a root bone; parents come before their children
    int parentIndex = -1;  // filled by the parser and ArmatureData::link
    BonePose setup;        // the pose outside any movement
    int z = 0;             // drawing order among the armature's bones (ties: file order)
    std::vector<DisplayData> displays;
    int displayIndex = 0;  // the display shown at creation; -1 shows none
    bool operator==(const BoneData& o) const;
};

// One key of a bone's track. Every pose field is filled in (the parser carries values that a key
// leaves out forward from the previous key, or from the setup pose for the first key).
struct KeyFrame {
    int frame = 0;
    BonePose pose;
    bool changesDisplay = false;  // a key without "display" leaves the bone's display alone
    int displayIndex = 0;
    Easing easing = Easing::Linear;  // of the stretch from this key to the next
    std::string event;               // frame event fired when playback passes this key; "" none
    bool operator==(const KeyFrame& o) const;
};

struct BoneTrack {
    std::string bone;
    int boneIndex = -1;
    std::vector<KeyFrame> keys;  // frames strictly increasing

    // Index of the last key at or before `frame` (0 before the first key).
    size_t keyIndexAt(float frame) const;
    // The interpolated pose at `frame`: the first key's pose before it, the last key's after it.
    BonePose sample(float frame) const;
    bool operator==(const BoneTrack& o) const { return bone == o.bone && keys == o.keys; }
};

struct MovementData {
    std::string name;
    int duration = 0;  // in frames; positions run from 0 to duration
    bool loop = false;
    int blendFrames = 0;  // frames over which play() blends from the previous pose by default
    float speed = 1;      // multiplies the frame rate
    std::vector<BoneTrack> tracks;
    bool operator==(const MovementData& o) const;
};

struct ArmatureData {
    std::string name;
    float frameRate = 60;  // frames per second of every movement of this armature
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;
    // Pictures the bones name, copied from the file (so the armature needs nothing else).
    std::map<std::string, PictureData> pictures;

    int boneIndex(const std::string& bone) const;
    const MovementData* findMovement(const std::string& movement) const;
    // Fills parentIndex and boneIndex from the names; false when a name does not resolve.
    bool link();
    bool operator==(const ArmatureData& o) const;
};

// A whole file: its frame rate, its pictures and its armatures.
struct ArmatureFileData {
    float frameRate = 60;
    std::map<std::string, PictureData> pictures;
    std::vector<ArmatureData> armatures;
    bool operator==(const ArmatureFileData& o) const {
        return frameRate == o.frameRate && pictures == o.pictures && armatures == o.armatures;
    }
};

}  // namespace engine
