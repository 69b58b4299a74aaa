#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The version of a level file: a hash of its bytes, so that an input log recorded on one level
// is never played on a changed one (it would replay to a different board without saying so).
class LevelFileVersion {
public:
    // "EmigratedLeve/Level_<level>.json".
    static std::string fileName(int level);
    // "fnv1a64:" and sixteen hex digits of the file's bytes as the search paths find them;
    // "" when the file is missing.
    static std::string of(int level);
    static uint64_t fnv1a64(const std::string& bytes, uint64_t hash = kFnvOffset);
    static uint64_t fnv1a64(const void* data, size_t size, uint64_t hash = kFnvOffset);

    static constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
};
