#pragma once

namespace engine {
class Node;
}

// How the main menu, the level map and the free-coins dialog report the player's choice to the
// main scene, which swaps its children; the screens never replace one another themselves. The
// codes are DelegateCodes (core/GameTags.h).
class UiDelegate {
public:
    virtual ~UiDelegate() = default;
    virtual void removeThisNode(int code, engine::Node* node) = 0;
    virtual void addVideoLoadFailLayer() = 0;
};
