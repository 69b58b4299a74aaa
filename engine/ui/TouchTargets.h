#pragma once

#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;
class TouchDispatcher;

// What a finger could press on the screen right now, found without touching anything: the
// widgets the game listens to (buttons, pictures used as buttons, sliders) and the items of
// menus, each only when a finger going down at its centre would reach it. A dialog's full-screen backdrop
// or a panel over a button hides what lies under it, exactly as it takes the finger.
//
// Only widget groups and menus can be asked where a touch would go; other handlers (a layer that
// claims every touch for itself) are taken to let the finger through.
class TouchTargets {
public:
    struct Target {
        Node* node;   // the widget or menu item (not owned; valid until the scene changes)
        Rect area;    // its content rectangle in world space (the bounding box when turned)
        Rect shown;   // the part of it not clipped away (a list's row at the list's edge)
        Vec2 centre;  // its middle, where a finger is asked to reach it
        // Where a tap presses it: the middle, or for a slider the end of its bar away from the
        // ball (a tap there throws the ball over, which flips an on/off slider).
        Vec2 press;
        // The nearest node at or above it that clips (a list's rows share their list's), or null.
        const Node* clip;
    };

    // Every target within `screen` (world space), in the order the dispatcher asks their groups.
    static std::vector<Target> reachable(const TouchDispatcher& dispatcher, const Rect& screen);
};

}  // namespace engine
