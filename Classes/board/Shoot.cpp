/*
 * Runs one bubble from creation to removal, keeping an engine sprite and a Box2D body in step. The
 * create calls only fill in data; initBody then places the bubble in a cell or a ready slot,
 * builds the sprite and body and ties the body to an anchor with springs. A normal removal goes
 * through removeBubble, a staggered timer, pop and the pop animation, whose end takes the node off
 * its parent. Falling, concealing and turning into a prop are side paths over the same sprite_,
 * body_ and cover_ pointers. Positions exist in two frames, board pixels and on-screen pixels,
 * which differ by the board's scroll offset.
 */
#include "board/Shoot.h"

#include <box2d/box2d.h>

#include "board/BoardHud.h"
#include "board/BoardRules.h"
#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "bottom/BumperQiuDown.h"
#include "bottom/GB2ShapeCache.h"
#include "bottom/UpBumperQiuCSV.h"
#include "data/BGMControl.h"
#include "data/NumberedPattern.h"
#include "data/RandomUnit.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/Log.h"

namespace {

// The two timers have separate names so that removeBubbleLater can ask whether a leave is pending
// without being misled by a pending pop.
const char* const kPopTimer = "shoot_pop";
const char* const kLeaveTimer = "shoot_leave";
const char* const kGemShape = "gem";
const char* const kCoverRemove = "vfx_yunduo_Remove";
const int kReadyKindRows = 8;

// A body's user data holds the sprite, not the bubble. Code that swaps the sprite has to write the
// new pointer into the body as well, or the body would keep the address of a removed node.
uintptr_t asUserData(engine::Node* node) {
    return reinterpret_cast<uintptr_t>(node);
}

// The first row from the top whose cells are all empty; 0 if every row holds a bubble.
int firstEmptyRow(const ExhibitionMapLayer* board) {
    if (!board) {
        return 0;
    }
    for (int row = 0; row < grid::kRows; ++row) {
        bool empty = true;
        // The `&& empty` in the condition ends the scan of a row at its first bubble.
        for (int col = 0; col < grid::colsInRow(row) && empty; ++col) {
            empty = board->getBubble(row, col) == nullptr;
        }
        if (empty) {
            return row;
        }
    }
    return 0;
}

// Some bubble of the kind stands in the eight rows above `firstEmpty` (never above row 0).
bool kindNearBottom(const ExhibitionMapLayer* board, const std::string& key, int firstEmpty) {
    // With firstEmpty 12 this looks at rows 11 down to 4. With firstEmpty 0, which also stands for
    // a full grid or no board, the loop does not run and the answer is false.
    for (int row = firstEmpty - 1; row >= 0 && row >= firstEmpty - kReadyKindRows; --row) {
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            const Shoot* bubble = board->getBubble(row, col);
            if (bubble && bubble->getBubbleData().key == key) {
                return true;
            }
        }
    }
    return false;
}

bool tableHasKind(const std::string& key) {
    for (const BUBBLE_DATA& row : BumperQiuCSVData::SharedBubbleDate()->GetBubbleDate()) {
        if (row.key == key) {
            return true;
        }
    }
    return false;
}

// The kind a ready bubble takes when the level names none the table knows: the table's first
// plain kind, else its first row.
std::string fallbackReadyKind() {
    const std::vector<BUBBLE_DATA>& rows = BumperQiuCSVData::SharedBubbleDate()->GetBubbleDate();
    for (const BUBBLE_DATA& row : rows) {
        if (row.funcType == kFunctionNormal) {
            return row.key;
        }
    }
    return rows.empty() ? std::string() : rows.front().key;
}

}  // namespace

// --- creation ---

Shoot* Shoot::create(const BUBBLE_DATA& data, ExhibitionMapLayer* board) {
    Shoot* bubble = new Shoot();
    return engine::autoreleased(bubble, bubble->init(data, board));
}

// Used for bubbles listed in the level: the entry supplies the gem layout and colour, and its F
// field later decides whether initBody adds a cover.
Shoot* Shoot::create(const LEVELDATA& entry, ExhibitionMapLayer* board) {
    Shoot* bubble = new Shoot();
    return engine::autoreleased(bubble, bubble->init(entry, board));
}

