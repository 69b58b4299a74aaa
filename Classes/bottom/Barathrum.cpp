/*
 * Builds the row of five collectors at the bottom of the field, each with a rim and an animated
 * tube, and manages the fuzzballs that live in a fixed set of slots. init takes the world and
 * layer from the board, fixes the base height and then builds the collectors followed by the rims.
 * Sprites and bodies share one index, with collectors first and rims after them, while tubes are
 * indexed from left to right. The pictures are children of the field layer, but fuzzballs are
 * children of this node. Later calls find pieces by tag and report scores and sounds through the
 * board's HUD.
 */
#include "bottom/Barathrum.h"

#include <vector>

#include <box2d/box2d.h>

#include "bottom/FieldBoard.h"
#include "bottom/FieldHud.h"
#include "bottom/GB2ShapeCache.h"
#include "bottom/ToyDown.h"
#include "data/GlobalData.h"
#include "data/RandomUnit.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

// A uniform index below `count` from the game's one random source; a draw that rounds up to
// `count` counts as 0.
int randomIndex(int count) {
    // With a count of 100, a draw of 0.734 gives 73, and a draw of exactly 1 gives 100, which
    // becomes 0.
    const int index = static_cast<int>(randomUnit() * count);
    return index >= count ? 0 : index;
}

// Gives 0 to 99, so a test for "below n" succeeds in n of 100 cases.
int percentRoll() {
    return randomIndex(100);
}

// One of the listed slots, chosen by the game's random source.
int pickSlot(const std::vector<int>& slots) {
    // The list must not be empty, since index 0 is returned even for a count of 0; callers check
    // this first.
    return slots[static_cast<size_t>(randomIndex(static_cast<int>(slots.size())))];
}

}  // namespace

// The row order is centre, inner left, outer left, inner right, outer right. layoutPositions reads
// its widths in this order, so rows cannot be moved here alone.
const std::array<Barathrum::Piece, Barathrum::kPieceCount>& Barathrum::collectors() {
    static const std::array<Piece, kPieceCount> kCollectors = {{
        {"collision/3_01.png", kCentreTag, 3, "3_01", 1000},
        {"collision/2_01.png", kInnerLeftTag, 2, "2_01", 500},
        {"collision/1_01.png", kOuterLeftTag, 1, "1_01", 200},
        {"collision/2_03.png", kInnerRightTag, 2, "2_03", 500},
        {"collision/1_03.png", kOuterRightTag, 1, "1_03", 200},
    }};
    return kCollectors;
}

// Same order as the collectors, so both groups share one layout. The z values above 5000 draw the
// rims in front of the collectors, and what has a z between them appears to drop into the jar.
const std::array<Barathrum::Piece, Barathrum::kPieceCount>& Barathrum::rims() {
    static const std::array<Piece, kPieceCount> kRims = {{
        {"collision/3_02.png", kRimCentreTag, 5003, "3_02", 0},
        {"collision/2_02.png", kRimInnerLeftTag, 5002, "2_02", 0},
        {"collision/1_02.png", kRimOuterLeftTag, 5001, "1_02", 0},
        {"collision/2_04.png", kRimInnerRightTag, 5002, "2_04", 0},
        {"collision/1_04.png", kRimOuterRightTag, 5001, "1_04", 0},
    }};
    return kRims;
}

