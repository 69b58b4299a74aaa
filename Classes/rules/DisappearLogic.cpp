/*
 * Turns the contacts recorded by the physics listener into changes of the bubble grid, and runs
 * the end of the level. A contact step takes one snapshot of the recorded pairs, then runs one
 * rule per list in a fixed order; several rules end with a fall search that releases whatever is
 * no longer held. The combo count, the snapshot and the collected bubbles are shared between the
 * methods. The completion first takes off flying shots, then clears the top row, throws the
 * remaining shots on a timer and calls the HUD's gameOver once the board is at rest.
 */
#include "rules/DisappearLogic.h"

#include <cstdlib>

#include <box2d/box2d.h>

#include "board/BoardHud.h"
#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "board/ReadyBubbles.h"
#include "board/ScollRollLayer.h"
#include "board/Shoot.h"
#include "bottom/BottomField.h"
#include "data/GlobalData.h"
#include "data/RandomUnit.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/core/Log.h"
#include "rules/GridSearch.h"

namespace {

constexpr float kThrowSideImpulse = 30.0f;
constexpr float kThrowUpImpulse = 80.0f;

// A null bubble gives kFunctionNone, so the rules can ask about an empty neighbour cell without
// testing it first.
BubbleFunction functionType(const Shoot* bubble) {
    return bubble ? bubble->getBubbleData().funcType : kFunctionNone;
}

bool hasTag(const engine::RefPtr<engine::Node>& node, int tag) {
    return node && node->getTag() == tag;
}

std::vector<RowCol> around(RowCol cell) {
    std::vector<RowCol> cells;
    GetAround(cell.row, cell.col, cells);
    return cells;
}

// The body's user data holds its node as an integer. The result is null for a body that is not a
// bubble, so every walk over the world's bodies has to test it.
Shoot* bubbleOfBody(b2Body* body) {
    return TouchListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer));
}

}  // namespace

DisappearLogic* DisappearLogic::create(ExhibitionMapLayer* board) {
    DisappearLogic* rules = new DisappearLogic();
    return engine::autoreleased(rules, rules->Init(board));
}

// Fails without a board, because the world, the listener and the HUD are all reached through it.
// The listener may be null; the contact step then does nothing.
bool DisappearLogic::Init(ExhibitionMapLayer* board) {
    if (!Node::init() || !board) {
        return false;
    }
    board_ = board;
    world_ = board->getWorld();
    listener_ = board->getListener();
    combo_ = 0;
    return true;
}

BoardHud* DisappearLogic::hud() const {
    return board_->getHud();
}

// --- the contact step ---

void DisappearLogic::contactStep(float dt) {
    (void)dt;
    if (!listener_) {
        return;
    }
    const bool finished = board_->getIsFinished();
    if (finished) {
        dropUnresolvedLists();
    }
    TouchListener& l = *listener_;
    // Taken after the unresolved lists are dropped, so a finished board captures only what the
    // bottom field still needs. The bucket and wall lists are left out because only their being
    // non-empty matters.
    snapshot_.capture(world_, {&l.kongqiList, &l.baoshiList, &l.shanDianList, &l.heiDongList, &l.contactList,
                               &l.huoQiuList, &l.zhaDanList, &l.caiQiuList, &l.gatherList, &l.maoQiuList});
    if (!finished) {
        // The special bubbles go before the general list, so a shot used up by a gem or a
        // lightning bubble is no longer in play when disposeContactBall meets it and is not fixed
        // into the grid as well.
        disposeKongqiBall();
        disposeGemBall();
        disposeShanDianBall();
        // A swallowed shot leaves its other contacts for the next frame.
        if (!disposeHeiDongBall()) {
            disposeContactBall();
        }
        disposeHuoQiuBall();
        disposeZhaDanBall();
        disposeCaiQiuBall();
    }
    // These run on a finished board too: bubbles keep dropping into the bottom field while the
    // completion releases the board and throws the last shots.
    disposeGatherBall();
    disposeMaoQiuBall();
    disposeMusic();
    l.spareList.clear();
    snapshot_.clear();
}

// Once the board is finished no shot is resolved any more. Its lists are emptied unread: kept,
// they would grow for the rest of the level and name bodies long destroyed.
void DisappearLogic::dropUnresolvedLists() {
    for (ContactList* list :
         {&listener_->contactList, &listener_->kongqiList, &listener_->baoshiList, &listener_->shanDianList,
          &listener_->heiDongList, &listener_->huoQiuList, &listener_->zhaDanList, &listener_->caiQiuList}) {
        list->clear();
    }
}

// The pointers lead into the snapshot's own entries, so they hold only until the snapshot is
// cleared or captured again. Entries that were not captured are skipped silently.
std::vector<const ContactSnapshot::Parts*> DisappearLogic::partsOf(const ContactList& list) const {
    std::vector<const Parts*> result;
    for (const TouchListener::Contact& contact : list) {
        if (const Parts* parts = snapshot_.find(contact)) {
            result.push_back(parts);
        }
    }
    return result;
}

