#pragma once

#include <vector>

#include "board/Shoot.h"
#include "board/TouchListener.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class b2World;

// The nodes and bubbles of the recorded contacts, looked up once at the start of a contact step,
// before any rule destroys a body. The rules then resolve an entry through this record and never
// read a fixture again: a fixture dies with its body, and a body may go before the entry is
// handled (a shot fixed into the grid, a bubble concealed by the scroller). Entries whose
// fixtures no longer belong to the world are left out. The nodes are held, so a bubble taken off
// the scene by an earlier rule of the same step is still there to be asked about its state.
class ContactSnapshot {
public:
    struct Parts {
        engine::RefPtr<engine::Node> nodeA;
        engine::RefPtr<engine::Node> nodeB;
        engine::RefPtr<Shoot> bubbleA;  // the bubble of node A, or null
        engine::RefPtr<Shoot> bubbleB;
    };

    // Records every entry of the lists whose two fixtures are alive in the world.
    void capture(b2World* world, const std::vector<const TouchListener::ContactList*>& lists);
    // The record of an entry, or null when it was not captured.
    const Parts* find(const TouchListener::Contact& contact) const;
    void clear() { entries_.clear(); }

private:
    std::vector<std::pair<TouchListener::Contact, Parts>> entries_;
};
