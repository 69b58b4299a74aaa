/*
 * Sets up one level's board in a physics world and then drives it frame by frame: step the world,
 * copy body positions onto sprites, take out shots that reached the top, and only then let the
 * scroller, the rules, the aim guide and the ready bubbles act. A body's user data points to its
 * scene node, which is how the physics side and the scene side find each other. Grid bubbles keep
 * unscrolled body positions; the shared scroll offset is applied when their sprites are placed. A
 * bubble can be known in three places, the grid slot, the bubble list and the container, and these
 * are updated separately. The walls and the bottom field come after init(), and the rules must be
 * set before the field is built if they are to hear of it.
 */
#include "board/ExhibitionMapLayer.h"

#include <cfloat>
#include <cmath>

#include <box2d/box2d.h>

#include "board/BoardHud.h"
#include "board/BoardRules.h"
#include "board/Radial.h"
#include "board/ReadyBubbles.h"
#include "board/ScollRollLayer.h"
#include "board/Shoot.h"
#include "board/TouchListener.h"
#include "bottom/Barathrum.h"
#include "bottom/BumperQiuDown.h"
#include "bottom/GB2ShapeCache.h"
#include "data/CustomsJsonData.h"
#include "data/GlobalData.h"
#include "engine/armature/Armature.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

const char* const kShapeFiles[] = {
    "collision/bubble.plist", "collision/gem.plist",  "collision/1_01.plist", "collision/2_01.plist",
    "collision/3_01.plist",   "collision/1_03.plist", "collision/1_04.plist", "collision/2_03.plist",
    "collision/2_04.plist",   "collision/1_02.plist", "collision/2_02.plist", "collision/3_02.plist",
};

// 180 / pi: Box2D gives angles in radians, the sprites take degrees.
const float kRadToDeg = 57.29578f;
const float kLauncherY = 410.0f;
// Distance below the visible top at which a fireball bursts; other shots may fly kShotTopMargin
// above it before they are removed. With a visible height of 1280 that is 1245 for a fireball and
// 1330 for other shots.
const float kFireballTopMargin = 35.0f;
const float kShotTopMargin = 50.0f;

// Box2D stores user data as an integer that starts at zero, so a body that was given no node, such
// as an anchor or the wall body, yields null here and syncSprites() passes over it.
engine::Node* nodeOfBody(b2Body* body) {
    return reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
}

float distance(float ax, float ay, float bx, float by) {
    const float dx = ax - bx;
    const float dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

ExhibitionMapLayer::ExhibitionMapLayer() = default;

// The world is given up in every case: when init() refuses, its by-value parameter still owns the
// world and destroys it on return.
ExhibitionMapLayer* ExhibitionMapLayer::create(int level, engine::Node* gameScene,
                                               std::unique_ptr<b2World> world) {
    ExhibitionMapLayer* board = new ExhibitionMapLayer();
    return engine::autoreleased(board, board->init(level, gameScene, std::move(world)));
}

ExhibitionMapLayer::~ExhibitionMapLayer() {
    // The listener goes before the world it listens to; the world takes every body and joint
    // along. Bubbles outlive this body as children, so they must not reach their bodies again.
    if (world_) {
        world_->SetContactListener(nullptr);
        for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
            if (Shoot* bubble = TouchListener::bubbleOf(nodeOfBody(body))) {
                bubble->detachFromWorld();
            }
        }
    }
    listener_.reset();
    ready_.reset();
    world_.reset();
    bubbleList_.clear();
}