// The result is also kept in lastLookedUp_, which is reset first so that a null fixture does not
// leave the previous bubble there.
Shoot* DisappearLogic::getBubbleByFixture(b2Fixture* fixture) {
    lastLookedUp_ = nullptr;
    if (fixture) {
        lastLookedUp_ = bubbleOfBody(fixture->GetBody());
    }
    return lastLookedUp_;
}

// The guard against handling one bubble twice in a step: a bubble that waits for removal, is being
// removed or is gone already counts as out of play, and so does null.
bool DisappearLogic::isInPlay(const Shoot* bubble) {
    return bubble && !bubble->getIsWaitRemove() && !bubble->getIsRemoving() && !bubble->getIsRemove();
}

// Tells the two apart by row: a shot in flight has row -1, a bubble of the grid has not. The
// contact may name them in either order. Two shots, or two grid bubbles, give false and leave the
// outputs untouched.
bool DisappearLogic::shotAndTarget(const Parts& parts, Shoot** shot, Shoot** target) {
    Shoot* a = parts.bubbleA.get();
    Shoot* b = parts.bubbleB.get();
    if (!a || !b) {
        return false;
    }
    if (a->getRowIndex() == -1 && b->getRowIndex() != -1) {
        *shot = a;
        *target = b;
        return true;
    }
    if (b->getRowIndex() == -1 && a->getRowIndex() != -1) {
        *shot = b;
        *target = a;
        return true;
    }
    return false;
}

// Looser than shotAndTarget: when neither bubble has a cell, A is taken as the prop and B as the
// target. A rule that needs a target in the grid must therefore check that itself, as the fireball
// rule does.
bool DisappearLogic::propAndTarget(const Parts& parts, Shoot** prop, Shoot** target) {
    Shoot* a = parts.bubbleA.get();
    Shoot* b = parts.bubbleB.get();
    if (!a || !b) {
        return false;
    }
    if (a->getRowCol().isNone()) {
        *prop = a;
        *target = b;
        return true;
    }
    if (b->getRowCol().isNone()) {
        *prop = b;
        *target = a;
        return true;
    }
    return false;
}

// A bomb or rainbow shot with an entry in its own list is left to its own rule: resolving it
// here as well would burst it twice.
bool DisappearLogic::hasOwnEntry(const Shoot* shot) const {
    // Reads the bomb and rainbow lists while they are still full, which is why disposeContactBall
    // has to run before the rules that empty them.
    for (const ContactList* list : {&listener_->zhaDanList, &listener_->caiQiuList}) {
        for (const Parts* parts : partsOf(*list)) {
            if (parts->bubbleA.get() == shot || parts->bubbleB.get() == shot) {
                return true;
            }
        }
    }
    return false;
}

// The search result is complete before anything is released. Call it after cells have been
// emptied; with nothing unheld it does nothing.
void DisappearLogic::fallPair() {
    FallBall(checkFallBubble());
}

// --- the general list ---

void DisappearLogic::disposeContactBall() {
    // At most one shot is resolved per step: the first entry that passes the tests ends the loop,
    // and the rest of the list is dropped, since one landing usually touches several bubbles.
    for (const Parts* parts : partsOf(listener_->contactList)) {
        Shoot* a = parts->bubbleA.get();
        Shoot* b = parts->bubbleB.get();
        Shoot* shot = nullptr;
        bool ceiling = false;
        if (a && b) {
            if (!a->getIsRemove() && !b->getIsRemove()) {
                Shoot* other = nullptr;
                shotAndTarget(*parts, &shot, &other);
            }
        } else {
            // With only one bubble in the pair, the other node must be the ceiling and the bubble
            // must still be in flight. Otherwise no shot is set and the entry is skipped below.
            if (hasTag(parts->nodeA, TouchListener::kCeilingTag) && b && b->getRowIndex() == -1 &&
                !b->getIsRemove()) {
                shot = b;
            }
            if (hasTag(parts->nodeB, TouchListener::kCeilingTag) && a && a->getRowIndex() == -1 &&
                !a->getIsRemove()) {
                shot = a;
            }
            ceiling = true;
        }
        // A shot an earlier rule of this step has handled is not resolved again; a fireball is
        // never fixed.
        if (!shot || !isInPlay(shot) || shot->getIsHuoQiu() || hasOwnEntry(shot)) {
            continue;
        }
        if (ceiling && (shot->getIsCaiQiu() || shot->getIsZhaDan())) {
            burstAtCeiling(shot);
        } else {
            attachShot(shot);
        }
        break;
    }
    listener_->contactList.clear();
}

// The landing cell the listener stored when it is free; else the free cell nearest to the
// shot (an earlier rule of the same step may have filled the stored one); (-1, -1) when the
// grid has no free cell.
RowCol DisappearLogic::landingCellFor(const Shoot* shot) const {
    const RowCol stored = board_->getLandingCell().toRowCol();
    if (IsValidPos(stored.row, stored.col) && !board_->getBubble(stored.row, stored.col)) {
        return stored;
    }
    // The sprite's position is preferred, and the node's own position serves only when there is no
    // sprite.
    const engine::Vec2 at = shot->getSprite() ? shot->getSprite()->getPosition() : shot->getPosition();
    const RowCol nearest = board_->GetRowColByPos(static_cast<int>(at.x), static_cast<int>(at.y)).toRowCol();
    if (IsValidPos(nearest.row, nearest.col) && !board_->getBubble(nearest.row, nearest.col)) {
        return nearest;
    }
    return RowCol(-1, -1);
}

