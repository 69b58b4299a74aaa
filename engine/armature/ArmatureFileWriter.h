#pragma once

#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

// Writes armature records as a file in our JSON format, for tools that generate the game's
// animations: fill an ArmatureFileData (pictures, armatures, bones, movements, keys) and write
// it. Keys are written with only the values that differ from the key before, which is exactly
// how the parser reads them back, so parse(write(data)) gives the same records.
class ArmatureFileWriter {
public:
    static std::string write(const ArmatureFileData& file);
    // False (with a log line) when the file cannot be written.
    static bool writeFile(const ArmatureFileData& file, const std::string& path);
};

}  // namespace engine
