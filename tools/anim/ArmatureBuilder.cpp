/*
 * Fills in one armature of an animation file step by step: bones first, then a movement, then the
 * keys of that movement. Keys go to the movement added last and name their bone, so both must
 * exist by then. Mistakes do not stop the building: they are written to error_, where a later one
 * replaces an earlier one, and the calls that follow still work.
 */
#include "tools/anim/ArmatureBuilder.h"

namespace anim {

// Adds the armature to the file at once and keeps a pointer to it, so another armature should not
// be added to the same file while this builder is in use. The frame rate is copied here and has to
// be set on the file beforehand.
ArmatureBuilder::ArmatureBuilder(engine::ArmatureFileData& file, const std::string& name) : file_(file) {
    file_.armatures.emplace_back();
    armature_ = &file_.armatures.back();
    armature_->name = name;
    armature_->frameRate = file_.frameRate;
}

// A centred picture is named by its path alone; an anchor of (0.5, 0) adds "@0.500000,0.000000".
// The same picture with two anchors therefore makes two entries.
std::string ArmatureBuilder::picture(const std::string& path, engine::Vec2 anchor) {
    // One picture entry per path and anchor; the file's picture names stay readable.
    std::string name = path;
    if (anchor != engine::Vec2(0.5f, 0.5f))
        name += "@" + std::to_string(anchor.x) + "," + std::to_string(anchor.y);
    // Creates the entry or finds the one from an earlier call, which then gets the same values
    // again.
    engine::PictureData& picture = file_.pictures[name];
    picture.path = path;
    picture.anchor = anchor;
    return name;
}

// Bones are numbered in the order they are added, so a later one has the higher z. The parent's
// name is stored without a check that such a bone exists.
void ArmatureBuilder::bone(const std::string& name, const std::string& picturePath, Values setup,
                           const std::string& parent) {
    engine::BoneData bone;
    bone.name = name;
    bone.parent = parent;
    bone.z = static_cast<int>(armature_->bones.size());
    apply(bone.setup, setup);
    if (!picturePath.empty()) {
        engine::DisplayData display;
        display.type = engine::DisplayData::Type::Picture;
        display.picture = picture(picturePath);
        bone.displays.push_back(display);
    } else {
        // No picture, so there is no display to show; the bone can still serve as a parent.
        bone.displayIndex = -1;
    }
    armature_->bones.push_back(bone);
}

void ArmatureBuilder::hiddenBone(const std::string& name, const std::string& picturePath, Values setup,
                                 const std::string& parent) {
    bone(name, picturePath, setup, parent);
    // Set after bone() has applied the setup, so it wins over an opacity given there. addKey looks
    // for exactly this 0.
    armature_->bones.back().setup.opacity = 0;
}

// Changes the rest pose only. Keys copy that pose when they are added, so a tint has to come
// before the bone's first key.
void ArmatureBuilder::tint(const std::string& bone, engine::Color3B colour) {
    if (engine::BoneData* data = findBone(bone)) {
        data->setup.red = colour.r;
        data->setup.green = colour.g;
        data->setup.blue = colour.b;
    }
}

// Becomes the target of the key calls that follow, until the next movement is added. Its duration
// is the last frame a key may have.
void ArmatureBuilder::movement(const std::string& name, int duration, bool loop) {
    engine::MovementData movement;
    movement.name = name;
    movement.duration = duration;
    movement.loop = loop;
    armature_->movements.push_back(movement);
}

// The event is set on the frame addKey returns; after a failed lookup that is a throwaway one, so
// nothing needs checking here.
void ArmatureBuilder::key(const std::string& bone, int frame, Values values, engine::Easing easing,
                          const std::string& event) {
    addKey(bone, frame, values, easing).event = event;
}

void ArmatureBuilder::keyDisplay(const std::string& bone, int frame, int display, Values values,
                                 engine::Easing easing) {
    engine::KeyFrame& key = addKey(bone, frame, values, easing);
    // Belongs to this key alone: a later key inherits the pose, not the display change.
    key.changesDisplay = true;
    key.displayIndex = display;
}

engine::BoneData* ArmatureBuilder::findBone(const std::string& name) {
    for (engine::BoneData& bone : armature_->bones) {
        if (bone.name == name)
            return &bone;
    }
    // A miss is recorded here, so callers only have to skip their work on null.
    error_ = "armature \"" + armature_->name + "\": no bone \"" + name + "\"";
    return nullptr;
}

// Adds a key to the bone's track in the current movement, creating the track on first use. The
// reference it returns is good until the next key is added to that track.
engine::KeyFrame& ArmatureBuilder::addKey(const std::string& bone, int frame, Values values,
                                          engine::Easing easing) {
    // Gives callers a frame to write to when there is no track for it. It is reset at each
    // failure, so nothing carries over.
    static engine::KeyFrame discarded;
    engine::BoneData* data = findBone(bone);
    if (!data || armature_->movements.empty()) {
        if (armature_->movements.empty())
            error_ = "armature \"" + armature_->name + "\": a key before any movement";
        return discarded = engine::KeyFrame();
    }
    engine::MovementData& movement = armature_->movements.back();
    engine::BoneTrack* track = nullptr;
    for (engine::BoneTrack& t : movement.tracks) {
        if (t.bone == bone)
            track = &t;
    }
    if (!track) {
        movement.tracks.push_back(engine::BoneTrack());
        track = &movement.tracks.back();
        track->bone = bone;
        // A bone hidden at rest stays hidden until its first key: without this it would show
        // that key's pose from the movement's start.
        if (frame > 0 && data->setup.opacity == 0) {
            // For example, a hidden bone first keyed at frame 10 gets a rest key in front. Step
            // easing holds that pose until frame 10 instead of fading towards the new one.
            engine::KeyFrame rest;
            rest.pose = data->setup;
            rest.easing = engine::Easing::Step;
            track->keys.push_back(rest);
        }
    }
    engine::KeyFrame key;
    key.frame = frame;
    key.easing = easing;
    // A key starts from the one before, or from the rest pose if it is the first, so callers name
    // only what changes: X 10 followed by a key with Y 5 gives x 10, y 5.
    key.pose = track->keys.empty() ? data->setup : track->keys.back().pose;
    // Frames must rise strictly within a track; a repeated frame counts as an error too. The key
    // is added all the same.
    if (!track->keys.empty() && track->keys.back().frame >= frame)
        error_ = "movement \"" + movement.name + "\", bone \"" + bone + "\": key at frame " +
                 std::to_string(frame) + " is not after the one before";
    // Both ends are allowed: with a duration of 20, frames 0 and 20 pass and 21 does not.
    if (frame < 0 || frame > movement.duration)
        error_ = "movement \"" + movement.name + "\": key at frame " + std::to_string(frame) +
                 " outside 0.." + std::to_string(movement.duration);
    apply(key.pose, values);
    track->keys.push_back(key);
    return track->keys.back();
}

// Overwrites the fields named in values and leaves the others as they were. They are applied one
// after another, so a Scale that comes after a ScaleX replaces it.
void ArmatureBuilder::apply(engine::BonePose& pose, Values values) {
    for (const auto& [field, value] : values) {
        switch (field) {
            case Field::X:
                pose.x = value;
                break;
            case Field::Y:
                pose.y = value;
                break;
            case Field::ScaleX:
                pose.scaleX = value;
                break;
            case Field::ScaleY:
                pose.scaleY = value;
                break;
            case Field::Scale:
                pose.scaleX = pose.scaleY = value;
                break;
            case Field::Rotation:
                pose.rotation = value;
                break;
            case Field::Opacity:
                pose.opacity = value;
                break;
            case Field::Red:
                pose.red = value;
                break;
            case Field::Green:
                pose.green = value;
                break;
            case Field::Blue:
                pose.blue = value;
                break;
        }
    }
}

}  // namespace anim