void DisappearLogic::reportLowerPiece(RowCol cell) {
    if (board_->getDownPiece(cell.row, cell.col) && hud()) {
        hud()->popStarNumber();
    }
}

void DisappearLogic::attachShot(Shoot* shot) {
    // The data and the landing cell are read before removeBubble2 takes the shot away; a new
    // bubble built from that data then stands in the cell.
    const BUBBLE_DATA data = shot->getBubbleData();
    const RowCol cell = landingCellFor(shot);
    shot->removeBubble2();
    if (cell.isNone()) {
        engine::log("DisappearLogic: no free cell for a landed shot; it is dropped");
        return;
    }
    reportLowerPiece(cell);
    Shoot* bubble = fixationNewBubble(data, cell);
    if (bubble) {
        // The neighbours' clouds go first, while the new bubble is known to stand in its cell,
        // because the clear that follows may take it off.
        checkRoundYunDuo(bubble);
        execClearBubble(bubble);
        checkGroundGem(bubble);
    }
    // One search at the end covers everything the steps above have emptied: the group, a lightning
    // row or a gem's surroundings.
    fallPair();
}

// A bomb or rainbow that reaches the ceiling bursts where it would have landed, outside the
// grid, clearing nothing.
void DisappearLogic::burstAtCeiling(Shoot* shot) {
    const BUBBLE_DATA data = shot->getBubbleData();
    const bool rainbow = shot->getIsCaiQiu();
    const RowCol cell = landingCellFor(shot);
    shot->removeBubble2();
    if (cell.isNone()) {
        return;
    }
    reportLowerPiece(cell);
    // The burst is a new bubble put straight into the container and never into the grid, so the
    // fall search below does not see it.
    Shoot* burst = Shoot::create(data, board_);
    if (!burst) {
        return;
    }
    burst->initBody(world_, board_->getAnchorBody(), cell, true, 2);
    board_->getBubbleContainer()->addChild(burst, kBubbleZ);
    if (burst->getSprite()) {
        const engine::Vec2 at = board_->getPosByRowAndCol(cell.row, cell.col);
        // Grid positions do not include scrolling, so the offset is subtracted: a cell at height
        // 900 with the board scrolled by 200 is drawn at 700.
        burst->getSprite()->setPosition(at.x, at.y - board_->getScrollOffset());
    }
    fallPair();
    if (rainbow) {
        burst->removeCaiQiu();
    } else {
        burst->removeZhaDan();
    }
}

// Puts a bubble into a free cell and returns it, or null when the cell is invalid or occupied or
// the board could not create one. No fall search runs here, so callers run one afterwards.
Shoot* DisappearLogic::fixationNewBubble(BUBBLE_DATA data, RowCol cell) {
    if (!IsValidPos(cell.row, cell.col) || board_->getBubble(cell.row, cell.col)) {
        engine::log("DisappearLogic: cannot fix a bubble at row %d, column %d: not a free cell", cell.row,
                    cell.col);
        return nullptr;
    }
    Shoot* bubble = board_->fixBubble(data, cell);
    if (!bubble) {
        return nullptr;
    }
    if (bubble->getSprite()) {
        const engine::Vec2 at = board_->getPosByRowAndCol(cell.row, cell.col);
        bubble->getSprite()->setPosition(at.x, at.y - board_->getScrollOffset());
    }
    if (b2Body* body = bubble->GetBody()) {
        body->SetLinearVelocity(b2Vec2(0, kFixedRiseSpeed));
    }
    // A lightning bubble next to a newly fixed bubble goes off.
    for (const RowCol& next : around(cell)) {
        if (Shoot* neighbour = board_->getBubble(next.row, next.col)) {
            checkLightningBall(neighbour);
        }
    }
    return bubble;
}

// --- groups ---

std::vector<RowCol> DisappearLogic::findSameBubble(Shoot* bubble) {
    if (!bubble || !bubble->isInGrid()) {
        return {};
    }
    const BUBBLE_DATA data = bubble->getBubbleData();
    return GridSearch::sameKind(*board_, bubble->getRowCol(), data.key);
}

// Groups below three come back empty, and callers read that as a miss: two alike give an empty
// list, three give all three cells.
std::vector<RowCol> DisappearLogic::findClearBubble(Shoot* bubble) {
    std::vector<RowCol> group = findSameBubble(bubble);
    if (group.size() < 3) {
        group.clear();
    }
    return group;
}

// Settles a landed shot: a group raises the combo by one, a miss sets it back to 0. Three clearing
// shots in a row report 1, 2 and 3, and a miss after them reports 0. Shots spent on a lightning
// bubble, a black hole or a gem of their own colour do not come here and leave the combo as it
// was.
void DisappearLogic::execClearBubble(Shoot* bubble) {
    const std::vector<RowCol> group = findClearBubble(bubble);
    if (group.empty()) {
        showMissEffect();
        combo_ = 0;
        if (hud()) {
            hud()->playCue(SoundCue::ShotNotRemove);
        }
        if (bottomField_) {
            bottomField_->deleteMaoQiu();
        }
    } else {
        ++combo_;
        if (bottomField_) {
            bottomField_->addMaoQiuBall();
        }
    }
    // The HUD gets the new combo before any bubble of the group is removed. It is told on a miss
    // too, with 0.
    if (hud()) {
        hud()->gameComb(combo_);
    }
    clearBall(group);
}