bool ExhibitionMapLayer::init(int level, engine::Node* gameScene, std::unique_ptr<b2World> world) {
    if (!Layer::init() || !world) {
        return false;
    }
    level_ = level;
    // Starts outside the grid, because (0, 0) is a real cell and could not stand for "none".
    landingCell_ = RowColF(-1, -1);
    world_ = std::move(world);
    gameScene_ = gameScene;
    ready_ = std::make_unique<ReadyBubbles>(this);

    container_ = engine::Layer::create();
    addChild(container_, kContainerZ);

    // The shape cache is shared between boards, so it is emptied before loadShapes() fills it
    // again.
    GB2ShapeCache::sharedGB2ShapeCache()->reset();
    CustomsJsonData::getInstance()->InitLveleData(level);
    loadShapes();
    // Needs world_ and gameScene_ already set: the listener is registered with the one and is
    // handed the other.
    initBox2d();
    createLauncher();
    bubbleGrid_.clear();
    downGrid_.clear();

    scroller_ = ScollRollLayer::create(this);
    if (scroller_) {
        addChild(scroller_, kScrollerZ);
    }
    radial_ = Radial::create();
    if (radial_) {
        radial_->SetMapLayer(this);
        addChild(radial_);
    }
    GlobalData* global = GlobalData::sharedGlobalData();
    if (global->haveSideBar) {
        // Centres the playfield by moving the whole layer, so board coordinates still start at 0.
        // For a visible width of 1920 and a playfield of 720 the layer moves to x = 960 - 360 =
        // 600.
        setPosition(getVisibleSize().width / 2 - global->playfieldWidth / 2, 0);
    }
    return true;
}

// The listener is created inside init(), before a HUD can be set, and keeps its own pointer. Each
// change is therefore passed on to it, including a change back to null.
void ExhibitionMapLayer::setHud(BoardHud* hud) {
    hud_ = hud;
    if (listener_) {
        listener_->SetGameLayer(hud);
    }
}

// --- set-up ---

void ExhibitionMapLayer::loadShapes() {
    for (const char* file : kShapeFiles) {
        GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile(file);
    }
}

void ExhibitionMapLayer::initBox2d() {
    listener_ = std::make_unique<TouchListener>();
    listener_->SetGameScene(gameScene_);
    listener_->SetGameLayer(hud_);
    listener_->SetMapLayer(this);
    world_->SetContactListener(listener_.get());
    // The anchors come first because the ceiling is welded to anchorBody_.
    createAnchorBodies();
    createCeiling();
    world_->SetAllowSleeping(true);
}

// A body over the whole visible area that other things can be jointed to. It is kinematic and gets
// no velocity, so neither gravity nor joint forces move it. SetAsBox takes half sizes: a 720 x
// 1280 screen gives a centre of (11.25, 20) metres and the same two numbers as half extents.
b2Body* ExhibitionMapLayer::createAnchorBody() {
    const engine::Size visible = getVisibleSize();
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(visible.width / 2 / grid::kPtm, visible.height / 2 / grid::kPtm);
    b2Body* body = world_->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(visible.width / 2 / grid::kPtm, visible.height / 2 / grid::kPtm);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.isSensor = true;
    fixture.friction = 0.9f;
    fixture.restitution = 0.1f;
    fixture.density = 0.1f;
    fixture.filter.categoryBits = 0x0002;
    // The box covers the whole screen, so it would touch every bubble; those contacts carry no
    // node and the rules ignore them, so it collides with nothing and the step never tests them.
    fixture.filter.maskBits = 0x0000;
    fixture.filter.groupIndex = -1;
    body->CreateFixture(&fixture);
    return body;
}

// The two bodies are built alike. The first holds the ceiling and the bubbles made by fixBubble();
// the second is handed out through getSecondAnchorBody().
void ExhibitionMapLayer::createAnchorBodies() {
    anchorBody_ = createAnchorBody();
    secondAnchorBody_ = createAnchorBody();
}

