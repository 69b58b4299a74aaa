#pragma once

#include <memory>
#include <vector>

#include "board/GridStore.h"
#include "board/RowCol.h"
#include "bottom/FieldBoard.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

class b2Body;
class b2World;
struct BUBBLE_DATA;
class BoardHud;
class BoardRules;
class BumperQiuDown;
class Radial;
class ReadyBubbles;
class ScollRollLayer;
class Shoot;
class TouchListener;

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

// The board of one level: the grid store, the bubbles fixed in the grid, the board's bodies in
// the level's physics world, and its collaborators (contact listener, scroller, aim guide, ready
// bubbles). It steps the world once per frame, keeps every sprite on its body and then runs its
// collaborators in a fixed order.
//
// The HUD and the rule engine are reached through the narrow BoardHud and BoardRules seams:
// non-owning pointers set after creation; every call through an unset seam is skipped.
class ExhibitionMapLayer : public engine::Layer, public FieldBoard {
public:
    static constexpr int kContainerZ = 5000;
    static constexpr int kReadyZ = 4999;
    static constexpr int kDownPieceZ = 800;
    // Over the bubbles: the hints of the lower pieces they cover.
    static constexpr int kCoverHintZ = 5001;
    static constexpr int kScrollerZ = 2;
    static constexpr int kReadyActionTag = 999999;
    static constexpr float kShotSpeed = 50.0f;  // metres per second
    static constexpr const char* kCeilingPicture = "MasterMap/top.png";
    static constexpr const char* kLauncherPicture = "MasterMap/transmit1.png";

    // Builds the board of `level` in `world`, which the board owns from now on.
    static ExhibitionMapLayer* create(int level, engine::Node* gameScene, std::unique_ptr<b2World> world);
    ~ExhibitionMapLayer() override;

    // --- seams ---
    void setHud(BoardHud* hud);
    BoardHud* getHud() const { return hud_; }
    void setRules(BoardRules* rules) { rules_ = rules; }
    BoardRules* getRules() const { return rules_; }

    // --- set-up steps ---
    void initBox2d();
    // The floor and side walls, at the start of play.
    void setBroundBox();
    // The bottom field, at the start of play (once; later calls keep the first field).
    void initDownLayer();

    // --- geometry ---
    // Centre of a cell in layer coordinates (includes the scroll offset).
    engine::Vec2 getPosByRowAndCol(int row, int col) const;
    // The empty cell nearest to the point (layer coordinates); a tie goes to the cell visited
    // later; (0, 0) when no cell is empty.
    RowColF GetRowColByPos(int x, int y) const;
    // The point is free for the aim guide: no anchored bubble (air bubbles aside) lies within
    // 51.5 of it, nor a neighbour cell of a bubble that reaches into its neighbours.
    bool GetRowColIsNullByPos(int x, int y) const;

    // --- grid store ---
    Shoot* getBubble(int row, int col) const { return bubbleGrid_.at(row, col); }
    // Writes a slot without checks beyond the grid's bounds (the rules move bubbles in and out).
    bool setBubble(int row, int col, Shoot* bubble) { return bubbleGrid_.set(row, col, bubble); }
    void clearBubble(int row, int col, const Shoot* bubble) { bubbleGrid_.clearIf(row, col, bubble); }
    // Puts a level bubble into an empty cell. A cell outside the grid or already taken is
    // refused with one log line naming the level and the cell.
    bool placeBubble(int row, int col, Shoot* bubble);
    BumperQiuDown* getDownPiece(int row, int col) const { return downGrid_.at(row, col); }
    bool setDownPiece(int row, int col, BumperQiuDown* piece) { return downGrid_.set(row, col, piece); }
    // The same checks as placeBubble, for a lower piece.
    bool placeDownPiece(int row, int col, BumperQiuDown* piece);
    // Fixes a new grid bubble of `data` into `cell`, which the caller has found free: its body
    // hangs on springs from the anchor, it joins the bubble container, the grid and the end of
    // the bubble list. Null when the bubble cannot be made.
    Shoot* fixBubble(const BUBBLE_DATA& data, RowCol cell);

    // --- board bubble list (insertion order) ---
    std::vector<Shoot*>& getBubbleList() { return bubbleList_; }
    const std::vector<Shoot*>& getBubbleList() const { return bubbleList_; }
    void addBubbleToList(Shoot* bubble) { bubbleList_.push_back(bubble); }
    // Takes the bubble out of the list; true when it was there.
    bool removeBubbleFromList(Shoot* bubble);

