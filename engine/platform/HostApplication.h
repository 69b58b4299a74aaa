#pragma once

namespace engine {

// The application the host drives: the game derives from it and answers the launch and the moves
// to the background and back. There is at most one; it registers itself when constructed and
// lives until the host ends the program.
class HostApplication {
public:
    // The application, or null before the host has created it.
    static HostApplication* getInstance();
    // Ends the application (nothing when there is none).
    static void destroyInstance();

    virtual ~HostApplication();
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;

    // The start-up; false when the application cannot run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The drawing surface changed its size (a desktop window was resized); the director has the
    // new frame size already and keeps fitting the design resolution the application chose with
    // the policy it chose. An application whose screens depend on the screen's shape decides here
    // what to do; by default nothing more happens.
    virtual void applicationScreenSizeChanged(int width, int height) {
        (void)width;
        (void)height;
    }

    // Launches the application: 0 when the start-up succeeded, 1 otherwise.
    int run();

protected:
    HostApplication();
};

}  // namespace engine