void ExhibitionMapLayer::createCeiling() {
    const engine::Size visible = getVisibleSize();
    ceilingPicture_ = engine::Sprite::create(kCeilingPicture);
    if (!ceilingPicture_) {
        // Shots find the ceiling through its node: without the picture it still needs one.
        engine::log("Board: \"%s\" is missing; the ceiling stays invisible", kCeilingPicture);
        ceilingPicture_ = engine::Node::create();
    }
    ceilingPicture_->setTag(TouchListener::kCeilingTag);
    addChild(ceilingPicture_, 0);
    const bool sideBar = GlobalData::sharedGlobalData()->haveSideBar;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The box is 1 m high and its centre lies 0.5 m above the window's top edge, so its lower face
    // is level with that edge. A window height of 1280 gives a centre at 40.5 m and a box from 40
    // to 41 m.
    def.position.Set((sideBar ? 360.0f : visible.width / 2) / grid::kPtm,
                     static_cast<float>(static_cast<int>(getWinHeight())) / grid::kPtm + 0.5f);
    // Through this pointer syncSprites() also moves the picture onto the body every frame; setting
    // the picture's position by hand would not last.
    def.userData.pointer = reinterpret_cast<uintptr_t>(ceilingPicture_);
    ceilingBody_ = world_->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox((visible.width - 10) / 2 / grid::kPtm, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 2000;
    fixture.friction = 0;
    fixture.restitution = 0;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    ceilingBody_->CreateFixture(&fixture);

    // The ceiling is a dynamic body, so it is this joint that holds it in place against gravity
    // and hits.
    b2WeldJointDef weld;
    weld.Initialize(ceilingBody_, anchorBody_, ceilingBody_->GetPosition());
    weld.stiffness = 0;  // rigid: no spring
    weld.damping = 0;
    world_->CreateJoint(&weld);
}

// Without the picture launcher_ stays null, and getLauncher() then returns null.
void ExhibitionMapLayer::createLauncher() {
    launcher_ = engine::Sprite::create(kLauncherPicture);
    if (!launcher_) {
        return;
    }
    const bool sideBar = GlobalData::sharedGlobalData()->haveSideBar;
    launcher_->setPosition(sideBar ? 360.0f : getVisibleSize().width / 2, kLauncherY);
    addChild(launcher_, 0);
}

void ExhibitionMapLayer::setBroundBox() {
    if (wallBody_) {
        return;  // built once, at the start of play
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size visible = getVisibleSize();
    GlobalData* global = GlobalData::sharedGlobalData();
    // The side walls reach ten window heights up, far beyond the ceiling: 1280 * 10 / 32 = 400 m.
    const float top = static_cast<float>(static_cast<int>(win.height)) * 10 / grid::kPtm;
    const float right = (global->haveSideBar ? global->playfieldWidth : visible.width) / grid::kPtm;

    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(0, 0);
    wallBody_ = world_->CreateBody(&def);
    // One body carries the floor and both walls, so the marker node is attached to the fixture,
    // not to the body. Contacts can tell a wall by its marker's tag, the floor has no marker, and
    // syncSprites() leaves the markers where they are.
    auto addEdge = [this](b2Vec2 from, b2Vec2 to, engine::Node* marker) {
        b2EdgeShape edge;
        edge.SetTwoSided(from, to);
        b2FixtureDef fixture;
        fixture.shape = &edge;
        fixture.density = 0;
        fixture.userData.pointer = reinterpret_cast<uintptr_t>(marker);
        wallBody_->CreateFixture(&fixture);
    };
    addEdge(b2Vec2(0, 0), b2Vec2(static_cast<float>(static_cast<int>(win.width)) / grid::kPtm, 0), nullptr);
    for (float x : {0.0f, right}) {
        engine::Node* marker = engine::Node::create();
        marker->setTag(TouchListener::kWallTag);
        addChild(marker, 0);
        addEdge(b2Vec2(x, top), b2Vec2(x, 0), marker);
    }
}

void ExhibitionMapLayer::initDownLayer() {
    if (downLayer_) {
        return;  // one bottom field per board
    }
    // The field adds itself to this layer while it builds its pieces: adding it here again
    // would put one node into the scene twice.
    Barathrum* field = Barathrum::create(this);
    // A failed creation leaves downLayer_ null, so a later call tries again. Once a field exists
    // the early return above is taken, so rules set after that point are not given the field from
    // here.
    downLayer_ = field;
    if (field && rules_) {
        rules_->setBottomField(field);
    }
}

FieldHud* ExhibitionMapLayer::getFieldHud() const {
    return hud_;
}

int ExhibitionMapLayer::getFieldComboCount() const {
    return rules_ ? rules_->getComboCount() : 0;
}

void ExhibitionMapLayer::dropPendingFuzzballHits() {
    if (listener_) {
        // Recorded contacts wait in the listener until contactStep() applies them; emptying the
        // list keeps the next contactStep() from seeing these hits.
        listener_->maoQiuList.clear();
    }
}

// --- geometry ---

float ExhibitionMapLayer::getWinHeight() const {
    return engine::Director::getInstance()->getWinSize().height;
}

engine::Size ExhibitionMapLayer::getVisibleSize() const {
    return engine::Director::getInstance()->getVisibleSize();
}

engine::Vec2 ExhibitionMapLayer::getPosByRowAndCol(int row, int col) const {
    float x = 0;
    float y = 0;
    grid::cellCentre(row, col, getWinHeight(), scrollOffset_, &x, &y);
    return engine::Vec2(x, y);
}

// Measures the distance to every empty cell of the grid, up to 100 * 11 + 100 * 10 = 2100 cells,
// whether or not they are on screen. On a full grid the (0, 0) it returns is itself taken, so a
// caller that means to fill the cell has to check it.
RowColF ExhibitionMapLayer::GetRowColByPos(int x, int y) const {
    float best = FLT_MAX;
    RowColF result(0, 0);
    const double winHeight = getWinHeight();
    for (int row = 0; row < grid::kRows; ++row) {
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            if (bubbleGrid_.at(row, col)) {
                continue;
            }
            float cx = 0;
            float cy = 0;
            grid::cellCentre(row, col, winHeight, scrollOffset_, &cx, &cy);
            const float d = distance(static_cast<float>(x), static_cast<float>(y), cx, cy);
            // A point exactly midway between empty cells (0, 3) and (0, 4) therefore gives (0, 4).
            // Changing this to < would change where such shots land.
            if (d <= best) {  // equal distances: the later cell wins
                best = d;
                result = RowColF(static_cast<float>(row), static_cast<float>(col));
            }
        }
    }
    return result;
}

bool ExhibitionMapLayer::GetRowColIsNullByPos(int x, int y) const {
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    std::vector<RowCol> around;
    for (const Shoot* bubble : bubbleList_) {
        const BUBBLE_DATA& data = bubble->getBubbleData();
        if (data.funcType == kFunctionAir || !bubble->getIsAnchored() || !bubble->getSprite()) {
            continue;
        }
        const engine::Vec2 at = bubble->getSprite()->getPosition();
        // The limit is exclusive: a point exactly 51.5 away is still free.
        if (distance(px, py, at.x, at.y + scrollOffset_) < grid::kBlockingDistance) {
            return false;
        }
        // These bubbles also block the cells next to them, even where those cells are empty.
        if (data.armFileNum > 0 || data.funcType == kFunctionGem) {
            // GetAround() appends, so without this the neighbours of earlier bubbles would be
            // tested again.
            around.clear();
            GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
            for (const RowCol& cell : around) {
                const engine::Vec2 centre = getPosByRowAndCol(cell.row, cell.col);
                if (distance(px, py, centre.x, centre.y) < grid::kBlockingDistance) {
                    return false;
                }
            }
        }
    }
    return true;
}

// --- grid store ---

bool ExhibitionMapLayer::placeChecked(const char* what, int row, int col, bool taken) {
    if (!IsValidPos(row, col)) {
        engine::log("Level %d: %s at row %d, column %d lies outside the grid; skipped", level_, what, row,
                    col);
        return false;
    }
    if (taken) {
        engine::log("Level %d: %s at row %d, column %d: the cell is taken; skipped", level_, what, row, col);
        return false;
    }
    return true;
}

// Fills the grid slot and nothing else: the list, the container and the body are up to the caller,
// as is the bubble itself when it is refused.
bool ExhibitionMapLayer::placeBubble(int row, int col, Shoot* bubble) {
    if (!placeChecked("bubble", row, col, getBubble(row, col) != nullptr)) {
        return false;
    }
    return bubbleGrid_.set(row, col, bubble);
}

bool ExhibitionMapLayer::placeDownPiece(int row, int col, BumperQiuDown* piece) {
    if (!placeChecked("lower piece", row, col, getDownPiece(row, col) != nullptr)) {
        return false;
    }
    return downGrid_.set(row, col, piece);
}

Shoot* ExhibitionMapLayer::fixBubble(const BUBBLE_DATA& data, RowCol cell) {
    Shoot* bubble = Shoot::create(data, this);
    if (!bubble) {
        return nullptr;
    }
    bubble->initBody(getWorld(), anchorBody_, cell, true, ScollRollLayer::kGridBodyIndex);
    container_->addChild(bubble, kContainerZ);
    // Overwrites the slot without looking, so a bubble already there would drop out of the grid
    // while staying in the list and the scene.
    setBubble(cell.row, cell.col, bubble);
    // From now on the row is no longer -1, which makes syncBubbleSprite() apply the scroll offset
    // to this bubble.
    bubble->setRowColIndex(cell.row, cell.col);
    addBubbleToList(bubble);
    return bubble;
}

// Keeps the order of the remaining bubbles and leaves the grid slot and the bubble's node alone.
// The erase shifts later entries, so a loop over getBubbleList() must not call this and carry on
// with its old iterator.
bool ExhibitionMapLayer::removeBubbleFromList(Shoot* bubble) {
    for (auto it = bubbleList_.begin(); it != bubbleList_.end(); ++it) {
        if (*it == bubble) {
            bubbleList_.erase(it);
            return true;
        }
    }
    return false;
}

// --- ready bubbles ---

engine::Vec2 ExhibitionMapLayer::getReadyPos(int index) const {
    // ready_ lives from init() to the destructor; outside that span the position is (0, 0) and the
    // calls forwarded below do nothing.
    return ready_ ? ready_->getReadyPos(index) : engine::Vec2();
}

void ExhibitionMapLayer::initReadyBubble() {
    if (ready_) {
        ready_->initReadyBubble();
    }
}

void ExhibitionMapLayer::createReadyBubble() {
    if (ready_) {
        ready_->createReadyBubble();
    }
}

void ExhibitionMapLayer::upReadyBubble(float dt) {
    if (ready_) {
        ready_->upReadyBubble(dt);
    }
}

void ExhibitionMapLayer::exchangeReadyBubble() {
    if (ready_) {
        ready_->exchangeReadyBubble();
    }
}

void ExhibitionMapLayer::upExchangeReadyBubble(float dt) {
    if (ready_) {
        ready_->upExchangeReadyBubble(dt);
    }
}

bool ExhibitionMapLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)event;
    return ready_ && ready_->onTouchBegan(touch);
}

void ExhibitionMapLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    (void)event;
    if (ready_) {
        ready_->onTouchMoved(touch);
    }
}

void ExhibitionMapLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    (void)event;
    if (ready_) {
        ready_->onTouchEnded(touch);
    }
}

// --- per-frame step ---

void ExhibitionMapLayer::update(float dt) {
    // Contacts are reported to the listener during this call, while the world is locked and bodies
    // can be neither created nor destroyed. That is why they are recorded and applied later, in
    // contactStep().
    world_->Step(dt, 12, 1);
    FrameScan scan;
    syncSprites(&scan);
    // The fireball can also be this frame's shot. Once it has burst, the shot is dropped so that
    // the same bubble is not removed a second time.
    if (scan.fireball && burstFireballAtTop(scan.fireball) && scan.shot == scan.fireball) {
        scan.shot = nullptr;  // already on its way out
    }
    if (scan.shot) {
        removeShotAboveTop(scan.shot);
    }
    // Set before the collaborators run, so they see this frame's result. A moving bubble taken out
    // just above still counts until the next frame.
    moving_ = scan.moving;
    runCollaborators(dt);
}

// Only records what it finds: removing a bubble inside the loop could destroy the body whose
// GetNext() is needed next, so update() acts on the scan afterwards.
void ExhibitionMapLayer::syncSprites(FrameScan* scan) {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        engine::Node* node = nodeOfBody(body);
        if (!node) {
            continue;
        }
        body->SetSleepingAllowed(true);
        // Copying the body's position here would undo the action's movement each frame. The bubble
        // is left out of the scan as well.
        if (node->isActionRunningByTag(kReadyActionTag)) {
            continue;  // a ready bubble moving under its own action
        }
        Shoot* bubble = TouchListener::bubbleOf(node);
        if (!bubble) {
            const b2Vec2 at = body->GetPosition();
            node->setPosition(at.x * grid::kPtm, at.y * grid::kPtm);
            continue;
        }
        syncBubbleSprite(body, node, bubble, scan);
    }
}

