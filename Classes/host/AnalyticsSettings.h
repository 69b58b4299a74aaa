#pragma once

#include <string>

// The analytics application key (24 hexadecimal characters) and channel name, read at start-up
// from "analytics.json" in the game data:
//   {"appKey": "5f3c2a9b7e1d4c6a8b0f2e7d", "channel": "google"}
// A missing or malformed file, or a key of the wrong form, is logged; analytics then starts with
// an empty key (it still records) and the channel "google".
struct AnalyticsSettings {
    static constexpr const char* kFileName = "analytics.json";
    static constexpr const char* kDefaultChannel = "google";

    std::string appKey;
    std::string channel = kDefaultChannel;

    static AnalyticsSettings load();
    static AnalyticsSettings parse(const std::string& json);
    static bool isValidAppKey(const std::string& key);
};
