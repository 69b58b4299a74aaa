#pragma once

#include <string>

// How the desktop program runs the game.
struct DesktopHostOptions {
    // The window (the phone's screen) in pixels; its aspect ratio chooses the screen policy.
    int width = 720;
    int height = 1280;
    // Save data and the analytics log; empty: the user's data folder ($XDG_DATA_HOME/bubble/).
    std::string saveDir;
    // The game data; empty: the Resources folder of the source tree.
    std::string resourceDir;
    // Without a frame loop of the caller's, this many frames of 1/60 s are run headless.
    int frames = 120;
    // What a rewarded video pays, and how long it plays; "desktop_host.json" in the game data,
    // when present, overrides them: {"rewardCoins": 50, "videoSeconds": 3}.
    int rewardCoins = 50;
    int videoSeconds = 3;

    static constexpr const char* kSettingsFile = "desktop_host.json";
    // Takes the reward settings from that file where it has usable values (positive integers);
    // anything else in it is logged and leaves the value as it was.
    void loadRewardSettings();
    void applyRewardSettings(const std::string& json);
};
