/*
 * Names a level's file and turns its bytes into a printable version string through the 64-bit
 * FNV-1a hash.
 */
#include "data/LevelFileVersion.h"

#include <cstdio>

#include "engine/storage/FileUtils.h"

std::string LevelFileVersion::fileName(int level) {
    char file[64];
    std::snprintf(file, sizeof file, "EmigratedLeve/Level_%d.json", level);
    return file;
}

std::string LevelFileVersion::of(int level) {
    std::string bytes;
    // Binary mode leaves line endings untouched, so the hash covers the exact bytes.
    if (!engine::FileUtils::getInstance()->getFileData(fileName(level), "rb", bytes))
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(fnv1a64(bytes)));
    return text;
}

uint64_t LevelFileVersion::fnv1a64(const std::string& bytes, uint64_t hash) {
    return fnv1a64(bytes.data(), bytes.size(), hash);
}

// Passing an earlier result as hash continues it over further data.
uint64_t LevelFileVersion::fnv1a64(const void* data, size_t size, uint64_t hash) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        // FNV-1a needs the XOR before the multiplication; unsigned bytes avoid sign extension.
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}
