#pragma once

namespace engine {

// The application the host drives: the game derives from it and answers the launch and the moves
// to the background and back. There is at most one; it registers itself when constructed and
// lives until the host ends the program.
class HostApplication {
public:
    // The application, or null before the host has created it.
    static HostApplication* getInstance();

    virtual ~HostApplication();
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;

    // The start-up; false when the application cannot run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Launches the application: 0 when the start-up succeeded, 1 otherwise.
    int run();

protected:
    HostApplication();
};

}  // namespace engine