void DisappearLogic::showMissEffect() {
    const RowCol cell = board_->getLandingCell().toRowCol();
    const engine::Vec2 at = board_->getPosByRowAndCol(cell.row, cell.col);
    playEffectOnce("lightball", "lightball", board_->getBubbleContainer(), kMissEffectZ,
                   engine::Vec2(at.x, at.y - board_->getScrollOffset()));
}

// Plays one movement and lets the armature remove itself on the next movement event. Without an
// armature or a parent nothing is shown.
void DisappearLogic::playEffectOnce(const char* armature, const char* movement, engine::Node* parent, int z,
                                    const engine::Vec2& at) {
    engine::Armature* effect = engine::Armature::create(armature);
    if (!effect || !parent) {
        return;
    }
    effect->setPosition(at);
    parent->addChild(effect, z);
    engine::ArmatureAnimation* animation = effect->getAnimation();
    animation->play(movement);
    if (!animation->hasMovement(movement)) {
        effect->removeFromParent();  // nothing will ever report its end
        return;
    }
    // Set after play(): the handler hears the movement's end, not its start.
    animation->setMovementEventCallFunc(
        [](engine::Armature* self, engine::MovementEventType, const std::string&) {
            // The handler is detached before the removal, so that no second event can remove the
            // armature again.
            self->getAnimation()->setMovementEventCallFunc(nullptr);
            self->removeFromParent();
        });
}

void DisappearLogic::clearBall(const std::vector<RowCol>& cells) {
    // Numbers the removed bubbles from 1 and skips empty cells without using a number: bubble,
    // empty, bubble gives 1 and 2. The number is set before removeBubble so that it is there when
    // the removal starts.
    int index = 1;
    for (const RowCol& cell : cells) {
        Shoot* bubble = board_->getBubble(cell.row, cell.col);
        if (!bubble) {
            continue;
        }
        bubble->setIRemoveIndex(index++);
        bubble->removeBubble();
        board_->clearBubble(cell.row, cell.col, bubble);
        board_->removeBubbleFromList(bubble);
    }
}

void DisappearLogic::releaseCell(RowCol cell, Shoot* bubble) {
    if (IsValidPos(cell.row, cell.col)) {
        board_->clearBubble(cell.row, cell.col, bubble);
    }
    board_->removeBubbleFromList(bubble);
}

// Takes a bubble out of the grid, if it has a cell, and out of the board's list, then starts its
// removal. Null is allowed, so callers can pass the content of a cell without looking. It runs no
// fall search, so a caller can remove several bubbles and search once.
void DisappearLogic::removeBubble(Shoot* bubble) {
    if (!bubble) {
        return;
    }
    if (bubble->isInGrid()) {
        releaseCell(bubble->getRowCol(), bubble);
    } else {
        board_->removeBubbleFromList(bubble);
    }
    bubble->removeBubble();
}

// Calls removeYunduo on the function bubbles around this one. No cell is released here, so those
// neighbours stay in the grid's records.
void DisappearLogic::checkRoundYunDuo(Shoot* bubble) {
    if (!bubble || !bubble->isInGrid()) {
        return;
    }
    for (const RowCol& next : around(bubble->getRowCol())) {
        Shoot* neighbour = board_->getBubble(next.row, next.col);
        if (neighbour && neighbour->getIsFunction()) {
            neighbour->removeYunduo();
        }
    }
}

void DisappearLogic::checkRoundBall(Shoot* bubble) {
    if (functionType(bubble) != kFunctionNormal || !bubble->isInGrid()) {
        return;
    }
    for (const RowCol& next : around(bubble->getRowCol())) {
        // Looked up afresh on each turn, because the fall search after an earlier stone may have
        // released this neighbour; it then reads as null and is passed over.
        Shoot* neighbour = board_->getBubble(next.row, next.col);
        if (functionType(neighbour) == kFunctionStone) {
            removeBubble(neighbour);
            fallPair();
        }
    }
    checkRoundYunDuo(bubble);
}

// --- falling ---

std::vector<RowCol> DisappearLogic::checkFallBubble() {
    return GridSearch::unheld(*board_);
}

// A lightning bubble the scroller concealed far above the view has no body: it gets one before
// it goes off, or it would not be taken off with its row.
void DisappearLogic::giveBodyIfConcealed(Shoot* bubble) {
    if (!bubble->GetBody() && bubble->getSprite()) {
        bubble->showBody();
    }
}