void ExhibitionMapLayer::syncBubbleSprite(b2Body* body, engine::Node* sprite, Shoot* bubble,
                                          FrameScan* scan) {
    sprite->setVisible(true);
    const b2Vec2 at = body->GetPosition();
    // Row -1 marks a bubble outside the grid, which does not scroll. A grid bubble with its body
    // at 30 m and an offset of 100 is drawn at 30 * 32 - 100 = 860.
    const float offset = bubble->getRowIndex() != -1 ? scrollOffset_ : 0.0f;
    sprite->setPosition(at.x * grid::kPtm, at.y * grid::kPtm - offset);
    if (bubble->getIsfall()) {
        // Negated because Box2D angles grow counter-clockwise while sprite rotation grows
        // clockwise.
        sprite->setRotation(-body->GetAngle() * kRadToDeg);
    }
    if (bubble->getIsMoving()) {
        scan->moving = true;
    }
    if (bubble->getIsHuoQiu()) {
        scan->fireball = bubble;
    }
    if (!bubble->isInGrid() && bubble->getIsMoving()) {
        scan->shot = bubble;
        const b2Vec2 velocity = body->GetLinearVelocity();
        // Wall hits and other contacts change a shot's speed, so it is set back to kShotSpeed each
        // frame with its direction kept: (3, 4) becomes (30, 40). A shot at rest has no direction
        // to keep and is left alone.
        if (bubble->getIsShootBubble() && velocity.LengthSquared() > 0) {
            b2Vec2 held = velocity;
            held.Normalize();
            held *= kShotSpeed;
            body->SetLinearVelocity(held);
            body->SetAwake(true);
        }
    }
    // Decided anew each frame, so hiding the sprite directly does not last; the bubble's own flag
    // has to change. Once the board is finished every bubble handled here is shown.
    sprite->setVisible(finished_ || bubble->getIsReadyShow());
}

