#pragma once

#include <string>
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
    static constexpr int kDotCount = 20;   // dots 0 to 20
    static constexpr int kShownDots = 19;  // dots 19 and 20 only mark where the line ends
    static constexpr float kDotSpacing = 50;
    static constexpr int kPhaseStep = 2;
    static constexpr int kPhaseMax = 50;
    static constexpr float kTopMargin = 35;  // below the upper panel
    // A shot of radius 18 touches the walls at 0 and 720 with its centre on these lines.
    static constexpr float kRightMirror = 702;
    static constexpr float kRightWall = 720;
    static constexpr float kLeftMirror = 18;
    static constexpr float kLeftWall = 0;
    static constexpr const char* kPropDot = "Ray/vfx_hong.png";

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
    const std::string& getDotPicture() const { return dotPicture_; }
    int getPhase() const { return phase_; }
    engine::Vec2 getLastCuePoint() const { return lastCuePoint_; }

    // A point past a mirror line, reflected back over it (x > 702, x < 18).
    static float mirrored(float x);

protected:
    Radial() = default;

private:
    void createDots(const std::string& picture);
    void removeDots();
    void hideFrom(int first);
    bool fireballAiming() const;
    float topLimit() const;

    engine::Vec2 ballPoint_;
    engine::Vec2 cuePoint_;
    engine::Vec2 lastCuePoint_;
    bool drawing_ = false;
    int phase_ = 0;
    float angle_ = 0;
    std::vector<engine::Sprite*> dots_;  // children of the board
    std::string dotPicture_;
    ExhibitionMapLayer* board_ = nullptr;
};