Shoot* Shoot::createReadyBubble(ExhibitionMapLayer* board) {
    Shoot* bubble = new Shoot();
    return engine::autoreleased(bubble, bubble->initReadyBubble(board));
}

bool Shoot::init(const BUBBLE_DATA& data, ExhibitionMapLayer* board) {
    if (!Node::init()) {
        return false;
    }
    data_ = data;
    armName_ = data.armName;
    board_ = board;
    // Row and column -1 mark a bubble that is in no cell; bodyPosition then uses the ready slot.
    // initBody replaces them with the real cell.
    setRowColIndex(-1, -1);
    return true;
}

bool Shoot::init(const LEVELDATA& entry, ExhibitionMapLayer* board) {
    BUBBLE_DATA data = BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey(entry.key);
    // The table row describes the kind only, so the layout and colour of this particular bubble
    // are written over the local copy before it is stored.
    data.gemLayout = entry.I;
    data.gemColor = entry.C;
    entry_ = entry;
    return init(data, board);
}

bool Shoot::initReadyBubble(ExhibitionMapLayer* board) {
    return init(BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey(chooseReadyKind(board)), board);
}

// Prefers the level's kinds that still stand near the bottom of the grid, then any kind of the
// level that the table knows, then the fallback. The result is never empty, which chooseReadyKind
// relies on when it indexes the list. A key listed twice in the level is also listed twice here,
// so it is drawn twice as often.
std::vector<std::string> Shoot::candidateKinds(ExhibitionMapLayer* board) {
    std::vector<ObjChance>& chances = CustomsJsonData::getInstance()->objChanceList;
    std::vector<std::string> known;
    std::vector<std::string> present;
    const int firstEmpty = firstEmptyRow(board);
    for (ObjChance& chance : chances) {
        // The list is taken by reference, so these marks stay in the shared level data after the
        // call and are rebuilt from scratch each time.
        chance.found = false;
        // A key the bubble table does not know would give the table's last row, which may be a
        // kind that never belongs on a board: such keys are left out.
        if (!tableHasKind(chance.key)) {
            continue;
        }
        known.push_back(chance.key);
        if (board && kindNearBottom(board, chance.key, firstEmpty)) {
            chance.found = true;
            present.push_back(chance.key);
        }
    }
    if (!present.empty()) {
        return present;
    }
    if (!known.empty()) {
        return known;
    }
    engine::log("Level %d: no usable ready-bubble kind in \"ObjChance\"; using \"%s\"",
                board ? board->getLevel() : 0, fallbackReadyKind().c_str());
    return {fallbackReadyKind()};
}

std::string Shoot::chooseReadyKind(ExhibitionMapLayer* board) {
    const std::vector<std::string> candidates = candidateKinds(board);
    const size_t count = candidates.size();
    // With 4 candidates a draw of 0.6 gives 2.4, so index 2. A draw of exactly 1 would give 4, one
    // past the end, and the check below turns that into 0.
    size_t index = static_cast<size_t>(randomUnit() * static_cast<double>(count));
    if (index >= count) {
        index = 0;
    }
    return candidates[index];
}

Shoot::~Shoot() {
    // Needs a live world if body_ is still set; when the world goes first, detachFromWorld has to
    // be called before this runs.
    removeBody();
}

// Forgets the physics objects without destroying them, so that later removeBody calls, including
// the destructor's, do not touch a world that no longer exists.
void Shoot::detachFromWorld() {
    body_ = nullptr;
    world_ = nullptr;
    anchor_ = nullptr;
}

void Shoot::setRowColIndex(int row, int column) {
    setRowIndex(row);
    setColumnIndex(column);
}

// --- helpers ---

std::string Shoot::formatArmatureName(const std::string& pattern, int number) {
    return formatNumberedPattern(pattern, number);
}

// Of the parts that make up a gem, only the one with layout 0 carries the sprite and the body; the
// others just occupy their cells.
bool Shoot::isGemCentre() const {
    return data_.nameMode == "1" && data_.gemLayout == 0;
}

bool Shoot::hasOwnSprite() const {
    return data_.nameMode == "0" || isGemCentre();
}

