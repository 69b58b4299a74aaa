#pragma once

#include "board/BoardRules.h"
#include "board/TouchListener.h"
#include "engine/scene/Node.h"

class ExhibitionMapLayer;

// A stand-in for the rule engine in the board's tests: a shot that touches the board lands and
// stays. Its contact step replaces the flying bubble of each contact that set a
// landing cell with a grid bubble of the same kind in that cell (no matching, no falls), then
// empties every contact list. The other rules do nothing.
class ShotLanding : public engine::Node, public BoardRules {
public:
    static ShotLanding* create(ExhibitionMapLayer* board);

    void contactStep(float dt) override;
    void checkRoundBall(Shoot* bubble) override { (void)bubble; }
    bool checkLightningBall(Shoot* bubble) override {
        (void)bubble;
        return false;
    }
    std::vector<RowCol> checkFallBubble() override { return {}; }
    void FallBall(const std::vector<RowCol>& cells) override { (void)cells; }
    void checkGameOver() override {}

    // Fixes a grid bubble of the shot's kind into the cell; null when the cell is not free.
    Shoot* fixShot(Shoot* shot, RowCol cell);

protected:
    ShotLanding() = default;
    bool init(ExhibitionMapLayer* board);

private:
    // The flying bubble of the contact, or null.
    static Shoot* flyingBubbleOf(const TouchListener::Contact& contact);

    ExhibitionMapLayer* board_ = nullptr;
};
