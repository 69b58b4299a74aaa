#pragma once

#include <string>

// The desktop program's --lint-levels and --lint-level FILE: checks level files against the
// game's tables (LevelLinter), prints one line per finding and a summary, and answers the exit
// status: 2 when any file has an error, 0 otherwise (warnings alone pass).
class DesktopLint {
public:
    // Every "EmigratedLeve/Level_<n>.json" from 1 up to the first missing one, through the
    // game's search paths.
    static int lintShippedLevels();
    // One file by its path on disk.
    static int lintFile(const std::string& path);
};
