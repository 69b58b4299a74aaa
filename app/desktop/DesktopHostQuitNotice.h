#pragma once

#include "engine/scene/Layer.h"

// The desktop's answer to the back key on the main menu, as phone games give it: the first press
// shows "Press back again to quit" near the bottom of the screen for two seconds, and a second
// press while it shows closes the game. Any other press starts the wait again.
class DesktopHostQuitNotice : public engine::Layer {
public:
    static constexpr int kTag = 970002;
    static constexpr int kZOrder = 20001;  // over the rewarded video too
    static constexpr float kSeconds = 2.0f;
    static constexpr const char* kText = "Press back again to quit";

    // The host's callOnBackPressed: ends the program when the notice of an earlier press still
    // shows over the running scene, else shows it there.
    static void backPressed();

    static DesktopHostQuitNotice* create();

private:
    DesktopHostQuitNotice() = default;
    bool init() override;
};