// In name mode "1" armName_ is a numbered pattern and the colour fills in the number; otherwise it
// is already the full name. Movement names are built from this result plus a suffix such as
// "_Static" or "_Remove".
std::string Shoot::getArmatureName() const {
    return data_.nameMode == "1" ? formatArmatureName(armName_, data_.gemColor) : armName_;
}

float Shoot::scrollOffset() const {
    return board_ ? board_->getScrollOffset() : 0.0f;
}

float Shoot::visibleHeight() const {
    return board_ ? board_->getVisibleSize().height : 0.0f;
}

// Gives board pixels with no scroll applied, the frame the physics world uses once divided by
// kPtm. Sprites of grid bubbles need containerPos instead.
engine::Vec2 Shoot::bodyPosition() const {
    if (!board_) {
        return engine::Vec2();
    }
    if (row_ == -1 && column_ == -1) {
        return board_->getReadyPos(readyIndex_);
    }
    return board_->getPosByRowAndCol(row_, column_);
}

// Turns a cell into sprite coordinates: a cell at y 900 with a scroll offset of 200 is drawn at y
// 700.
engine::Vec2 Shoot::containerPos(int row, int col) const {
    engine::Vec2 cell = board_ ? board_->getPosByRowAndCol(row, col) : engine::Vec2();
    return engine::Vec2(cell.x, cell.y - scrollOffset());
}

void Shoot::createSprite(const std::string& armature) {
    sprite_ = engine::Armature::create(armature);
    if (!sprite_) {
        return;
    }
    sprite_->setTag(kSpriteTag);
    addChild(sprite_, kSpriteZ);
}

void Shoot::playMovement(const std::string& movement) {
    if (sprite_) {
        sprite_->getAnimation()->play(movement);
    }
}

// --- physics ---

void Shoot::initBody(b2World* world, b2Body* anchor, RowCol cell, bool gridBody, int readyIndex) {
    // These fields have to be set before createBody, which reads the world, the anchor, the cell
    // or ready slot and the grid flag from them.
    gridBody_ = gridBody;
    world_ = world;
    anchor_ = anchor;
    setRowColIndex(cell.row, cell.col);
    readyIndex_ = readyIndex;
    if (hasOwnSprite()) {
        const std::string name = getArmatureName();
        createSprite(name);
        playMovement(name + "_Static");
        createBody();
        if (sprite_ && body_) {
            const b2Vec2 at = body_->GetPosition();
            // createBody has put the sprite at the unscrolled position; this moves it to where the
            // body appears with the current scroll.
            sprite_->setPosition(at.x * grid::kPtm, at.y * grid::kPtm - scrollOffset());
        }
    }
    // "N" stands for no function. This comes after the sprite is made because the cover is added
    // as the sprite's child.
    if (entry_.F != "N") {
        addFunction();
    }
}

void Shoot::createBody() {
    if (!world_ || !hasOwnSprite()) {
        return;
    }
    const engine::Vec2 position = bodyPosition();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(position.x / grid::kPtm, position.y / grid::kPtm);
    def.angle = 0;
    def.allowSleep = true;
    def.userData.pointer = asUserData(sprite_);
    // Single-cell kinds get a circle whose settings depend on the role. In the grid it is 1 metre
    // in radius, has weight and does not bounce; as a ready bubble it is smaller, ignores gravity
    // and bounces fully.
    if (data_.nameMode == "0") {
        def.gravityScale = gridBody_ ? 1.0f : 0.0f;
        body_ = world_->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = gridBody_ ? 1.0f : 0.5625f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.friction = 0;
        fixture.restitution = gridBody_ ? 0.0f : 1.0f;
        // Zero density leaves a ready bubble without mass, so it is the case that the mass check
        // further down catches.
        fixture.density = gridBody_ ? 1.2f : 0.0f;
        fixture.isSensor = false;
        // Board bubbles accept contact with everything, but Box2D needs both sides to agree, so
        // falling bubbles, whose mask leaves out this category, still pass through them.
        fixture.filter.categoryBits = 0x0002;
        fixture.filter.maskBits = 0xFFFF;
        fixture.filter.groupIndex = 0;
        body_->CreateFixture(&fixture);
    } else {
        def.gravityScale = 1.0f;
        body_ = world_->CreateBody(&def);
        GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body_, kGemShape);
        if (sprite_) {
            // The gem's outline comes from the shape cache, so the sprite takes the matching
            // anchor point; otherwise picture and outline would be offset from each other.
            sprite_->setAnchorPoint(GB2ShapeCache::sharedGB2ShapeCache()->anchorPointForShape(kGemShape));
        }
    }
    // Box2D leaves a dynamic body whose fixtures have no density without mass, and a massless
    // body is never pushed back by anything (a ready bubble would fly through the walls): such a
    // body gets a unit mass at its centre.
    if (body_->GetMass() <= 0) {
        b2MassData unit;
        unit.mass = 1.0f;
        unit.center.SetZero();
        // With no rotational inertia, contacts can push the body but cannot spin it.
        unit.I = 0.0f;
        body_->SetMassData(&unit);
    }
    if (sprite_) {
        sprite_->setPosition(position);
    }
    // Comes after the mass is settled, because the spring stiffness is computed from the masses of
    // the two bodies.
    addJoint(position);
}