// Releases the listed cells. Lightning bubbles go off, air, stone, black hole, other special and
// gem bubbles are removed on the spot, and the rest drop. The list can go stale while it is worked
// through: for A, lightning, B, the lightning starts a nested search that may release B, and the
// outer loop then finds B's cell empty.
void DisappearLogic::FallBall(const std::vector<RowCol>& cells) {
    for (const RowCol& cell : cells) {
        Shoot* bubble = board_->getBubble(cell.row, cell.col);
        if (!bubble) {
            continue;  // released by an earlier step of this release
        }
        const BubbleFunction type = functionType(bubble);
        if (type == kFunctionLightning) {
            giveBodyIfConcealed(bubble);
            checkLightningBall(bubble);
            // Whatever happened to its row, the lightning bubble leaves its cell: otherwise the
            // next fall search finds it again, and again.
            if (board_->getBubble(cell.row, cell.col) == bubble) {
                removeBubble(bubble);
            }
            fallPair();
        } else if (type == kFunctionAir || type == kFunctionStone || type == kFunctionBlackHole ||
                   type == kFunctionOtherSpecial || type == kFunctionGem) {
            releaseCell(cell, bubble);
            bubble->removeBubble();
        } else {
            // The drop starts while the bubble still has its cell; the release then takes it off
            // the grid and the board's list, but the bubble itself lives on as it falls.
            bubble->fallBubble();
            releaseCell(cell, bubble);
        }
    }
}

// --- special bubbles ---

bool DisappearLogic::checkLightningBall(Shoot* bubble) {
    // True means only that the bubble is a lightning bubble, not that anything was cleared. Null
    // and other types give false.
    if (functionType(bubble) != kFunctionLightning) {
        return false;
    }
    const int row = bubble->getRowIndex();
    if (row < 0 || row >= grid::kRows) {
        return true;  // not in the grid: no row to clear
    }
    // The number of columns depends on the row, so it is asked for. The lightning bubble goes with
    // its own row, and bubbles without a body are left standing.
    for (int col = 0; col < grid::colsInRow(row); ++col) {
        Shoot* other = board_->getBubble(row, col);
        if (other && other->GetBody()) {
            removeBubble(other);
        }
    }
    return true;
}

void DisappearLogic::disposeKongqiBall() {
    for (const Parts* parts : partsOf(listener_->kongqiList)) {
        Shoot* shot = nullptr;
        Shoot* air = nullptr;
        if (shotAndTarget(*parts, &shot, &air) && functionType(air) == kFunctionAir) {
            // Only the air bubble goes. The shot is not touched, so it flies on and can still be
            // resolved by a later rule.
            removeBubble(air);
            break;
        }
    }
    listener_->kongqiList.clear();
}

void DisappearLogic::disposeShanDianBall() {
    for (const Parts* parts : partsOf(listener_->shanDianList)) {
        Shoot* shot = nullptr;
        Shoot* lightning = nullptr;
        if (shotAndTarget(*parts, &shot, &lightning) && functionType(lightning) == kFunctionLightning &&
            isInPlay(shot)) {
            checkLightningBall(lightning);
            // The shot goes along with the row. It has no cell, so removeBubble only takes it off
            // the board's list and starts its removal.
            removeBubble(shot);
            fallPair();
            break;
        }
    }
    listener_->shanDianList.clear();
}

// True when a shot was swallowed. The caller then skips the general list for this frame; next
// frame the entries whose fixtures are gone by then are left out of the snapshot.
bool DisappearLogic::disposeHeiDongBall() {
    bool swallowed = false;
    for (const Parts* parts : partsOf(listener_->heiDongList)) {
        Shoot* shot = nullptr;
        Shoot* hole = nullptr;
        if (!shotAndTarget(*parts, &shot, &hole) || functionType(hole) != kFunctionBlackHole ||
            !isInPlay(shot)) {
            continue;
        }
        shot->removeBubble2();
        // A false answer means the hole has no life left. Only then does it leave the grid, and
        // only then can bubbles lose their hold.
        if (!hole->reduceLife()) {
            removeBubble(hole);
            fallPair();
        }
        swallowed = true;
        break;
    }
    listener_->heiDongList.clear();
    return swallowed;
}

// Converts the colour text to a number comparable with a gem's gemColor: "3" gives 3. Text that
// does not start with a number gives 0.
int DisappearLogic::colourOf(const Shoot* bubble) {
    return std::atoi(bubble->getBubbleData().colorNum.c_str());
}

void DisappearLogic::disposeGemBall() {
    for (const Parts* parts : partsOf(listener_->baoshiList)) {
        Shoot* shot = nullptr;
        Shoot* gem = nullptr;
        if (!shotAndTarget(*parts, &shot, &gem) || functionType(gem) != kFunctionGem || !isInPlay(shot)) {
            continue;
        }
        const int colour = colourOf(shot);
        // A matching shot breaks the gem and everything around it, other gems included. Any other
        // shot recolours the gem, then lands like an ordinary one and may clear a group of its
        // own.
        if (colour == gem->getBubbleData().gemColor) {
            for (const RowCol& next : around(gem->getRowCol())) {
                removeBubble(board_->getBubble(next.row, next.col));
            }
            removeBubble(shot);
            removeBubble(gem);
        } else {
            gem->changeBaoshiColor(colour);
            const BUBBLE_DATA data = shot->getBubbleData();
            // The cell is found while the shot still has its position. With no free cell the shot
            // is simply removed, and the gem keeps its new colour.
            const RowCol cell = landingCellFor(shot);
            Shoot* fixed = cell.isNone() ? nullptr : fixationNewBubble(data, cell);
            shot->removeBubble2();
            if (fixed) {
                execClearBubble(fixed);
            }
        }
        fallPair();
        break;
    }
    listener_->baoshiList.clear();
}

