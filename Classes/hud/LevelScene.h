#pragma once

namespace engine {
class Node;
}

// What the HUD asks of the game scene that holds it. The game scene implements it; the HUD finds
// it by casting the scene it was created with, and does without when that is something else.
class LevelScene {
public:
    virtual ~LevelScene() = default;
    // The empty node, below the HUD, that holds the combo animations other than the pop.
    virtual engine::Node* getEffectNode() const = 0;
};
