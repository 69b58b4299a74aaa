#pragma once

#include <functional>

namespace engine {

class HostApplication;

// What the host's renderer reports, shared by the Android glue and the desktop host.
class HostRenderer {
public:
    static constexpr const char* kForegroundNotification = "event_come_to_foreground";

    using ApplicationFactory = std::function<HostApplication*()>;

    // The host's drawing surface is ready (width, height in pixels). The first time the view is
    // created, the application is made with the factory and run; when a view exists already the
    // drawing context was recreated after a return from the background: the director's renderer
    // drops its cached state, builds its default shaders and uploads every picture again,
    // "event_come_to_foreground" is posted, the default drawing settings are restored, and no
    // second application is made.
    // Returns the application that was made, or null when none was.
    static HostApplication* surfaceCreated(int width, int height, const ApplicationFactory& makeApplication);

    // The drawing surface has a new size in pixels: the view and the director take it, then the
    // application is told. Sizes of zero or less (a window minimised to nothing) are ignored.
    static void surfaceChanged(int width, int height);

    // The part of a second surfaceCreated() that brings drawing back on the new context.
    static void contextRecreated();

    // The host went to the background / came back.
    static void paused();
    static void resumed();
};

}  // namespace engine