void DisappearLogic::checkGroundGem(Shoot* bubble) {
    if (!bubble || !bubble->isInGrid()) {
        return;
    }
    // Searches in two steps: first a gem next to the new bubble, then around it the gem whose
    // gemLayout is 0, which is the one that is broken or recoloured. Only the first gem neighbour
    // is followed, and without a gemLayout 0 nothing happens.
    Shoot* gemCell = nullptr;
    for (const RowCol& next : around(bubble->getRowCol())) {
        Shoot* neighbour = board_->getBubble(next.row, next.col);
        if (functionType(neighbour) == kFunctionGem) {
            gemCell = neighbour;
            break;
        }
    }
    if (!gemCell) {
        return;
    }
    for (const RowCol& next : around(gemCell->getRowCol())) {
        Shoot* neighbour = board_->getBubble(next.row, next.col);
        if (functionType(neighbour) == kFunctionGem && neighbour->getBubbleData().gemLayout == 0) {
            disposeGemBall(neighbour, bubble);
            return;
        }
    }
}

// A bubble fixed next to a gem: of the gem's colour it breaks the gem; of another colour the
// gem only takes that colour. The bubble's own group has been dealt with by the shot already,
// so no clear runs here (a second one would report a false miss).
void DisappearLogic::disposeGemBall(Shoot* gem, Shoot* bubble) {
    if (!gem || !bubble) {
        return;
    }
    const int colour = colourOf(bubble);
    if (colour == gem->getBubbleData().gemColor) {
        for (const RowCol& next : around(gem->getRowCol())) {
            removeBubble(board_->getBubble(next.row, next.col));
        }
        removeBubble(bubble);
        removeBubble(gem);
    } else {
        gem->changeBaoshiColor(colour);
    }
    fallPair();
}

void DisappearLogic::disposeHuoQiuBall() {
    const bool any = !listener_->huoQiuList.empty();
    // Unlike the other shot rules this one goes through all entries, because a fireball burns
    // every bubble it touches. Only a gem stops it and ends the loop.
    for (const Parts* parts : partsOf(listener_->huoQiuList)) {
        Shoot* fireball = nullptr;
        Shoot* target = nullptr;
        if (!propAndTarget(*parts, &fireball, &target) || !fireball->getIsHuoQiu() || !isInPlay(fireball) ||
            !target->isInGrid()) {
            continue;
        }
        if (functionType(target) == kFunctionGem) {
            board_->removeBubbleFromList(fireball);
            fireball->removeHuoQiu();
            break;
        }
        removeBubble(target);
        fallPair();
    }
    listener_->huoQiuList.clear();
    if (any) {
        fallPair();
    }
}

void DisappearLogic::disposeZhaDanBall() {
    for (const Parts* parts : partsOf(listener_->zhaDanList)) {
        Shoot* bomb = nullptr;
        Shoot* target = nullptr;
        if (!propAndTarget(*parts, &bomb, &target) || !bomb->getIsZhaDan() || !isInPlay(bomb)) {
            continue;
        }
        // The blast is centred on the stored landing cell, not on the bubble that was touched; the
        // touched bubble only triggers it. Gems around the cell are spared.
        const RowCol landing = board_->getLandingCell().toRowCol();
        for (const RowCol& next : around(landing)) {
            Shoot* neighbour = board_->getBubble(next.row, next.col);
            if (neighbour && functionType(neighbour) != kFunctionGem) {
                removeBubble(neighbour);
            }
        }
        bomb->removeZhaDan();
        fallPair();
        break;
    }
    listener_->zhaDanList.clear();
}

// Without a scroller the answer is 0, which makes the rainbow rule search from row 0, that is, the
// whole grid.
int DisappearLogic::lowestRow() const {
    if (const ScollRollLayer* scroller = board_->getScroller()) {
        return scroller->getLowestRow();
    }
    return 0;
}

void DisappearLogic::disposeCaiQiuBall() {
    for (const Parts* parts : partsOf(listener_->caiQiuList)) {
        Shoot* rainbow = nullptr;
        Shoot* touched = nullptr;
        if (!propAndTarget(*parts, &rainbow, &touched) || !rainbow->getIsCaiQiu() || !isInPlay(rainbow)) {
            continue;
        }
        // Copied, because the touched bubble is usually among those the loop removes.
        const std::string key = touched->getBubbleData().key;
        // Row numbers grow downwards, so subtracting goes up from the lowest row. Near the top the
        // result turns negative and is raised to 0 below.
        const int highest = lowestRow() - kRainbowRows;
        for (int row = std::max(0, highest); row < grid::kRows; ++row) {
            for (int col = 0; col < grid::colsInRow(row); ++col) {
                Shoot* bubble = board_->getBubble(row, col);
                if (bubble && bubble->getBubbleData().key == key && functionType(bubble) != kFunctionGem) {
                    removeBubble(bubble);
                }
            }
        }
        rainbow->removeCaiQiu();
        fallPair();
        break;
    }
    listener_->caiQiuList.clear();
}