// Works outwards from the centre, so an outer piece depends on the widths of the two before it.
// With centre 320, base height 100 and widths 200, 160, 140, 160, 140, the x values are 320, 170,
// 58, 470 and 592. Taken as centred spans, the inner left piece ends at 250 while the centre one
// starts at 220, an overlap of 30; the outer left overlaps its neighbour by 38, which is why its
// offset is 68.
std::array<engine::Vec2, Barathrum::kPieceCount> Barathrum::layoutPositions(
    float centreX, float baseHeight, const std::array<float, kPieceCount>& widths) {
    const float centre = widths[0];
    const float innerLeft = widths[1];
    const float outerLeft = widths[2];
    const float innerRight = widths[3];
    const float outerRight = widths[4];
    // The jars overlap a little so that no bubble falls between two of them.
    return {{
        engine::Vec2(centreX, baseHeight - 60),
        engine::Vec2(centreX - centre / 2 - innerLeft / 2 + 30, baseHeight - 38),
        engine::Vec2(centreX - centre / 2 - innerLeft - outerLeft / 2 + 68, baseHeight - 15),
        engine::Vec2(centreX + centre / 2 + innerRight / 2 - 30, baseHeight - 48),
        engine::Vec2(centreX + centre / 2 + innerRight + outerRight / 2 - 58, baseHeight - 20),
    }};
}

// Only collectors are searched, so a rim's tag or an unknown one scores 0.
int Barathrum::collectScore(int tag) {
    const int index = pieceIndex(tag);
    return index < 0 ? 0 : collectors()[static_cast<size_t>(index)].score;
}

