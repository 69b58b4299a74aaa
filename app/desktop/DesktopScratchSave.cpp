/*
 * Creates a uniquely named directory, points the engine's writable path at it and deletes the
 * whole tree on destruction; while make() has not succeeded the stored path is empty and nothing
 * is deleted.
 */
#include "DesktopScratchSave.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/storage/FileUtils.h"

DesktopScratchSave::~DesktopScratchSave() {
    if (folder_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool DesktopScratchSave::make(const std::string& what) {
    std::string pattern = "/tmp/bubble-" + what + "-XXXXXX";
    // mkdtemp writes the final name over the X's in place, so it needs a writable buffer ending in
    // a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        std::fprintf(stderr, "bubble: no temporary save folder for the %s\n", what.c_str());
        return false;
    }
    folder_ = std::string(name.data()) + "/";
    engine::FileUtils::getInstance()->setWritablePath(folder_);
    return true;
}
