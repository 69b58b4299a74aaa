#pragma once

#include <string>
#include <vector>

#include "board/RowCol.h"
#include "bottom/FieldBubble.h"
#include "data/BumperQiuCSVData.h"
#include "data/CustomsJsonData.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

class b2Body;
class b2World;
class ExhibitionMapLayer;

namespace engine {
class Armature;
}

// A getter and setter pair over one boolean state flag of a bubble.
#define SHOOT_FLAG(Name, initial)        \
public:                                  \
    virtual bool get##Name() const {     \
        return Name##_;                  \
    }                                    \
    virtual void set##Name(bool value) { \
        Name##_ = value;                 \
    }                                    \
                                         \
private:                                 \
    bool Name##_ = initial;

// One bubble: standing in the grid, waiting at the launcher, in flight, falling or thrown. It
// owns its animation sprite (tag 8888, the user data of its body, so contacts find the bubble
// as the sprite's parent), an optional cover and, while it takes part in the physics, one body
// held near its cell by four spring joints to an anchor body.
class Shoot : public engine::Node, public FieldBubble {
public:
    static constexpr int kSpriteTag = 8888;
    static constexpr int kSpriteZ = 2;
    static constexpr int kCoverTag = 1;
    static constexpr int kCoverZ = 6000;
    static constexpr int kPoppingTag = 75687;
    static constexpr float kPopStagger = 0.07f;  // seconds per removal index
    static constexpr float kRemoveDelay = 0.1f;

    // --- creation (each returns the bubble autoreleased, row and column -1) ---
    // A bubble of a type row (the rules fix a landed shot with it).
    static Shoot* create(const BUBBLE_DATA& data, ExhibitionMapLayer* board);
    // A bubble of a level entry: its kind's row, with the entry's gem layout and gem colour.
    static Shoot* create(const LEVELDATA& entry, ExhibitionMapLayer* board);
    // A ready bubble whose kind is chosen from the level's ready kinds.
    static Shoot* createReadyBubble(ExhibitionMapLayer* board);

    virtual bool init(const BUBBLE_DATA& data, ExhibitionMapLayer* board);
    virtual bool initReadyBubble(ExhibitionMapLayer* board);
    virtual bool init(const LEVELDATA& entry, ExhibitionMapLayer* board);

    // The ready kinds the board can still use: the level's ready-kind keys present in the eight
    // rows above the first empty row, else all of them (in the level's order).
    static std::vector<std::string> candidateKinds(ExhibitionMapLayer* board);
    // The kind a new ready bubble takes: one candidate drawn uniformly from the seeded source.
    // Falls back to the first row of the bubble table when the level names no usable kind.
    static std::string chooseReadyKind(ExhibitionMapLayer* board);

    // --- cell ---
    virtual int getRowIndex() const { return row_; }
    virtual void setRowIndex(int row) { row_ = row; }
    virtual int getColumnIndex() const { return column_; }
    virtual void setColumnIndex(int column) { column_ = column; }
    void setRowColIndex(int row, int column);
    RowCol getRowCol() const { return RowCol(row_, column_); }
    bool isInGrid() const { return row_ != -1; }

    SHOOT_FLAG(IsMoving, false)
    SHOOT_FLAG(IsCollision, false)
    SHOOT_FLAG(IsSkip, false)
    SHOOT_FLAG(IsRemoveBack, false)

public:
    int getNum() const override { return num_; }
    void setNum(int num) override { num_ = num; }

    SHOOT_FLAG(IsShootBubble, false)
    SHOOT_FLAG(IsFunction, false)

public:
    virtual int getLefe() const { return life_; }
    virtual void setLefe(int life) { life_ = life; }

    SHOOT_FLAG(IsReadyMove, false)
    SHOOT_FLAG(IsHuoQiu, false)
    SHOOT_FLAG(IsZhaDan, false)
    SHOOT_FLAG(IsCaiQiu, false)
    SHOOT_FLAG(IsShanDianRemoving, false)

public:
    virtual int getIRemoveIndex() const { return removeIndex_; }
    virtual void setIRemoveIndex(int index) { removeIndex_ = index; }

