#pragma once

#include <array>

#include "bottom/BottomField.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

class b2Body;
class b2World;
class FieldBoard;
class ToyDown;

namespace engine {
class Armature;
class Sprite;
}  // namespace engine

// The bottom field below the grid: five collectors (jar backs, behind the bubbles) that catch
// falling bubbles and score them, five rims (jar fronts, in front of the bubbles) that bubbles
// bounce off, a tube animation per collector and six slots for fuzzballs. Collectors and rims
// are sprites of the board layer with static bodies shaped from the shape library; the field
// node itself holds the fuzzballs.
class Barathrum : public engine::Node, public BottomField {
public:
    static constexpr int kPieceCount = 5;
    static constexpr int kSlotCount = 6;
    static constexpr float kPtm = 32;        // design units per Box2D metre
    static constexpr float kBaseLift = 130;  // the base height above half the centre jar's height
    static constexpr float kScoreLift = 30;  // a collect label rises this far above its tube
    static constexpr const char* kBaseHeightPicture = "collision/3_01.png";
    static constexpr const char* kTubeArmature = "vfx_tube";
    static constexpr const char* kTubeMovement = "vfx_tube_emit";

    // Collector and rim tags.
    static constexpr int kCentreTag = 50001;
    static constexpr int kOuterLeftTag = 50002;
    static constexpr int kInnerLeftTag = 50003;
    static constexpr int kInnerRightTag = 50004;
    static constexpr int kOuterRightTag = 50005;
    static constexpr int kRimCentreTag = 50013;
    static constexpr int kRimInnerLeftTag = 50012;
    static constexpr int kRimOuterLeftTag = 50011;
    static constexpr int kRimInnerRightTag = 50014;
    static constexpr int kRimOuterRightTag = 50015;

    // One piece of the field: picture, tag, z-order, shape name and what a caught bubble scores.
    struct Piece {
        const char* picture;
        int tag;
        int z;
        const char* shape;
        int score;  // 0 for a rim
    };
    // Pieces in building order: centre, inner left, outer left, inner right, outer right.
    static const std::array<Piece, kPieceCount>& collectors();
    static const std::array<Piece, kPieceCount>& rims();

    // Positions of the five pieces of one group (in building order) from the widths of their
    // pictures (same order), the board's horizontal centre and the base height.
    static std::array<engine::Vec2, kPieceCount> layoutPositions(
        float centreX, float baseHeight, const std::array<float, kPieceCount>& widths);
    // What a bubble caught by the collector with this tag scores; 0 for any other tag.
    static int collectScore(int tag);

    // Builds the field on the board and adds it to the board layer.
    static Barathrum* create(FieldBoard* board);

    // --- BottomField ---
    void playTubeBall(int collectorTag) override;
    void addMaoQiuBall() override;
    void deleteMaoQiu() override;
    void addFuzzballScore(engine::Node* fuzzball, FieldBubble* bubble) override;

    // --- what others read ---
    float getBaseHeight() const { return baseHeight_; }
    ToyDown* getSlot(int slot) const;
    int getFuzzballCount() const;
    // The tube of the collector with this tag, or null.
    engine::Armature* getTube(int collectorTag) const;
    // Tubes in the order outer left, inner left, centre, inner right, outer right.
    const std::array<engine::Armature*, kPieceCount>& getTubes() const { return tubes_; }
    engine::Sprite* getPiece(int tag) const;
    b2Body* getPieceBody(int tag) const;

protected:
    Barathrum() = default;
    bool init(FieldBoard* board);

private:
    float boardCentreX() const;
    // Builds one group's sprites and bodies; collectors also get their tubes.
    void buildGroup(const std::array<Piece, kPieceCount>& pieces, bool collectorGroup);
    engine::Sprite* createPieceSprite(const Piece& piece) const;
    b2Body* createPieceBody(const Piece& piece, engine::Sprite* sprite, const engine::Vec2& at);
    static int tubeIndex(int collectorTag);
    static int pieceIndex(int tag);

    FieldBoard* board_ = nullptr;
    b2World* world_ = nullptr;
    float baseHeight_ = 0;
    std::array<engine::Armature*, kPieceCount> tubes_{};
    std::array<ToyDown*, kSlotCount> slots_{};
    // Collectors then rims, in building order.
    std::array<engine::Sprite*, 2 * kPieceCount> pieces_{};
    std::array<b2Body*, 2 * kPieceCount> bodies_{};
};
