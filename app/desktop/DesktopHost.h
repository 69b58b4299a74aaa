#pragma once

#include <functional>

#include "DesktopHostOptions.h"

namespace engine {
class SdlBackend;
}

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

    // Starts the game the way the phone's host does: the host plug-in is registered and the
    // screen (options.width x options.height pixels) is reported to the engine, which creates the
    // application and runs its start-up, ending with the first scene handed to the director.
    // The caller has set up the game data and save folders and runs the frames. False when the
    // application did not start.
    static bool startApplication(const DesktopHostOptions& options);
    // At exit: ends the engine's services in their fixed order (the scenes, the application and
    // with it the game's singletons, the host plug-in's registry, the save data, the caches and
    // the files), then the analytics log.
    static void stopApplication();
    // Makes the window report to the game as the phone's host reports its screen: minimising or
    // leaving the window is the move to the background and back, a resize (full screen too) is a
    // surface of a new size.
    static void followWindow(engine::SdlBackend& backend);
};

// The whole desktop program around startApplication: game data from options.resourceDir, save
// data in options.saveDir, then frameLoop (the window's loop) or, without one, options.frames
// headless frames of 1/60 s, and the shutdown. Returns the program's exit code.
int runDesktopApplication(const DesktopHostOptions& options, const std::function<void()>& frameLoop = {});
