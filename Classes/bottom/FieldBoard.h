#pragma once

class b2World;
class FieldHud;

namespace engine {
class Node;
}

// What the bottom field asks of the board it lies under: the layer its pieces go into, the
// physics world, the HUD, the rules' combo count and the contact listener's pending fuzzball
// hits. The board layer implements it.
class FieldBoard {
public:
    virtual ~FieldBoard() = default;

    // The layer that holds the field node, the collectors and the rims.
    virtual engine::Node* getFieldLayer() = 0;
    virtual b2World* getFieldWorld() const = 0;
    // Null while no HUD is set.
    virtual FieldHud* getFieldHud() const = 0;
    // Consecutive clearing shots so far (0 after a miss, and while no rules are set).
    virtual int getFieldComboCount() const = 0;
    // Forgets the bubble-fuzzball contacts recorded in this step that the rules have not
    // scored yet.
    virtual void dropPendingFuzzballHits() = 0;
};