// Hangs the bubble at a point of the anchor body by four springs set on the diagonals, so that a
// bubble pushed off its place is pulled back from all sides.
void Shoot::addJoint(const engine::Vec2& point) {
    if (!body_ || !anchor_ || !world_) {
        return;
    }
    anchored_ = true;
    const b2Vec2 p(point.x / grid::kPtm, point.y / grid::kPtm);
    const b2Vec2 b = body_->GetPosition();
    // Anchor offsets on the anchor body and on the bubble, one spring per corner.
    const float corners[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    for (const auto& corner : corners) {
        b2DistanceJointDef def;
        // For corner (1, 1) the anchor end lies 0.2 m right and up and the bubble end 0.1 m right
        // and up. With the body on the point, the spring is about 0.14 m long, and that becomes
        // its rest length.
        const b2Vec2 onAnchor(p.x + 0.2f * corner[0], p.y + 0.2f * corner[1]);
        const b2Vec2 onBubble(b.x + 0.1f * corner[0], b.y + 0.1f * corner[1]);
        def.Initialize(anchor_, body_, onAnchor, onBubble);
        // Initialize pins the length (min = max), which would make the joint rigid: open the
        // limits so that the spring acts.
        def.minLength = 0.0f;
        def.maxLength = FLT_MAX;
        // Converts a frequency of 2.8 Hz and a damping ratio of 0 into the stiffness and damping
        // the joint needs; with no damping the bubble keeps swinging after a knock.
        b2LinearStiffness(def.stiffness, def.damping, 2.8f, 0.0f, anchor_, body_);
        def.collideConnected = true;
        world_->CreateJoint(&def);
    }
}

void Shoot::removeJoint() {
    if (!body_ || !world_) {
        return;
    }
    // The joints are collected first because destroying one also frees the list edge that the loop
    // would step through next.
    std::vector<b2Joint*> joints;
    for (b2JointEdge* edge = body_->GetJointList(); edge; edge = edge->next) {
        joints.push_back(edge->joint);
    }
    for (b2Joint* joint : joints) {
        world_->DestroyJoint(joint);
    }
}

// Box2D destroys the body's fixtures and joints along with it. Clearing body_ makes repeated calls
// harmless, as happens when the pop, the end of its animation and the destructor each call this.
// world_ is kept so that showBody can build a new body.
void Shoot::removeBody() {
    if (body_ && world_) {
        world_->DestroyBody(body_);
    }
    body_ = nullptr;
}

// Takes the bubble out of the physics world and hides it without ending the node; showBody
// reverses this. A bubble without a body is left alone, so its visibility does not change either.
void Shoot::concealBody() {
    if (!body_) {
        return;
    }
    removeJoint();
    removeBody();
    setIsShow(false);
    if (sprite_) {
        sprite_->setVisible(false);
    }
    if (cover_) {
        cover_->setVisible(false);
    }
}

void Shoot::showBody() {
    if (body_) {
        return;
    }
    setIsShow(true);
    if (sprite_) {
        sprite_->setVisible(true);
    }
    if (cover_) {
        cover_->setVisible(true);
    }
    // The new body is always a grid body, built at the bubble's current cell with fresh springs,
    // so row and column must be right before this call.
    gridBody_ = true;
    createBody();
}

// Brings back the body as showBody does, but leaves the visibility of the sprite and cover as it
// was.
void Shoot::showBody2() {
    if (body_) {
        return;
    }
    setIsShow(true);
    gridBody_ = true;
    createBody();
}

// Cuts the bubble loose from its springs and changes its contacts for the fall. The flags are set
// and the cover is dropped even when there is no body to change.
void Shoot::setFallFilter(float density, float restitution, float friction) {
    setIsfall(true);
    setIsRemoving(true);
    removeJoint();
    removeYunduo();
    if (!body_) {
        return;
    }
    for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2Filter filter;
        filter.categoryBits = 0x0004;
        // 0xFFFD is every bit except 0x0002, the category createBody gives to circle bubbles.
        filter.maskBits = 0xFFFD;  // everything but the board's bubbles
        filter.groupIndex = 0;
        fixture->SetFilterData(filter);
        // Written into the fixture only: the body keeps the mass it had in the grid.
        fixture->SetDensity(density);
        fixture->SetRestitution(restitution);
        fixture->SetFriction(friction);
    }
}

