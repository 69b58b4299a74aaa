#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

class ExhibitionMapLayer;
class Shoot;

namespace engine {
class Sprite;
}

// The dotted aim guide from the launch position towards the touch, mirrored once at the side
// walls; its 21 dots are children of the board layer.
class Radial : public engine::Node {
public:
    static constexpr int kDotCount = 20;  // dots 0 to 20

    static Radial* create();
    bool init() override;

    virtual engine::Vec2 getBallPoint() const { return ballPoint_; }
    virtual void setBallPoint(const engine::Vec2& point) { ballPoint_ = point; }
    virtual engine::Vec2 getCuePoint() const { return cuePoint_; }
    virtual void setCuePoint(const engine::Vec2& point) { cuePoint_ = point; }
    virtual bool getDrawing() const { return drawing_; }
    virtual void setDrawing(bool drawing) { drawing_ = drawing; }

    // Stores the board and creates the dots.
    void SetMapLayer(ExhibitionMapLayer* board);
    // Recreates the dots in the bubble's colour.
    void changeColor(Shoot* bubble);
    // Places and shows the dots (every frame).
    void upLine();
    // Position of dot i: 50 i + phase along the line, mirrored once.
    engine::Vec2 getLinePos(int i) const;

    const std::vector<engine::Sprite*>& getDots() const { return dots_; }
    int getPhase() const { return phase_; }

protected:
    Radial() = default;

private:
    engine::Vec2 ballPoint_;
    engine::Vec2 cuePoint_;
    bool drawing_ = false;
    int phase_ = 0;
    std::vector<engine::Sprite*> dots_;
    ExhibitionMapLayer* board_ = nullptr;
};
