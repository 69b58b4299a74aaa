#pragma once

#include <string>

// A save folder that lives for one run only, for the runs that must not touch the player's save
// (a bot's level, the developer screens that fill in sample coins): made under /tmp and handed to
// the engine as its writable folder, removed with everything in it when this goes.
class DesktopScratchSave {
public:
    DesktopScratchSave() = default;
    ~DesktopScratchSave();
    DesktopScratchSave(const DesktopScratchSave&) = delete;
    DesktopScratchSave& operator=(const DesktopScratchSave&) = delete;

    // Makes the folder ("/tmp/bubble-<what>-XXXXXX/") and sets it as the writable folder. False,
    // with a line on stderr, when no folder can be made.
    bool make(const std::string& what);
    // The folder, with a trailing '/'; empty before make().
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};