void Shoot::fallBubble() {
    setFallFilter(100.0f, 0.6f, 10.8f);
    if (!body_) {
        return;
    }
    // The two sideways pushes partly cancel, so bubbles scatter to both sides with most staying
    // near the middle: draws of 0.25 and 0.75 give -5 and +15, a net push of 10 to the right. The
    // downward push is at least 30.
    body_->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(-20 * randomUnit()), 0), true);
    body_->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(20 * randomUnit()), 0), true);
    body_->ApplyLinearImpulseToCenter(b2Vec2(0, static_cast<float>(-30 - 20 * randomUnit())), true);
    body_->SetAngularVelocity(static_cast<float>(5 * randomUnit()));
}

// Falls by gravity alone, without the random pushes and spin of fallBubble.
void Shoot::fallBubble2() {
    setFallFilter(1000.0f, 0.6f, 5.8f);
}

// --- removal ---

void Shoot::removeBubble() {
    // A second request while the pop is pending must not restart the timer or notify the HUD
    // again.
    if (getIsWaitRemove()) {
        return;
    }
    if (board_ && board_->getHud()) {
        board_->getHud()->sureRemoveBubble(this);
    }
    // A gem part has no sprite to place.
    if (sprite_) {
        sprite_->setPosition(containerPos(row_, column_));
    }
    if (board_ && CustomsJsonData::getInstance()->levelType == 0 && isInGrid()) {
        if (BumperQiuDown* piece = board_->getDownPiece(row_, column_)) {
            piece->playHit();
        }
    }
    setIsWaitRemove(true);
    // removeIndex_ spreads a group's pops over time: index 0 waits no extra time, index 3 waits
    // three staggers. It therefore has to be set before this call.
    scheduleOnce([this](float) { pop(); }, kPopTimer, static_cast<float>(removeIndex_) * kPopStagger);
}