// --- the bottom field ---

void DisappearLogic::disposeGatherBall() {
    // A collected bubble is removed later and may report further contacts until then, so it is
    // remembered until it has left its parent. Holding a reference also keeps its address from
    // being reused by a new bubble, which the pointer comparison below relies on.
    collected_.erase(std::remove_if(collected_.begin(), collected_.end(),
                                    [](const engine::RefPtr<Shoot>& bubble) { return !bubble->getParent(); }),
                     collected_.end());
    for (const Parts* parts : partsOf(listener_->gatherList)) {
        // In this list the tube is node A and the bubble is B; its tag tells the bottom field
        // which tube was hit.
        Shoot* bubble = parts->bubbleB.get();
        if (!bubble || !parts->nodeA) {
            continue;
        }
        const bool seen =
            std::any_of(collected_.begin(), collected_.end(),
                        [bubble](const engine::RefPtr<Shoot>& other) { return other.get() == bubble; });
        if (seen) {
            continue;  // scored once already
        }
        collected_.emplace_back(bubble);
        board_->removeBubbleFromList(bubble);
        bubble->removeBubbleLater();
        if (bottomField_) {
            bottomField_->playTubeBall(parts->nodeA->getTag());
        }
    }
    listener_->gatherList.clear();
}

void DisappearLogic::disposeMaoQiuBall() {
    const std::vector<const Parts*> entries = partsOf(listener_->maoQiuList);
    // Only the first captured entry of a step scores and the others are dropped. The bubble and
    // the fuzzball may come in either order.
    if (!entries.empty() && bottomField_) {
        const Parts& first = *entries.front();
        if (first.bubbleA && hasTag(first.nodeB, TouchListener::kFuzzballTag)) {
            bottomField_->addFuzzballScore(first.nodeB.get(), first.bubbleA.get());
        } else if (first.bubbleB && hasTag(first.nodeA, TouchListener::kFuzzballTag)) {
            bottomField_->addFuzzballScore(first.nodeA.get(), first.bubbleB.get());
        }
    }
    listener_->maoQiuList.clear();
}

// One sound per kind and step, however many contacts were recorded. Without a HUD the lists are
// still emptied, so they do not grow.
void DisappearLogic::disposeMusic() {
    if (!listener_->bucketList.empty()) {
        if (hud()) {
            hud()->playCue(SoundCue::CollodeBucket);
        }
        listener_->bucketList.clear();
    }
    if (!listener_->wallList.empty()) {
        if (hud()) {
            hud()->playCue(SoundCue::BubbleHitWall);
        }
        listener_->wallList.clear();
    }
}

// --- end of the level ---

bool DisappearLogic::boardAtRest(bool waitForPops) const {
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        const Shoot* bubble = bubbleOfBody(body);
        if (bubble && (bubble->getIsMoving() || bubble->getIsRemoving())) {
            return false;
        }
    }
    if (waitForPops) {
        for (const engine::Node* child : board_->getBubbleContainer()->getChildren()) {
            if (child->getTag() == Shoot::kPoppingTag) {
                return false;
            }
        }
    }
    return true;
}

// Polls until the board has come to rest and then calls the HUD's gameOver once; the timer stops
// itself.
void DisappearLogic::checkGameOver() {
    schedule([this](float dt) { checkGameOverUpdate(dt); }, kGameOverTimer, kGameOverInterval);
}

void DisappearLogic::checkGameOverUpdate(float dt) {
    (void)dt;
    fallWatch_.update(world_, kGameOverInterval);
    if (!boardAtRest(true)) {
        return;
    }
    unschedule(kGameOverTimer);
    // Contacts recorded since the last step are resolved now, so the HUD decides on the final
    // score and goal.
    contactStep(0);
    engine::log("GameOverUpdate11 ...");
    if (hud()) {
        hud()->gameOver();
    }
}

bool DisappearLogic::takeOffShotsInFlight() {
    // Collected first and removed afterwards, because destroying a body during the walk would
    // break the world's body list.
    std::vector<Shoot*> flying;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        Shoot* bubble = bubbleOfBody(body);
        if (bubble && bubble->getIsMoving()) {
            flying.push_back(bubble);
        }
    }
    for (Shoot* bubble : flying) {
        removeBubble(bubble);
    }
    return !flying.empty();
}

// Starts the completion once; calls during the retry wait or after the start are ignored. If shots
// were still flying they are taken off and the whole check is repeated after kCompletionRetry, so
// the board is finished only when nothing is in flight.
void DisappearLogic::completiong() {
    if (completionStarted_ || completionRetryPending_) {
        return;
    }
    world_->SetGravity(b2Vec2(0, kCompletionGravity));
    if (takeOffShotsInFlight()) {
        completionRetryPending_ = true;
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kCompletionRetry), engine::CallFunc::create([this] {
                 // Cleared before the call, or the guard at the top would turn the retry away.
                 completionRetryPending_ = false;
                 completiong();
             })}));
        return;
    }
    finishBoard();
}

