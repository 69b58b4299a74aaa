#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

class b2Body;
class b2World;
class FieldBoard;
class FieldBubble;

namespace engine {
class Armature;
class Sprite;
}  // namespace engine

// A fuzzball: a round bumper standing in one of the bottom field's six slots. Falling bubbles
// bounce off it and score on every hit, more the more often the same bubble has hit fuzzballs.
// It starts blue (level 1) and grows to yellow (2) and red (3), never back.
//
// The holder (an empty sprite tagged kHolderTag) is the body's user data: the board places it
// on the body every frame and the contact listener recognises a fuzzball by its tag. The level's
// armature hangs in the holder.
class ToyDown : public engine::Node {
public:
    static constexpr int kHolderTag = 75682;
    static constexpr int kArmatureTag = 1;
    static constexpr int kArmatureZ = 2;
    static constexpr int kSlotCount = 6;
    static constexpr float kRadius = 0.375f;  // metres (12 design units)
    static constexpr float kPtm = 32;         // design units per Box2D metre
    static constexpr float kRestitution = 0.8f;
    static constexpr float kDensity = 1.2f;
    static constexpr int kBigComboFrom = 5;   // combo count from which hits are worth more
    static constexpr int kDoubleFromHit = 4;  // a bubble's hit count from which points double

    // Where slot k stands, in board-layer coordinates.
    static engine::Vec2 slotPosition(int slot);
    // Points of the n-th hit of one bubble on a fuzzball of `level` at combo count `combo`.
    static int hitPoints(int level, int combo, int n);
    // Armature of a level: "vfx_maoqiu_lan", "vfx_maoqiu_huang", "vfx_maoqiu_hong".
    static const char* armatureName(int level);

    // A blue fuzzball at the slot's position; null for a slot outside 0 to 5.
    static ToyDown* create(int slot, FieldBoard* board);
    ~ToyDown() override;

    // Blue to yellow, yellow to red; red stays.
    void addLevel();
    // Red at once, from any level.
    void changeToHong();
    // One hit of `bubble` on this fuzzball: count it on the bubble and score it.
    void addScore(FieldBubble* bubble);
    // Takes the body away at once, so nothing bounces off any more, then plays the removal and
    // leaves the scene when it ends.
    void removeMaoQiu();

    virtual int getlevel() const { return level_; }
    virtual void setlevel(int level) { level_ = level; }

    int getSlot() const { return slot_; }
    b2Body* getBody() const { return body_; }
    engine::Sprite* getHolder() const { return holder_; }
    engine::Armature* getArmature() const { return armature_; }
    bool isRemoving() const { return removing_; }

protected:
    ToyDown() = default;
    bool init(int slot, FieldBoard* board);

private:
    void createBody(const engine::Vec2& at);
    void destroyBody();
    void changeArmature(int level);
    // Plays a movement once, then the level's idle loop.
    void playOnce(const std::string& movement);
    void playStatic();
    int comboCount() const;

    int level_ = 1;
    int slot_ = 0;
    bool removing_ = false;
    b2Body* body_ = nullptr;
    engine::Sprite* holder_ = nullptr;
    engine::Armature* armature_ = nullptr;
    FieldBoard* board_ = nullptr;
    b2World* world_ = nullptr;
};