    SHOOT_FLAG(IsWaitRemove, false)
    SHOOT_FLAG(IsRemoving, false)
    SHOOT_FLAG(IsRemove, false)
    SHOOT_FLAG(IsSleep, false)
    SHOOT_FLAG(IsShow, true)
    SHOOT_FLAG(Isfall, false)
    SHOOT_FLAG(IsHuoQiuMoving, false)
    SHOOT_FLAG(IsNeedRemove, false)
    SHOOT_FLAG(IsReadyShow, true)
    SHOOT_FLAG(IsSkill, false)

public:
    // --- physics ---
    // Sprite, body and joints: with the ceiling anchor, the cell, true and 2 for grid bubbles;
    // with the second anchor, (-1, -1), false and 1 or 2 for ready bubbles.
    void initBody(b2World* world, b2Body* anchor, RowCol cell, bool gridBody, int readyIndex);
    void createBody();
    // Four spring joints from the anchor body around `point` (layer coordinates) to the body.
    void addJoint(const engine::Vec2& point);
    void removeJoint();
    void removeBody();
    void concealBody();
    void showBody();
    void showBody2();
    b2Body* GetBody() const { return body_; }
    // Falls out of the grid through the other bubbles, pushed by random impulses.
    void fallBubble();
    // Thrown by the bonus: the same without impulses, heavier.
    void fallBubble2();

    // --- removal ---
    // Schedules the pop after removal index x 0.07 s (once).
    void removeBubble();
    // Leaves at once.
    void removeBubble2();
    void removeBubbleLater();
    // For a shot that left the top of the screen.
    void guanziRemoveBubble();

    // --- props ---
    void changeToHuoQiu();
    void changeToZhaDan();
    void changeToCaiQiu();
    void removeHuoQiu();
    void removeZhaDan();
    void removeCaiQiu();

    // --- others ---
    void changeBaoshiColor(int colour);
    void removeYunduo();
    void addFunction();
    // A black hole's hit: false once its life is down to 1.
    bool reduceLife();
    void playHit();
    void playHit01();
    void playRound();
    void playMoving();
    void playArmature(const std::string& name);
    // The first row from the top whose cells are all empty; 0 if every row holds a bubble.
    int getBoardRow() const;

    // --- what others read ---
    engine::Armature* getSprite() const { return sprite_; }
    engine::Armature* getCover() const { return cover_; }
    const BUBBLE_DATA& getBubbleData() const { return data_; }
    const LEVELDATA& getLevelData() const { return entry_; }
    ExhibitionMapLayer* getBoard() const { return board_; }
    bool getIsAnchored() const { return anchored_; }
    bool isGridBody() const { return gridBody_; }
    int getReadyIndex() const { return readyIndex_; }
    // The armature name the movements are named after: the table's name, or for a gem the
    // name formatted with the gem colour.
    std::string getArmatureName() const;

    // The table's armature pattern with its one "%d" replaced by the number (a data file must
    // not be trusted as a printf format); any other text stays as it is.
    static std::string formatArmatureName(const std::string& pattern, int number);

    // The world is going away with the board: forget the body without touching it.
    void detachFromWorld();

    // A bubble that still has a body takes it along, so the world never keeps a body whose
    // user data points at a sprite that is gone.
    ~Shoot() override;

protected:
    Shoot() = default;

private:
    bool isGemCentre() const;
    bool hasOwnSprite() const;
    engine::Vec2 bodyPosition() const;
    engine::Vec2 containerPos(int row, int col) const;
    void createSprite(const std::string& armature);
    void playMovement(const std::string& movement);
    void pop();
    void playPopAnimation();
    void replaceSpriteWithProp(const char* armature);
    void startBurst(const char* movement);
    void setFirstFixtureSensor(bool sensor);
    void setFallFilter(float density, float restitution, float friction);
    float scrollOffset() const;
    float visibleHeight() const;

    int row_ = -1;
    int column_ = -1;
    BUBBLE_DATA data_;
    LEVELDATA entry_;
    std::string armName_;  // the table's armature name, replaced by a prop's
    ExhibitionMapLayer* board_ = nullptr;
    b2World* world_ = nullptr;
    b2Body* anchor_ = nullptr;
    b2Body* body_ = nullptr;
    bool gridBody_ = false;
    int readyIndex_ = 0;
    engine::Armature* sprite_ = nullptr;  // child, tag 8888
    engine::Armature* cover_ = nullptr;   // child of the sprite, tag 1
    bool anchored_ = false;
    int life_ = 3;
    int num_ = 0;
    int removeIndex_ = 0;
};

#undef SHOOT_FLAG
