#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/armature/ArmatureData.h"

namespace anim {

// Pose fields a key can set; `Scale` sets both scales.
enum class Field { X, Y, ScaleX, ScaleY, Scale, Rotation, Opacity, Red, Green, Blue };
using Values = std::initializer_list<std::pair<Field, float>>;

// Builds one armature of a file with short calls: pictures, bones with a setup pose, and
// movements whose keys name only what changes (the rest carries on from the key before, or from
// the setup pose), so the templates read like a dope sheet.
class ArmatureBuilder {
public:
    ArmatureBuilder(engine::ArmatureFileData& file, const std::string& name);

    // Registers a picture of the file (shared by every armature in it); returns its name.
    std::string picture(const std::string& path, engine::Vec2 anchor = engine::Vec2(0.5f, 0.5f));
    // A bone showing `picturePath` ("" for none) with the given setup pose.
    void bone(const std::string& name, const std::string& picturePath, Values setup = {},
              const std::string& parent = "");
    // A bone that shows nothing at creation: its picture waits in slot 0 for a key to show it.
    void hiddenBone(const std::string& name, const std::string& picturePath, Values setup = {},
                    const std::string& parent = "");
    void tint(const std::string& bone, engine::Color3B colour);

    // Starts a movement; the keys that follow belong to it.
    void movement(const std::string& name, int duration, bool loop);
    // A key on `bone` at `frame` (frames strictly increasing per bone and movement).
    void key(const std::string& bone, int frame, Values values = {},
             engine::Easing easing = engine::Easing::Linear, const std::string& event = "");
    // A key that also switches the shown display (-1 none).
    void keyDisplay(const std::string& bone, int frame, int display, Values values = {},
                    engine::Easing easing = engine::Easing::Linear);

    const std::string& name() const { return armature_->name; }
    // The armature being built, for the few touches the calls above do not cover.
    engine::ArmatureData& data() { return *armature_; }
    // The last error (unknown bone, keys out of order); "" when everything was fine.
    const std::string& error() const { return error_; }

private:
    engine::BoneData* findBone(const std::string& name);
    engine::KeyFrame& addKey(const std::string& bone, int frame, Values values, engine::Easing easing);
    static void apply(engine::BonePose& pose, Values values);

    engine::ArmatureFileData& file_;
    engine::ArmatureData* armature_;
    std::string error_;
};

}  // namespace anim