void Shoot::pop() {
    // Makes the pop happen once, so that score, sounds and rule checks are not repeated.
    if (getIsRemoveBack()) {
        return;
    }
    if (sprite_) {
        // Placed again because the board may have scrolled while the timer ran.
        sprite_->setPosition(containerPos(row_, column_));
    }
    setIsRemoveBack(true);
    BoardHud* hud = board_ ? board_->getHud() : nullptr;
    BoardRules* rules = board_ ? board_->getRules() : nullptr;
    if (rules) {
        rules->checkRoundBall(this);
    }
    if (sprite_ && hud) {
        // Adds the scroll offset back so that the score is reported in board coordinates: a sprite
        // at y 700 with an offset of 200 gives 900.
        const engine::Vec2 at(sprite_->getPositionX(), sprite_->getPositionY() + scrollOffset());
        switch (data_.funcType) {
            case kFunctionNormal:
                hud->addScore(5, at, this);
                hud->playCue(SoundCue::BubbleRemove);
                break;
            case kFunctionAir:
                hud->addScore(20, at, this);
                hud->playCue(SoundCue::BubbleRemove);
                break;
            case kFunctionLightning:
                hud->playCue(SoundCue::LightBubbleSpark);
                break;
            case kFunctionStone:
                hud->playCue(SoundCue::RockRemove);
                break;
            case kFunctionBlackHole:
                hud->addScore(300, at, this);
                hud->playCue(SoundCue::BlackHoleBlast);
                break;
            default:
                break;
        }
    }
    if (hud && getIsZhaDan()) {
        hud->playCue(SoundCue::BombExplode);
    }
    if (hud && getIsHuoQiu()) {
        hud->playCue(SoundCue::FlameBubble);
    }
    if (body_ && isInGrid() && board_) {
        const engine::Vec2 cell = board_->getPosByRowAndCol(row_, column_);
        // The springs let the body drift off its cell, so it is put back at the exact centre.
        body_->SetTransform(b2Vec2(cell.x / grid::kPtm, cell.y / grid::kPtm), 0);
    }
    setIsWaitRemove(false);
    setIsRemoving(true);
    const bool lightning = data_.funcType == kFunctionLightning;
    // A lightning bubble keeps its body while it strikes, and loses it when its pop animation
    // ends; other kinds lose it here.
    if (lightning) {
        setIsShanDianRemoving(true);
    } else {
        removeBody();
    }
    if (!sprite_) {
        removeFromParent();  // may end this bubble: nothing after it
        return;
    }
    if (lightning && rules) {
        // The strike is handled before the search for bubbles to drop, so the search runs after
        // its effects.
        rules->checkLightningBall(this);
        rules->FallBall(rules->checkFallBubble());
    }
    playPopAnimation();
}

// Expects a sprite, which pop has checked. The node may be gone when this returns, so pop calls it
// last.
void Shoot::playPopAnimation() {
    const std::string movement = getArmatureName() + "_Remove";
    engine::ArmatureAnimation* animation = sprite_->getAnimation();
    animation->play(movement);
    sprite_->setPosition(containerPos(row_, column_));
    if (getIsFunction() && cover_) {
        cover_->getAnimation()->play(kCoverRemove);
    }
    BoardHud* hud = board_ ? board_->getHud() : nullptr;
    if (armName_ == "vfx_cat") {
        BGMControl::sharedSoundControl()->playEffect("catsave");
    }
    if (data_.funcType == kFunctionGem && hud) {
        hud->playCue(SoundCue::GemBreak);
    }
    // Frame events in the movement tell the HUD when to show its removal effect, so the timing
    // lies in the animation data.
    animation->setFrameEventCallFunc([this](engine::Bone*, const std::string&, int, int) {
        if (board_ && board_->getHud()) {
            board_->getHud()->showRemoveBubble(this);
        }
    });
    // Set after play(): the handler hears of the pop's end.
    animation->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType, const std::string&) {
            // Both handlers capture this bubble, so they are cleared before the node leaves its
            // parent, which may delete it; nothing may follow removeFromParent.
            sprite_->getAnimation()->setMovementEventCallFunc(nullptr);
            sprite_->getAnimation()->setFrameEventCallFunc(nullptr);
            removeBody();
            removeFromParent();
        });
    setTag(kPoppingTag);
    // A sprite without the movement never reports its end: leave at once rather than stay.
    if (!animation->hasMovement(movement)) {
        animation->setMovementEventCallFunc(nullptr);
        animation->setFrameEventCallFunc(nullptr);
        removeBody();
        removeFromParent();
    }
}

// Removes the bubble at once, with no score, sound or animation.
void Shoot::removeBubble2() {
    setIsRemoving(true);
    removeBody();
    removeFromParent();
}

void Shoot::removeBubbleLater() {
    if (isScheduled(kLeaveTimer)) {
        return;  // already on its way out; a second request must not restart the wait
    }
    scheduleOnce([this](float) { removeBubble2(); }, kLeaveTimer, kRemoveDelay);
}

void Shoot::guanziRemoveBubble() {
    removeBubbleLater();
}

// --- props ---

