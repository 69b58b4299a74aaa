#pragma once

#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

// Reads the JSON armature format (Resources/ARMATURE_FORMAT.md) into records. The whole file is
// checked before anything is returned: a file with any fault yields nothing, and the error
// names the fault and where it is ("armature \"a\", movement \"m\", track \"b\", key 2: ...").
class ArmatureFileParser {
public:
    static constexpr int kVersion = 1;

    static bool parse(const std::string& text, ArmatureFileData& out, std::string& error);
};

}  // namespace engine
