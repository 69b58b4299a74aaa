// Build-time generator of the game's skeletal animations: builds each file of the animation list
// (assets-src/anim/animations.txt) from its armatures' templates, checks that the engine's
// parser reads it back, and writes it under the output folder at its game path.
//   gen_anim <animation list> <output folder> [file path ...]
// Without file paths it writes every file of the list.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/armature/ArmatureFileParser.h"
#include "engine/armature/ArmatureFileWriter.h"
#include "tools/anim/AnimationList.h"
#include "tools/anim/ArmatureTemplates.h"

namespace {

bool generate(const anim::AnimationFileSpec& spec, const std::filesystem::path& outDir) {
    engine::ArmatureFileData file;
    file.frameRate = anim::ArmatureTemplates::kFrameRate;
    for (const anim::ArmatureSpec& armature : spec.armatures) {
        std::string error;
        if (!anim::ArmatureTemplates::build(armature, file, error)) {
            std::fprintf(stderr, "gen_anim: %s: armature %s (line %d): %s\n", spec.path.c_str(),
                         armature.name.c_str(), armature.line, error.c_str());
            return false;
        }
    }
    std::string text = engine::ArmatureFileWriter::write(file);
    engine::ArmatureFileData check;
    std::string error;
    if (!engine::ArmatureFileParser::parse(text, check, error)) {
        std::fprintf(stderr, "gen_anim: %s does not read back: %s\n", spec.path.c_str(), error.c_str());
        return false;
    }
    std::filesystem::path target = outDir / spec.path;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    FILE* out = std::fopen(target.string().c_str(), "wb");
    bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out)
        ok = std::fclose(out) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "gen_anim: cannot write %s\n", target.string().c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_anim <animation list> <output folder> [file path ...]\n");
        return 2;
    }
    anim::AnimationList list;
    std::string error;
    if (!list.load(argv[1], error)) {
        std::fprintf(stderr, "gen_anim: %s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    if (argc == 3) {
        for (const anim::AnimationFileSpec& file : list.files())
            ok = generate(file, argv[2]) && ok;
    }
    for (int i = 3; i < argc; ++i) {
        const anim::AnimationFileSpec* file = list.find(argv[i]);
        if (!file) {
            std::fprintf(stderr, "gen_anim: %s is not in the animation list\n", argv[i]);
            ok = false;
            continue;
        }
        ok = generate(*file, argv[2]) && ok;
    }
    return ok ? 0 : 1;
}