void Shoot::replaceSpriteWithProp(const char* armature) {
    // Swaps the sprite for a prop's armature at the same place. The body is kept, so a bubble in
    // flight keeps its motion.
    engine::Vec2 position;
    if (sprite_) {
        position = sprite_->getPosition();
        sprite_->removeFromParent();
        sprite_ = nullptr;
        cover_ = nullptr;  // lived in the old sprite
    }
    sprite_ = engine::Armature::create(armature);
    if (!sprite_) {
        return;
    }
    sprite_->setTag(kSpriteTag);
    sprite_->setPosition(position);
    addChild(sprite_, 0);
    if (body_) {
        // The body still points at the sprite removed above and must be given the new one.
        body_->GetUserData().pointer = asUserData(sprite_);
    }
    // Later movement names are built from armName_, so it has to follow the new sprite.
    armName_ = armature;
    playMovement(std::string(armature) + "_Round");
}

// Changes only the first fixture, which is enough for a circle body because createBody gives it
// just one.
void Shoot::setFirstFixtureSensor(bool sensor) {
    if (body_ && body_->GetFixtureList()) {
        body_->GetFixtureList()->SetSensor(sensor);
    }
}

// The three prop flags exclude one another, so each change function sets its own and clears the
// other two.
void Shoot::changeToHuoQiu() {
    setIsHuoQiu(true);
    setIsZhaDan(false);
    setIsCaiQiu(false);
    replaceSpriteWithProp("vfx_fireball");
    setFirstFixtureSensor(true);  // a fireball passes through bubbles
    setZOrder(5001);
}

void Shoot::changeToZhaDan() {
    setIsHuoQiu(false);
    setIsZhaDan(true);
    setIsCaiQiu(false);
    replaceSpriteWithProp("vfx_zhadan");
    setFirstFixtureSensor(false);
    setZOrder(5001);
}

void Shoot::changeToCaiQiu() {
    setIsHuoQiu(false);
    setIsZhaDan(false);
    setIsCaiQiu(true);
    replaceSpriteWithProp("vfx_caiqiu");
    setFirstFixtureSensor(false);
}

// The body goes first so that nothing collides with the burst while it plays. The movement is
// looked up before playing because a missing one would never report its end and the node would
// stay.
void Shoot::startBurst(const char* movement) {
    removeBody();
    if (board_ && board_->getHud()) {
        board_->getHud()->showRemoveBubble(this);
    }
    if (!sprite_ || !sprite_->getAnimation()->hasMovement(movement)) {
        removeFromParent();  // nothing to play: leave now
        return;
    }
    sprite_->getAnimation()->play(movement);
    sprite_->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType, const std::string&) {
            sprite_->getAnimation()->setMovementEventCallFunc(nullptr);
            removeFromParent();
        });
}

void Shoot::removeHuoQiu() {
    setIsRemoving(true);
    BoardHud* hud = board_ ? board_->getHud() : nullptr;
    if (hud) {
        hud->playCue(SoundCue::FlameBubble);
    }
    startBurst("vfx_fireball_Remove");
}

void Shoot::removeZhaDan() {
    setIsRemoving(true);
    BoardHud* hud = board_ ? board_->getHud() : nullptr;
    if (hud) {
        hud->playCue(SoundCue::BombExplode);
    }
    startBurst("vfx_zhadan_Remove");
}

void Shoot::removeCaiQiu() {
    setIsRemove(true);
    startBurst("vfx_caiqiu_Remove");
}

// --- others ---