void DisappearLogic::finishBoard() {
    if (hud()) {
        hud()->playCue(SoundCue::Complete);
    }
    // From here on contactStep drops the shot lists, so neither falling bubbles nor thrown shots
    // can be fixed into the grid or clear anything.
    board_->setIsFinished(true);
    completionStarted_ = true;
    // Emptying the top row takes away what the rest hangs from, so the fall search below releases
    // the whole board.
    for (int col = 0; col < grid::colsInRow(0); ++col) {
        removeBubble(board_->getBubble(0, col));
    }
    playEffectOnce("vfx_shandianEnd", "vfx_shandianEnd_Add", board_, kEndEffectZ,
                   board_->getPosByRowAndCol(0, 5));
    clerReadyBubble();
    if (hud()) {
        hud()->playCue(SoundCue::FireEndBubbleSpark);
    }
    // Row 0 waits for its pops: nothing holds any more, every standing bubble is released.
    fallPair();
    scheduleOnce([this](float dt) { checkUpdate(dt); }, kCheckTimer, kThrowDelay);
}

void DisappearLogic::clerReadyBubble() {
    ReadyBubbles* ready = board_->getReadyBubbles();
    if (!ready) {
        return;
    }
    Shoot* first = ready->getFirstBubble();
    Shoot* second = ready->getSecondBubble();
    // The ready bubbles are forgotten before they are removed, so that their holder keeps no
    // pointer to a removed bubble. Either of the two may be null.
    ready->forgetBubbles();
    for (Shoot* bubble : {first, second}) {
        if (bubble) {
            bubble->removeBubble();
        }
    }
}

void DisappearLogic::checkUpdate(float dt) {
    (void)dt;
    unschedule(kCheckTimer);
    throwBubble();
}

void DisappearLogic::throwBubble() {
    // The timer is set before the glow is created, so the throws go on even if the glow cannot be
    // made.
    schedule([this](float dt) { checkThrowBubbleUpdate(dt); }, kThrowTimer, kThrowInterval);
    engine::Armature* glow = engine::Armature::create("vfx_glowEnd");
    if (!glow) {
        return;
    }
    glow->setPosition(board_->getReadyPos(ReadyBubbles::kLaunchIndex));
    // Stretched in width only, to fit the playfield: a playfield 1.5 times the design width gives
    // a scale of 1.5.
    glow->setScaleX(playfieldWidth_ / kDesignWidth);
    addChild(glow, 0, kGlowTag);
    glow->getAnimation()->play("vfx_glowEnd_run");
}

void DisappearLogic::throwOneBubble() {
    // Needs a HUD, which the caller has checked. The shot is paid before the bubble is created, so
    // the count goes down even if creation fails and the throwing comes to an end.
    hud()->reduceBubble(1);
    Shoot* bubble = Shoot::createReadyBubble(board_);
    // Drawn whatever happens next, so that one throw always takes the same draws.
    const double left = randomUnit();
    const double right = randomUnit();
    if (!bubble) {
        return;
    }
    bubble->initBody(world_, board_->getSecondAnchorBody(), RowCol(-1, -1), true, ReadyBubbles::kLaunchIndex);
    if (bubble->getSprite()) {
        bubble->getSprite()->setPosition(board_->getReadyPos(ReadyBubbles::kLaunchIndex));
    }
    board_->addChild(bubble, kBubbleZ);
    // Freed from its joint before the impulses, so that the anchor does not hold it back.
    bubble->removeJoint();
    bubble->fallBubble2();
    bubble->setIsMoving(true);
    bubble->setIsReadyShow(true);
    if (b2Body* body = bubble->GetBody()) {
        // The two side impulses partly cancel: draws of 0.2 and 0.7 give -6 and +21, a net push of
        // 15 to the right. The upward impulse is the same for every throw.
        body->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(-kThrowSideImpulse * left), 0), true);
        body->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(kThrowSideImpulse * right), 0), true);
        body->ApplyLinearImpulseToCenter(b2Vec2(0, kThrowUpImpulse), true);
    }
    hud()->playCue(SoundCue::ShotLaveBubble);
}

// Throws one bubble per tick while shots remain, then waits for the board to settle. With three
// shots left, ticks one to three throw, and the fourth removes the glow and starts the waiting.
void DisappearLogic::checkThrowBubbleUpdate(float dt) {
    (void)dt;
    if (hud() && hud()->getLaveBubbleNum() > 0) {
        throwOneBubble();
        return;
    }
    if (engine::Node* glow = getChildByTag(kGlowTag)) {
        glow->removeFromParent();
    }
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (Shoot* bubble = bubbleOfBody(body)) {
            if (bubble->getSprite()) {
                bubble->getSprite()->setVisible(true);
            }
        }
    }
    fallWatch_.update(world_, kThrowInterval);
    // Pops are not waited for here, only bubbles whose body is still moving or being removed.
    // Until then the timer keeps running and the steps above repeat harmlessly.
    if (!boardAtRest(false)) {
        return;
    }
    unschedule(kThrowTimer);
    if (hud()) {
        hud()->gameOver();
    }
}