int Barathrum::pieceIndex(int tag) {
    for (size_t i = 0; i < kPieceCount; ++i) {
        if (collectors()[i].tag == tag) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Counts from left to right, unlike the table: the centre is row 0 there but tube 2 here, so the
// two indexes must not be mixed.
int Barathrum::tubeIndex(int collectorTag) {
    switch (collectorTag) {
        case kOuterLeftTag:
            return 0;
        case kInnerLeftTag:
            return 1;
        case kCentreTag:
            return 2;
        case kInnerRightTag:
            return 3;
        case kOuterRightTag:
            return 4;
        default:
            return -1;
    }
}

Barathrum* Barathrum::create(FieldBoard* board) {
    auto* field = new Barathrum();
    return engine::autoreleased(field, field->init(board));
}

// Fails before anything is built if the board, its world or its layer is missing. It attaches
// itself to the field layer.
bool Barathrum::init(FieldBoard* board) {
    if (!Node::init() || !board || !board->getFieldWorld() || !board->getFieldLayer()) {
        return false;
    }
    board_ = board;
    world_ = board->getFieldWorld();
    board->getFieldLayer()->addChild(this);
    // Loaded only to be measured and never added to the scene. A picture 120 high contributes 60
    // to the base height; a missing one contributes 0.
    engine::Sprite* measure = engine::Sprite::create(kBaseHeightPicture);
    if (!measure) {
        engine::log("Barathrum: %s is missing; the field's base height is taken as %.0f", kBaseHeightPicture,
                    kBaseLift);
    }
    baseHeight_ = (measure ? measure->getContentSize().height / 2 : 0) + kBaseLift;
    // Needs world_ and baseHeight_ to be set already, since the bodies and the layout use them.
    buildGroup(collectors(), true);
    buildGroup(rims(), false);
    slots_.fill(nullptr);
    return true;
}

// With a side bar the pieces are centred on the playfield and not on the whole visible width.
float Barathrum::boardCentreX() const {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (global->haveSideBar) {
        return global->playfieldWidth / 2;
    }
    return engine::Director::getInstance()->getVisibleSize().width / 2;
}

engine::Sprite* Barathrum::createPieceSprite(const Piece& piece) const {
    engine::Sprite* sprite = engine::Sprite::create(piece.picture);
    if (!sprite) {
        engine::log("Barathrum: %s is missing; its piece has a body but no picture", piece.picture);
        // An empty sprite still carries the tag and serves as the body's user data, so lookups and
        // contacts work without the picture.
        sprite = engine::Sprite::create();
    }
    sprite->setTag(piece.tag);
    return sprite;
}

b2Body* Barathrum::createPieceBody(const Piece& piece, engine::Sprite* sprite, const engine::Vec2& at) {
    b2BodyDef def;
    def.type = b2_staticBody;
    // Layer coordinates are divided by kPtm to get the units of the physics world.
    def.position.Set(at.x / kPtm, at.y / kPtm);
    def.angle = 0;
    def.awake = true;
    def.allowSleep = true;
    def.enabled = true;
    def.gravityScale = 1;
    // Lets a contact listener get from the body to the sprite and recognise the piece by its tag.
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    b2Body* body = world_->CreateBody(&def);
    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    // A missing shape is only logged; the body is still returned, so the arrays keep an entry for
    // each piece.
    if (!shapes->hasShape(piece.shape)) {
        engine::log("Barathrum: no shape \"%s\" is loaded; %s catches nothing", piece.shape, piece.picture);
    }
    shapes->addFixturesToBody(body, piece.shape);
    return body;
}

void Barathrum::buildGroup(const std::array<Piece, kPieceCount>& pieces, bool collectorGroup) {
    std::array<engine::Sprite*, kPieceCount> sprites{};
    std::array<float, kPieceCount> widths{};
    // All sprites are made before any is placed, because a position depends on the widths of its
    // neighbours.
    for (size_t i = 0; i < kPieceCount; ++i) {
        sprites[i] = createPieceSprite(pieces[i]);
        widths[i] = sprites[i]->getContentSize().width;
    }
    const std::array<engine::Vec2, kPieceCount> at = layoutPositions(boardCentreX(), baseHeight_, widths);
    // Collectors fill entries 0 to 4 and rims 5 to 9 of both pieces_ and bodies_.
    const size_t first = collectorGroup ? 0 : kPieceCount;
    for (size_t i = 0; i < kPieceCount; ++i) {
        engine::Sprite* sprite = sprites[i];
        if (collectorGroup) {
            // The sprite and the body are put at the same point, so the anchor has to come from
            // the shape for picture and fixtures to line up.
            sprite->setAnchorPoint(
                GB2ShapeCache::sharedGB2ShapeCache()->anchorPointForShape(pieces[i].shape));
        }
        sprite->setPosition(at[i]);
        board_->getFieldLayer()->addChild(sprite, pieces[i].z);
        pieces_[first + i] = sprite;
        bodies_[first + i] = createPieceBody(pieces[i], sprite, at[i]);
        if (collectorGroup) {
            engine::Armature* tube = engine::Armature::create(kTubeArmature);
            tube->setPosition(at[i]);
            board_->getFieldLayer()->addChild(tube, pieces[i].z);
            // Each collector tag has a tube index, so the -1 for unknown tags cannot reach this
            // cast.
            tubes_[static_cast<size_t>(tubeIndex(pieces[i].tag))] = tube;
        }
    }
}

engine::Sprite* Barathrum::getPiece(int tag) const {
    for (engine::Sprite* sprite : pieces_) {
        if (sprite && sprite->getTag() == tag) {
            return sprite;
        }
    }
    return nullptr;
}

// Relies on buildGroup storing a sprite and its body under the same index. Finds collectors and
// rims alike.
b2Body* Barathrum::getPieceBody(int tag) const {
    for (size_t i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i] && pieces_[i]->getTag() == tag) {
            return bodies_[i];
        }
    }
    return nullptr;
}

// Rims have no tube, so their tags give null, as unknown tags do.
engine::Armature* Barathrum::getTube(int collectorTag) const {
    const int index = tubeIndex(collectorTag);
    return index < 0 ? nullptr : tubes_[static_cast<size_t>(index)];
}

ToyDown* Barathrum::getSlot(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[static_cast<size_t>(slot)] : nullptr;
}

int Barathrum::getFuzzballCount() const {
    int count = 0;
    for (const ToyDown* fuzzball : slots_) {
        count += fuzzball ? 1 : 0;
    }
    return count;
}

// --- what the rules report ---