void Shoot::changeBaoshiColor(int colour) {
    // Stored first because getArmatureName builds later movement names from this colour.
    data_.gemColor = colour;
    engine::Vec2 position;
    engine::Vec2 anchor(0.5f, 0.5f);
    engine::Armature* cover = cover_;
    if (cover) {
        // Without the extra reference, taking the cover off the old sprite could free it before
        // the new sprite holds it.
        cover->retain();  // the cover moves from the old sprite to the new one
        cover->removeFromParentAndCleanup(false);
    }
    if (sprite_) {
        position = sprite_->getPosition();
        // The anchor point came from the gem's shape in createBody, which is not run again here,
        // so it is carried over by hand.
        anchor = sprite_->getAnchorPoint();
        sprite_->removeFromParent();
        sprite_ = nullptr;
    }
    const std::string name = formatArmatureName(armName_, colour);
    createSprite(name);
    if (sprite_) {
        sprite_->setPosition(position);
        sprite_->setAnchorPoint(anchor);
        playMovement(name + "_Static");
        if (body_) {
            body_->GetUserData().pointer = asUserData(sprite_);
        }
    }
    cover_ = nullptr;
    if (cover) {
        if (sprite_) {
            sprite_->addChild(cover, kCoverZ, kCoverTag);
            cover_ = cover;
        }
        // Balances the retain above. If no new sprite could be made, nothing else holds the cover
        // and cover_ stays null.
        cover->release();
    }
}

void Shoot::removeYunduo() {
    if (!getIsFunction()) {
        return;
    }
    // Clearing the flag also stops playPopAnimation from playing the cover's removal a second
    // time.
    setIsFunction(false);
    if (cover_) {
        cover_->getAnimation()->play(kCoverRemove);
    }
}

void Shoot::addFunction() {
    // Set even for a gem part without a sprite, so the part still counts as having a function
    // although it shows no cover.
    setIsFunction(true);
    if (!sprite_) {
        return;  // a gem part has nothing to wear the cover on
    }
    const Up_Ddata row = UpBumperQiuCSV::SharedUpDate()->GetUpDateByKey(entry_.F);
    cover_ = engine::Armature::create(row.armName);
    if (cover_) {
        sprite_->addChild(cover_, kCoverZ, kCoverTag);
    }
}

// Takes one life and returns true while the bubble survives; at the last life it returns false and
// changes nothing. From 3, the first hit leaves 2 and plays playHit, the second leaves 1 and plays
// playHit01, and the third returns false.
bool Shoot::reduceLife() {
    if (life_ <= 1) {
        return false;
    }
    const int before = life_;
    --life_;
    if (before == 3) {
        playHit();
    }
    if (life_ == 1) {
        playHit01();
    }
    return true;
}

namespace {
// Plays `hit`, then `idle` from the hit's end on.
void playThenIdle(engine::Armature* sprite, const std::string& hit, const std::string& idle) {
    if (!sprite) {
        return;
    }
    engine::ArmatureAnimation* animation = sprite->getAnimation();
    animation->play(hit);
    // The handler copies `idle` because it runs long after this function has returned, and it
    // clears itself before playing so that the end of the idle movement does not trigger it again.
    animation->setMovementEventCallFunc(
        [idle](engine::Armature* armature, engine::MovementEventType, const std::string&) {
            armature->getAnimation()->setMovementEventCallFunc(nullptr);
            armature->getAnimation()->play(idle);
        });
}
}  // namespace

void Shoot::playHit() {
    playThenIdle(sprite_, "heidong_Hit", "heidong_Static01");
}

void Shoot::playHit01() {
    playThenIdle(sprite_, "heidong_Hit01", "heidong_Static02");
}

// Once playMoving has run, this and playArmature leave the moving animation undisturbed.
void Shoot::playRound() {
    if (!getIsHuoQiuMoving()) {
        playMovement(getArmatureName() + "_Round");
    }
}

void Shoot::playMoving() {
    setIsHuoQiuMoving(true);
    setIsMoving(true);
    playMovement(getArmatureName() + "_Moving");
}

void Shoot::playArmature(const std::string& name) {
    if (getIsHuoQiuMoving() || !sprite_) {
        return;
    }
    sprite_->getAnimation()->play(getArmatureName() + "_" + name);
    sprite_->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType, const std::string&) {
            sprite_->getAnimation()->setMovementEventCallFunc(nullptr);
            // Checked again at the end because playMoving may have been called while the movement
            // ran, and going back to "_Static" would then cut off the moving animation.
            if (!getIsHuoQiuMoving()) {
                playMovement(getArmatureName() + "_Static");
            }
        });
}

// Gives 0 for an empty grid, but also for a full one or when there is no board, so callers cannot
// tell these cases apart by the result.
int Shoot::getBoardRow() const {
    return firstEmptyRow(board_);
}
