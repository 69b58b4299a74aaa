#pragma once

namespace umeng {

// Hooks the analytics into the engine's main loop: every frame (interval 0) the frame time is
// passed to MobClickCpp::mainloop.
class MobClickCppDelegate {
public:
    static void installMainLoop();
    static bool isMainLoopInstalled();
};

}  // namespace umeng
