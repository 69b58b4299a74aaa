#pragma once

#include <functional>

#include "DesktopHostOptions.h"

// The desktop's stand-in for the Android host application: it answers every method of the host
// plug-in ("com/mirvanplug/OpMain") and of its event class ("com/common/utils/UmengEvent") from
// the JNI registry, under the same names and signatures as on the phone.
//
// Advertisements, banners and the promotion icon do nothing but log; the store page and the
// share sheet log a line; there is no offer wall and no icon. A rewarded video is always ready:
// it plays as a short countdown over the running scene and then pays through the same reward
// callback as the phone's host. Host events are appended to the analytics log.
class DesktopHost {
public:
    static void registerHostMethods(const DesktopHostOptions& options);
    static void unregisterHostMethods();
    // The host's video player: the countdown overlay, unless one is showing already.
    static void playRewardedVideo(int coins, int seconds);
};

// Runs the game the way the phone's host does: the host plug-in is registered, the screen is
// reported to the engine, which creates the application and runs its start-up; then the frames
// run, and at the end the application is destroyed and the save data closed.
//
// frameLoop runs the frames (the SDL backend's window loop) and returns when the program should
// end; without one, options.frames frames of 1/60 s run headless. Returns the program's exit code.
int runDesktopApplication(const DesktopHostOptions& options, const std::function<void()>& frameLoop = {});
