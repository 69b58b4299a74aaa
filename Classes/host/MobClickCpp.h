#pragma once

#include <string>

namespace umeng {

// The game's analytics: level starts, finishes and failures, the player's level and the moves
// to the background and back, each recorded as one line of the analytics log (AnalyticsLog).
class MobClickCpp {
public:
    // Starts the session with the application key and channel (named after the analytics
    // library's start macro, which the game's start-up expands by hand).
    static void doNotCallItFromYourCode(const std::string& appKey, const std::string& channel);

    static void startLevel(const std::string& level);
    static void finishLevel(const std::string& level);
    static void failLevel(const std::string& level);
    static void setUserLevel(const std::string& level);

    // The background entry records how long the session has been in the foreground.
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();

    // Called every frame by the main-loop hook with the frame time.
    static void mainloop(float dt);
    // Seconds of frames counted since the start or the last return to the foreground.
    static double foregroundSeconds();

    // Forgets the session (between runs of the application in one process).
    static void reset();
};

}  // namespace umeng
