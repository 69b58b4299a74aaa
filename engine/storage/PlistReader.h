#pragma once

#include <string>

#include "engine/storage/PlistValue.h"

namespace engine {

// Reader of XML property lists (dict, array, key, string, integer, real, true, false).
// Malformed input gives a None value and one log line; it never throws or crashes.
class PlistReader {
public:
    // Parses a whole document held in memory. The root element must be <plist> holding one value,
    // or a bare value.
    static PlistValue parse(const std::string& xml);
    // Reads the file through FileUtils and parses it; a missing file gives None and a log line.
    static PlistValue readFile(const std::string& filename);
};

}  // namespace engine
