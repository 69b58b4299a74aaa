#pragma once

namespace engine {
class Node;
}

// How the main menu, the level map and the free-coins dialog report the player's choice to the
// main scene, which swaps its children; the screens never replace one another themselves.
class UiDelegate {
public:
    // Codes the screens send.
    static constexpr int kPlay = 19991;
    static constexpr int kBackToMenu = 1981;
    static constexpr int kOpenFreeCoins = 199982;
    static constexpr int kFreeCoinsClosed = 3003;

    virtual ~UiDelegate() = default;
    virtual void removeThisNode(int code, engine::Node* node) = 0;
    virtual void addVideoLoadFailLayer() = 0;
};