void Barathrum::playTubeBall(int collectorTag) {
    // A tag without a tube ends the call here, with no sound and no score label.
    engine::Armature* tube = getTube(collectorTag);
    if (!tube) {
        return;
    }
    FieldHud* hud = board_->getFieldHud();
    if (hud) {
        hud->playCue(SoundCue::BubbleDownToBucket);
    }
    // A tube that is still emitting keeps its animation; the label shows all the same.
    if (!tube->getAnimation()->isPlaying()) {
        tube->getAnimation()->play(kTubeMovement, -1, 0);
    }
    if (hud) {
        hud->addBigScore(collectScore(collectorTag), tube->getPosition() + engine::Vec2(0, kScoreLift));
    }
}

// Changes at most one slot per call: an empty slot is filled first, then a blue fuzzball grows,
// then a yellow one may. When all are red nothing happens.
void Barathrum::addMaoQiuBall() {
    std::vector<int> empty;
    std::vector<int> blue;
    std::vector<int> yellow;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ToyDown* fuzzball = slots_[static_cast<size_t>(slot)];
        if (!fuzzball) {
            empty.push_back(slot);
        } else if (fuzzball->getlevel() == 1) {
            blue.push_back(slot);
        } else if (fuzzball->getlevel() == 2) {
            yellow.push_back(slot);
        }
    }
    if (!empty.empty()) {
        const int slot = pickSlot(empty);
        ToyDown* fuzzball = ToyDown::create(slot, board_);
        // If creation fails the slot stays empty, and the call still ends without growing another
        // fuzzball.
        if (fuzzball) {
            addChild(fuzzball);
            slots_[static_cast<size_t>(slot)] = fuzzball;
        }
        return;
    }
    if (!blue.empty()) {
        ToyDown* fuzzball = slots_[static_cast<size_t>(pickSlot(blue))];
        // Rolls 0 to 10 pass, which is 11 of 100. The other 89 raise the fuzzball by the normal
        // step.
        if (percentRoll() < 11) {  // 11 % turn red at once
            fuzzball->changeToHong();
        } else {
            fuzzball->addLevel();
        }
        return;
    }
    if (!yellow.empty()) {
        ToyDown* fuzzball = slots_[static_cast<size_t>(pickSlot(yellow))];
        if (percentRoll() <= 10) {  // 11 % grow, the rest stay yellow
            fuzzball->addLevel();
        }
    }
}

void Barathrum::deleteMaoQiu() {
    // The most grown fuzzballs go first: red, then yellow, then blue.
    std::vector<int> candidates;
    // Stops at the highest level that has a fuzzball. With levels 2, 3, 3 and 1 in the slots, the
    // choice is between the two of level 3.
    for (int level = 3; level >= 1 && candidates.empty(); --level) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const ToyDown* fuzzball = slots_[static_cast<size_t>(slot)];
            if (fuzzball && fuzzball->getlevel() == level) {
                candidates.push_back(slot);
            }
        }
    }
    // With no fuzzball to remove, the hits already recorded are left alone.
    if (candidates.empty()) {
        return;
    }
    const int slot = pickSlot(candidates);
    // Hits recorded in this step must not score on a fuzzball that is going away.
    board_->dropPendingFuzzballHits();
    ToyDown* fuzzball = slots_[static_cast<size_t>(slot)];
    // The slot is released before the removal starts, so it no longer counts as taken and can be
    // filled again while the old fuzzball leaves.
    slots_[static_cast<size_t>(slot)] = nullptr;
    fuzzball->removeMaoQiu();
}

// The node passed in is a child of the fuzzball, so the owner is looked up as its parent. A null
// node, another kind of parent or a fuzzball already being removed scores nothing.
void Barathrum::addFuzzballScore(engine::Node* fuzzball, FieldBubble* bubble) {
    auto* owner = fuzzball ? dynamic_cast<ToyDown*>(fuzzball->getParent()) : nullptr;
    if (owner && !owner->isRemoving()) {
        owner->addScore(bubble);
    }
}
