#pragma once

#include <string>

#include "engine/armature/ArmatureData.h"
#include "tools/anim/AnimationList.h"

namespace anim {

// The armature templates: each builds the bones and movements of one family of effects
// (bubbles, black hole, props, covers, pieces, fuzzballs, stars, combos, rewards...) from an
// armature line of the animation list, with the movement names the game plays.
class ArmatureTemplates {
public:
    // Adds the armature to `file`; false with `error` on an unknown template or bad parameters.
    static bool build(const ArmatureSpec& spec, engine::ArmatureFileData& file, std::string& error);
    static bool knows(const std::string& templateName);
    // Frame rate of every generated file.
    static constexpr float kFrameRate = 30;
    // The frame event a pop fires when the goal icon should set off.
    static constexpr const char* kPopEvent = "pop";
};

}  // namespace anim
