/*
 * Runs one fuzzball: a holder sprite carrying an animation, plus a static Box2D circle that
 * bubbles bounce off. The level picks both the armature and the prefix of its movement names, so
 * level and armature have to change together. Adding, growing and being hit each play a movement
 * once and then fall back to the static one. Removal drops the body at once, but the node stays
 * until its last movement ends.
 */
#include "bottom/ToyDown.h"

#include <box2d/box2d.h>

#include "bottom/FieldBoard.h"
#include "bottom/FieldBubble.h"
#include "bottom/FieldHud.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/scene/Sprite.h"

namespace {

const engine::Vec2 kSlotPositions[ToyDown::kSlotCount] = {
    engine::Vec2(100, 470), engine::Vec2(210, 420), engine::Vec2(250, 510),
    engine::Vec2(490, 420), engine::Vec2(560, 520), engine::Vec2(640, 430),
};

}  // namespace

engine::Vec2 ToyDown::slotPosition(int slot) {
    return slot >= 0 && slot < kSlotCount ? kSlotPositions[slot] : engine::Vec2();
}

// Levels below 1 score as 1 and levels above 3 as 3. For example, the third hit of a bubble on a
// level 2 fuzzball during a big combo gives 50 * 3 = 150, or 300 if n has reached kDoubleFromHit.
int ToyDown::hitPoints(int level, int combo, int n) {
    static const int kBase[2][3] = {{10, 25, 50}, {25, 50, 100}};
    const int row = combo >= kBigComboFrom ? 1 : 0;
    const int column = level <= 1 ? 0 : (level == 2 ? 1 : 2);
    const int points = kBase[row][column] * n;
    return n >= kDoubleFromHit ? points * 2 : points;
}

const char* ToyDown::armatureName(int level) {
    if (level >= 3) {
        return "vfx_maoqiu_hong";
    }
    return level == 2 ? "vfx_maoqiu_huang" : "vfx_maoqiu_lan";
}

ToyDown* ToyDown::create(int slot, FieldBoard* board) {
    auto* fuzzball = new ToyDown();
    return engine::autoreleased(fuzzball, fuzzball->init(slot, board));
}

// The board destroys the world before its children: the body must not be touched here.
ToyDown::~ToyDown() = default;

bool ToyDown::init(int slot, FieldBoard* board) {
    if (!Node::init() || !board || slot < 0 || slot >= kSlotCount) {
        return false;
    }
    slot_ = slot;
    board_ = board;
    world_ = board->getFieldWorld();
    holder_ = engine::Sprite::create();
    holder_->setTag(kHolderTag);
    addChild(holder_);
    const engine::Vec2 at = slotPosition(slot);
    holder_->setPosition(at);  // the board keeps it on the body from the next frame on
    // Set before playOnce(), whose end handler builds the static movement's name from level_.
    level_ = 1;
    changeArmature(1);
    createBody(at);
    playOnce(std::string(armatureName(1)) + "_Add");
    return true;
}

void ToyDown::createBody(const engine::Vec2& at) {
    if (!world_) {
        return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(at.x / kPtm, at.y / kPtm);
    // Lets contact code get from the body back to the holder node, so the holder must exist before
    // the body does.
    def.userData.pointer = reinterpret_cast<uintptr_t>(holder_);
    body_ = world_->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0;
    fixture.restitution = kRestitution;
    fixture.density = kDensity;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 0x0004;
    // Only bit 0x0002 is cleared; with group index 0, category and mask bits alone decide what
    // collides.
    fixture.filter.maskBits = 0xFFFD;  // everything but the grid's bubbles
    fixture.filter.groupIndex = 0;
    body_->CreateFixture(&fixture);
}

// A second call does nothing. Box2D forbids destroying bodies during a world step, so call this
// outside one.
void ToyDown::destroyBody() {
    if (!body_ || !world_) {
        body_ = nullptr;
        return;
    }
    for (b2JointEdge* edge = body_->GetJointList(); edge;) {
        b2Joint* joint = edge->joint;
        // Step on before destroying the joint, because the edge is part of it.
        edge = edge->next;
        world_->DestroyJoint(joint);
    }
    world_->DestroyBody(body_);
    body_ = nullptr;
}

void ToyDown::changeArmature(int level) {
    // The old handler goes first: it works on armature_, which will soon be the new armature.
    if (armature_) {
        armature_->getAnimation()->setMovementEventCallFunc(nullptr);
        armature_->removeFromParent();
    }
    armature_ = engine::Armature::create(armatureName(level));
    armature_->setTag(kArmatureTag);
    holder_->addChild(armature_, kArmatureZ);
}

void ToyDown::playStatic() {
    armature_->getAnimation()->play(std::string(armatureName(level_)) + "_Static");
}

void ToyDown::playOnce(const std::string& movement) {
    engine::ArmatureAnimation* animation = armature_->getAnimation();
    animation->play(movement);
    // Set after play(): the handler hears of the movement's end, not of its start.
    animation->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType, const std::string&) {
            // Cleared first so that events of the static movement do not end up here again.
            armature_->getAnimation()->setMovementEventCallFunc(nullptr);
            playStatic();
        });
}

void ToyDown::addLevel() {
    if (removing_ || level_ >= 3) {
        return;
    }
    const int next = level_ + 1;
    changeArmature(next);
    setlevel(next);
    playOnce(std::string(armatureName(next)) + "_Add");
}

// Jumps to level 3 from any level, and replays the entrance even at level 3.
void ToyDown::changeToHong() {
    if (removing_) {
        return;
    }
    setlevel(3);
    changeArmature(3);
    playOnce(std::string(armatureName(3)) + "_Add02");
}

int ToyDown::comboCount() const {
    return board_ ? board_->getFieldComboCount() : 0;
}

void ToyDown::addScore(FieldBubble* bubble) {
    if (!bubble) {
        return;
    }
    // The count lives on the bubble, so it carries over from one fuzzball to the next.
    const int n = bubble->getNum() + 1;
    bubble->setNum(n);
    const int points = hitPoints(getlevel(), comboCount(), n);
    if (FieldHud* hud = board_->getFieldHud()) {
        hud->addBigScore(points, holder_->getPosition());
        hud->playCue(SoundCue::CollideMao);
    }
    // A hit during removal still scores, but playing its movement would replace the handler that
    // detaches the node.
    if (!removing_) {
        playOnce(std::string(armatureName(level_)) + "_Hit");
    }
}

void ToyDown::removeMaoQiu() {
    destroyBody();
    if (removing_) {
        return;
    }
    removing_ = true;
    engine::ArmatureAnimation* animation = armature_->getAnimation();
    const std::string movement = std::string(armatureName(level_)) + "_Remove";
    if (!animation->hasMovement(movement)) {
        removeFromParent();  // nothing would ever report the removal's end
        return;
    }
    animation->play(movement);
    animation->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType, const std::string&) {
            armature_->getAnimation()->setMovementEventCallFunc(nullptr);
            // Last statement, since leaving the parent may release this object.
            removeFromParent();
        });
}
