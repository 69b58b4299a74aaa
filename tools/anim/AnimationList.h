#pragma once

#include <map>
#include <string>
#include <vector>

namespace anim {

// One armature of an animation file: its name, the template that builds its bones and
// movements, and the template's key=value parameters.
struct ArmatureSpec {
    std::string name;
    std::string templateName;
    std::map<std::string, std::string> params;
    int line = 0;

    std::string param(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback) const;
};

// One generated animation file, at its path under the resource tree.
struct AnimationFileSpec {
    std::string path;
    std::vector<ArmatureSpec> armatures;
    int line = 0;
};

// The list of every generated animation file (assets-src/anim/animations.txt):
//   file <path>
//   armature <name> <template> [key=value ...]   (belongs to the file above it)
// '#' starts a comment. The generator, the build and the tests read this one list.
class AnimationList {
public:
    bool load(const std::string& file, std::string& error);
    bool parse(const std::string& text, const std::string& fileName, std::string& error);

    const std::vector<AnimationFileSpec>& files() const { return files_; }
    const AnimationFileSpec* find(const std::string& path) const;

private:
    std::vector<AnimationFileSpec> files_;
};

}  // namespace anim