bool ExhibitionMapLayer::burstFireballAtTop(Shoot* fireball) {
    const engine::Node* sprite = fireball->getSprite();
    if (!sprite || sprite->getPositionY() <= getVisibleSize().height - kFireballTopMargin) {
        return false;
    }
    // The list, the grid slot and the recorded contacts are cleared before the burst, so the
    // rules, which run later in the same frame, no longer meet this fireball there.
    removeBubbleFromList(fireball);
    if (fireball->isInGrid()) {
        clearBubble(fireball->getRowIndex(), fireball->getColumnIndex(), fireball);
    }
    if (listener_) {
        // Drops all contacts waiting in this list, not just those of one bubble.
        listener_->huoQiuList.clear();
    }
    fireball->removeHuoQiu();
    return true;
}

void ExhibitionMapLayer::removeShotAboveTop(Shoot* shot) {
    const engine::Node* sprite = shot->getSprite();
    if (sprite && sprite->getPositionY() > getVisibleSize().height + kShotTopMargin) {
        shot->guanziRemoveBubble();
    }
}

// Runs after the sprites were placed: an offset the scroller sets here counts at once for cell
// centres, but reaches the sprites in the next frame. The rules follow the physics step whose
// contacts they apply, and the aim guide is drawn after them, so it sees the grid as they left it.
void ExhibitionMapLayer::runCollaborators(float dt) {
    if (scroller_) {
        scroller_->update(dt);
    }
    if (rules_) {
        rules_->contactStep(dt);
    }
    if (radial_) {
        radial_->upLine();
    }
    upExchangeReadyBubble(dt);
    upReadyBubble(dt);
}
