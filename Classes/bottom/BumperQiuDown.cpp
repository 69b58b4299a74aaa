#include "bottom/BumperQiuDown.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/Ref.h"

namespace {
// The hit and its return to idle are fixed movements of the star piece's armature, whatever the
// table row names.
const char* const kHitMovement = "vfx_star_Hit";
const char* const kIdleMovement = "vfx_star_Static";
const int kLoop = 1;
const int kOnce = 0;
// The hint over a covering bubble: a small badge on the bubble's lower right, clear of the
// bubble's own symbol in its middle.
const float kHintScale = 0.8f;
const uint8_t kHintOpacity = 255;
const engine::Vec2 kHintOffset(14, -14);
}  // namespace

BumperQiuDown* BumperQiuDown::create(const DOWNDATA& entry, ExhibitionMapLayer* board) {
    BumperQiuDown* piece = new BumperQiuDown();
    return engine::autoreleased(piece, piece->init(entry, board));
}

bool BumperQiuDown::init(const DOWNDATA& entry, ExhibitionMapLayer* board) {
    if (!Node::init()) {
        return false;
    }
    entry_ = entry;
    board_ = board;
    rowData_ = DownBumperQiuCSV::SharedDownDate()->GetDownDateByKey(entry.key);
    // An unknown armature name gives an empty armature: the piece still holds its cell and
    // counts for the goal, it only shows nothing.
    armature_ = engine::Armature::create(rowData_.armName);
    if (!armature_) {
        return false;
    }
    armature_->setTag(kArmatureTag);
    armature_->getAnimation()->play(rowData_.armName + "_Static", -1, kLoop);
    addChild(armature_, 2);
    return true;
}

void BumperQiuDown::setRowColIndex(int row, int column) {
    row_ = row;
    column_ = column;
}

engine::Node* BumperQiuDown::makeCoverHint() {
    if (coverHint_)
        return coverHint_;
    engine::Armature* hint = engine::Armature::create(rowData_.armName);
    if (!hint)
        return nullptr;
    hint->getAnimation()->play(rowData_.armName + "_Static", -1, kLoop);
    hint->setScale(kHintScale);
    hint->setOpacity(kHintOpacity);
    hint->setVisible(false);
    coverHint_ = hint;
    return hint;
}

void BumperQiuDown::placeCoverHint(bool covered) {
    if (!coverHint_)
        return;
    coverHint_->setPosition(getPosition() + kHintOffset);
    coverHint_->setVisible(covered);
}

void BumperQiuDown::playHit() {
    if (!armature_) {
        return;
    }
    engine::ArmatureAnimation* animation = armature_->getAnimation();
    animation->play(kHitMovement, -1, kOnce);
    // Set after play(): the handler hears of the hit's end, not of its start.
    animation->setMovementEventCallFunc(
        [](engine::Armature* armature, engine::MovementEventType, const std::string&) {
            engine::ArmatureAnimation* playing = armature->getAnimation();
            playing->setMovementEventCallFunc(nullptr);
            playing->play(kIdleMovement, -1, kLoop);
        });
}