    // --- state ---
    int getLevel() const { return level_; }
    float getScrollOffset() const { return scrollOffset_; }
    void setScrollOffset(float offset) { scrollOffset_ = offset; }
    bool getIsMoving() const { return moving_; }
    bool getIsFinished() const { return finished_; }
    void setIsFinished(bool finished) { finished_ = finished; }
    RowColF getLandingCell() const { return landingCell_; }
    void setLandingCell(RowColF cell) { landingCell_ = cell; }
    // Window height in design units (cell centres hang from it).
    float getWinHeight() const;
    engine::Size getVisibleSize() const;

    // --- collaborators and bodies ---
    b2World* getWorld() const { return world_.get(); }
    TouchListener* getListener() const { return listener_.get(); }
    b2Body* getAnchorBody() const { return anchorBody_; }
    b2Body* getSecondAnchorBody() const { return secondAnchorBody_; }
    b2Body* getCeilingBody() const { return ceilingBody_; }
    b2Body* getWallBody() const { return wallBody_; }
    engine::Node* getGameScene() const { return gameScene_; }
    engine::Node* getDownLayer() const { return downLayer_; }
    Radial* getRadial() const { return radial_; }
    engine::Sprite* getLauncher() const { return launcher_; }
    ScollRollLayer* getScroller() const { return scroller_; }
    engine::Layer* getBubbleContainer() const { return container_; }
    ReadyBubbles* getReadyBubbles() const { return ready_.get(); }

    // --- ready bubbles (carried out by ReadyBubbles) ---
    engine::Vec2 getReadyPos(int index) const;
    void initReadyBubble();
    void createReadyBubble();
    void upReadyBubble(float dt);
    void exchangeReadyBubble();
    void upExchangeReadyBubble(float dt);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The per-frame step: world, sprites, shot speed, shots leaving the top, collaborators.
    void update(float dt) override;

    // --- FieldBoard: what the bottom field asks of the board ---
    engine::Node* getFieldLayer() override { return this; }
    b2World* getFieldWorld() const override { return world_.get(); }
    FieldHud* getFieldHud() const override;
    int getFieldComboCount() const override;
    void dropPendingFuzzballHits() override;

protected:
    ExhibitionMapLayer();
    bool init(int level, engine::Node* gameScene, std::unique_ptr<b2World> world);

private:
    void loadShapes();
    void createAnchorBodies();
    void createCeiling();
    void createLauncher();
    b2Body* createAnchorBody();
    // What one frame's sprite synchronisation found.
    struct FrameScan {
        bool moving = false;
        Shoot* fireball = nullptr;  // the last one in body order
        Shoot* shot = nullptr;
    };
    void syncSprites(FrameScan* scan);
    void syncBubbleSprite(b2Body* body, engine::Node* sprite, Shoot* bubble, FrameScan* scan);
    // True when the fireball burst.
    bool burstFireballAtTop(Shoot* fireball);
    void removeShotAboveTop(Shoot* shot);
    void runCollaborators(float dt);
    bool placeChecked(const char* what, int row, int col, bool taken);

    int level_ = 0;
    GridStore<Shoot> bubbleGrid_;
    GridStore<BumperQiuDown> downGrid_;
    std::vector<Shoot*> bubbleList_;
    float scrollOffset_ = 0;
    bool moving_ = false;
    bool finished_ = false;
    RowColF landingCell_;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<TouchListener> listener_;
    std::unique_ptr<ReadyBubbles> ready_;
    b2Body* anchorBody_ = nullptr;
    b2Body* secondAnchorBody_ = nullptr;
    b2Body* ceilingBody_ = nullptr;
    b2Body* wallBody_ = nullptr;
    engine::Node* gameScene_ = nullptr;
    engine::Node* downLayer_ = nullptr;
    Radial* radial_ = nullptr;
    engine::Sprite* launcher_ = nullptr;
    engine::Node* ceilingPicture_ = nullptr;  // the picture, or an empty node when it is missing
    ScollRollLayer* scroller_ = nullptr;
    engine::Layer* container_ = nullptr;
    BoardHud* hud_ = nullptr;
    BoardRules* rules_ = nullptr;
};
