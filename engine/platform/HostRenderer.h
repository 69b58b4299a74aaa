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

    // A finger on the host's surface: its id (one per finger, as long as it touches) and where,
    // in pixels from the top-left corner. Given to the director's touch dispatcher in design
    // coordinates.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    static void touch(TouchPhase phase, int id, float x, float y);
    // The host's back and menu keys, given to the director's key dispatcher.
    static void backKey();
    static void menuKey();

    // The host went to the background / came back.
    static void paused();
    static void resumed();
};

}  // namespace engine
