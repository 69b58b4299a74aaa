/*
 * Keeps two bubbles at the launcher, turns touches into an aim guide, a shot or a swap, and
 * refills the launcher after a shot. A release high enough calls fire, which starts the next
 * bubble's slide through createReadyBubble; upReadyBubble ends the slide and makes a new second
 * bubble. A release on the launcher starts a swap, which upExchangeReadyBubble carries through to
 * finishSwap. Both moves run as sprite actions while the two update methods drag the bodies along,
 * and a bubble's ready-move flag tells when its action is done. Meanwhile busy_ keeps aiming,
 * firing and swapping out.
 */
#include "board/ReadyBubbles.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "board/BoardHud.h"
#include "board/BoardRules.h"
#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "board/Radial.h"
#include "board/ScollRollLayer.h"
#include "board/Shoot.h"
#include "data/GlobalData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kMoveTag = ExhibitionMapLayer::kReadyActionTag;

// Box2D puts the newest fixture at the head of the list, so this switches just that one. A sensor
// still reports contacts but pushes nothing away.
void setFirstFixtureSensor(Shoot* bubble, bool sensor) {
    b2Body* body = bubble->GetBody();
    if (body && body->GetFixtureList()) {
        body->GetFixtureList()->SetSensor(sensor);
    }
}

b2Vec2 metres(const engine::Vec2& point) {
    return b2Vec2(point.x / grid::kPtm, point.y / grid::kPtm);
}

// The body follows its sprite while an action moves the sprite.
void bodyToSprite(Shoot* bubble) {
    if (bubble->GetBody() && bubble->getSprite()) {
        bubble->GetBody()->SetTransform(metres(bubble->getSprite()->getPosition()), 0);
    }
}

void runTagged(engine::Node* node, engine::Action* action) {
    action->setTag(kMoveTag);
    node->runAction(action);
}

}  // namespace

ReadyBubbles::ReadyBubbles(ExhibitionMapLayer* board) : board_(board) {}

ReadyBubbles::~ReadyBubbles() = default;

// The offsets are pixels from the launcher's position. With the launcher at (360, 150) and 200
// wide, the launch position is (365, 185), the next bubble (417, 113) and the shot counter (316,
// 112).
engine::Vec2 ReadyBubbles::getReadyPos(int index) const {
    engine::Sprite* launcher = board_->getLauncher();
    if (!launcher) {
        return engine::Vec2();
    }
    engine::Vec2 l = launcher->getPosition();
    float width = launcher->getContentSize().width;
    switch (index) {
        case kLaunchIndex:
            return engine::Vec2(l.x + 5, l.y + 35);
        case kNextIndex:
            return engine::Vec2(l.x + width * 0.25f + 7, l.y - 37);
        case kCounterIndex:
            return engine::Vec2(l.x - width * 0.25f + 6, l.y - 38);
        default:
            return engine::Vec2();
    }
}

// INT_MAX stands for no limit: it passes the tests for more than zero shots and never equals the 1
// that marks the last bubble.
int ReadyBubbles::shotsLeft() const {
    return board_->getHud() ? board_->getHud()->getLaveBubbleNum() : INT_MAX;
}

bool ReadyBubbles::gameWon() const {
    return board_->getHud() && board_->getHud()->isGameWin();
}

bool ReadyBubbles::goalReached() const {
    return board_->getHud() && board_->getHud()->isGoalReached();
}

// The cell (-1, -1) keeps the bubble out of the grid, and it is given the second anchor body, not
// the one that scrolls the grid. The result is null when no bubble could be created, so callers
// test it.
Shoot* ReadyBubbles::makeReadyBubble(int index) {
    Shoot* bubble = Shoot::createReadyBubble(board_);
    if (!bubble) {
        return nullptr;
    }
    bubble->initBody(board_->getWorld(), board_->getSecondAnchorBody(), RowCol(-1, -1), false, index);
    board_->addChild(bubble, ExhibitionMapLayer::kReadyZ);
    if (bubble->getSprite()) {
        bubble->getSprite()->setPosition(getReadyPos(index));
    }
    return bubble;
}

void ReadyBubbles::forgetBubbles() {
    // Only the pointers are dropped; the bubbles are children of the board and are not deleted
    // here.
    current_ = first_ = second_ = partner_ = nullptr;
}

// --- the first bubbles ---

void ReadyBubbles::initReadyBubble() {
    current_ = first_ = makeReadyBubble(kLaunchIndex);
    if (current_) {
        current_->playRound();
        recolourGuide(current_);
    }
    second_ = partner_ = makeReadyBubble(kNextIndex);
    if (second_) {
        second_->playArmature("Add");
        if (second_->getSprite()) {
            second_->getSprite()->setScale(kNextScale);
        }
    }
    if (current_) {
        if (current_->getSprite()) {
            current_->getSprite()->runAction(engine::MoveTo::create(kMoveTime, getReadyPos(kLaunchIndex)));
        }
        // Keeps a swap from starting while the bubbles appear.
        runTagged(current_, engine::DelayTime::create(kSwapLockTime));
    }
}

// --- aiming and firing ---

ReadyBubbles::Aim ReadyBubbles::aimAt(const engine::Vec2& point) const {
    // The differences run from the touch to the bubble, so a touch above gives a negative dy. From
    // (365, 185) to a touch at (465, 585), dx is -100, dy is -400 and d about 412; the ratio 0.24
    // is well under the limit. Needs current_ to be set.
    Aim aim;
    b2Body* body = current_->GetBody();
    engine::Vec2 from =
        body ? engine::Vec2(body->GetPosition().x * grid::kPtm, body->GetPosition().y * grid::kPtm)
             : getReadyPos(kLaunchIndex);
    aim.dx = from.x - point.x;
    aim.dy = from.y - point.y;
    aim.d = std::sqrt(aim.dx * aim.dx + aim.dy * aim.dy);
    return aim;
}

engine::Vec2 ReadyBubbles::layerPoint(const engine::Touch* touch) {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (!global->haveSideBar) {
        return touch->getLocation();
    }
    // Half of the width left over beside the playfield: 960 visible and 720 of playfield give 120,
    // so a touch at x = 500 becomes 380.
    float margin = engine::Director::getInstance()->getVisibleSize().width / 2 - global->playfieldWidth / 2;
    return touch->getLocation() - engine::Vec2(margin, 0);
}

void ReadyBubbles::recolourGuide(Shoot* bubble) {
    if (board_->getRadial()) {
        board_->getRadial()->changeColor(bubble);
    }
}

bool ReadyBubbles::mayAim() const {
    return canPlay() && !busy_ && current_;
}

void ReadyBubbles::aimGuide(const engine::Vec2& point) {
    Radial* guide = board_->getRadial();
    if (!guide) {
        return;
    }
    // The cue point is stored even when the aim is too flat or points down; only the drawing flag
    // goes off then.
    guide->setCuePoint(point);
    guide->setDrawing(aimAt(point).upwards());
}

bool ReadyBubbles::onTouchBegan(engine::Touch* touch) {
    if (touch->getId() != 0) {
        return false;
    }
    ScollRollLayer* scroller = board_->getScroller();
    if (scroller && !scroller->getIsStarted()) {
        // Multiplied into the current speed, on top of any factor already in it; onTouchEnded or
        // the scroller's hand-over puts kSpeed back.
        scroller->setSpeed(scroller->getSpeed() * kScrollInBoost);
    }
    if (mayAim()) {
        if (scroller && scroller->getIsScrolling() && board_->getIsMoving()) {
            return false;
        }
        aimGuide(layerPoint(touch));
    }
    return true;
}

void ReadyBubbles::onTouchMoved(engine::Touch* touch) {
    const engine::Vec2 point = layerPoint(touch);
    // Below this height nothing is updated: the guide keeps its last cue point instead of
    // following the finger down to the launcher.
    if (mayAim() && point.y >= getReadyPos(kLaunchIndex).y + kGuideHeight) {
        aimGuide(point);
    }
}

void ReadyBubbles::onTouchEnded(engine::Touch* touch) {
    ScollRollLayer* scroller = board_->getScroller();
    if (scroller) {
        scroller->setSpeed(ScollRollLayer::kSpeed);
    }
    // Switched off before the early return below, so the guide goes out even when the release
    // cannot fire.
    if (board_->getRadial()) {
        board_->getRadial()->setDrawing(false);
    }
    if (!current_ || !canPlay() || busy_ || (scroller && scroller->getIsScrolling())) {
        return;
    }
    const engine::Vec2 point = layerPoint(touch);
    Aim aim = aimAt(point);
    // With no shot left nothing fires, whatever bubble still waits at the launcher.
    if (aim.upwards() && !current_->getIsMoving() && point.y > getReadyPos(kLaunchIndex).y + kFireHeight &&
        !board_->getIsFinished() && !gameWon() && shotsLeft() > 0) {
        fire(aim);
    }
    // One release cannot do both: after a shot either current_ is null, or busy_ is set and
    // second_ is null, and the swap is refused.
    if (onLauncher(point) && maySwap()) {
        exchangeReadyBubble();
    }
}

void ReadyBubbles::fire(const Aim& aim) {
    Shoot* shot = current_;
    // From now on the body carries the sprite: the first bubble's glide to the launch position
    // must not hold it back (its landing cell is taken from where the sprite is).
    if (shot->getSprite()) {
        shot->getSprite()->stopAllActions();
    }
    shot->playArmature("Static");
    // The joint ties the body to the launcher, so it has to go before the shot can leave.
    shot->removeJoint();
    shot->playMoving();
    shot->setIsMoving(true);
    if (b2Body* body = shot->GetBody()) {
        body->SetAwake(true);
        // The angle points from the touch to the bubble, so both components are negated to fly
        // towards the touch. With dx = 0 and dy = -400 the angle is -90 degrees and the velocity
        // (0, 50).
        float angle = std::atan2(aim.dy, aim.dx);
        body->SetLinearVelocity(b2Vec2(-std::cos(angle) * kShotSpeed, -std::sin(angle) * kShotSpeed));
    }
    shot->setIsShootBubble(true);
    if (BoardHud* hud = board_->getHud()) {
        hud->reduceBubble(1);
        // The count already includes this shot, so zero here means the last bubble is on its way.
        if (hud->getLaveBubbleNum() <= 0 && board_->getRules()) {
            board_->getRules()->checkGameOver();
        }
    }
    // After this the shot is neither first_ nor second_, and isWaiting answers false for it.
    createReadyBubble();
}

// --- the swap ---

bool ReadyBubbles::onLauncher(const engine::Vec2& point) const {
    engine::Sprite* launcher = board_->getLauncher();
    if (!launcher) {
        return false;
    }
    engine::Vec2 centre = launcher->getPosition();
    // The launcher's position is taken as its centre, and the edges do not count: at (360, 150)
    // with size 200 by 100, x must lie strictly between 260 and 460 and y between 100 and 200.
    engine::Size half(launcher->getContentSize().width / 2, launcher->getContentSize().height / 2);
    return point.x > centre.x - half.width && point.x < centre.x + half.width &&
           point.y > centre.y - half.height && point.y < centre.y + half.height;
}

// Tests the launcher's bubble and the state of the game; whether a second bubble waits and no move
// is running is left to exchangeReadyBubble.
bool ReadyBubbles::maySwap() const {
    return current_ && !current_->getIsCaiQiu() && !current_->getIsHuoQiu() && !current_->getIsZhaDan() &&
           canPlay() && !board_->getIsFinished() && shotsLeft() > 0 && !goalReached() &&
           !current_->isInGrid();
}

void ReadyBubbles::settle(Shoot* bubble) {
    // Clearing the flag is the signal the update methods wait for before they fix the bubble in
    // place.
    bubble->setIsReadyMove(false);
    if (bubble->getSprite()) {
        runTagged(bubble->getSprite(), engine::DelayTime::create(kSettleTime));
    }
}

void ReadyBubbles::moveSpriteTo(Shoot* bubble, int index) {
    // Without a sprite no action could clear the flag later, so it is cleared at once and the swap
    // can finish.
    if (!bubble->getSprite()) {
        bubble->setIsReadyMove(false);
        return;
    }
    runTagged(bubble->getSprite(),
              engine::Sequence::create({engine::MoveTo::create(kMoveTime, getReadyPos(index)),
                                        engine::CallFunc::create([this, bubble] { settle(bubble); })}));
}

void ReadyBubbles::exchangeReadyBubble() {
    if (busy_ || !second_ || sliding_ || !current_ || current_->getActionByTag(kMoveTag) ||
        second_->isInGrid()) {
        return;
    }
    // The flags go up before the moves start, because moveSpriteTo drops the flag again for a
    // bubble without a sprite. Raised afterwards, it would stay up and the swap would never end.
    first_->setIsReadyMove(true);
    second_->setIsReadyMove(true);
    moveSpriteTo(first_, kNextIndex);
    moveSpriteTo(second_, kLaunchIndex);
    // Left in place, the joints would work against the bodies following their sprites.
    first_->removeJoint();
    second_->removeJoint();
    if (board_->getHud()) {
        board_->getHud()->playCue(SoundCue::SwitchBubble);
    }
    // The roles stay as they were while the sprites travel; finishSwap exchanges them on arrival.
    current_ = first_;
    partner_ = second_;
    for (Shoot* bubble : {current_, partner_}) {
        bubble->setIsReadyShow(true);
        // The two pass through each other on their way.
        setFirstFixtureSensor(bubble, true);
    }
    swapping_ = true;
    busy_ = true;
}

void ReadyBubbles::pinAt(Shoot* bubble, int index) {
    if (bubble && bubble->getSprite()) {
        bubble->getSprite()->setPosition(getReadyPos(index));
    }
}

void ReadyBubbles::upExchangeReadyBubble(float dt) {
    (void)dt;
    if (!swapping_) {
        // Before play starts and after the last shot one or both bubbles are missing.
        if (!board_->getIsFinished() && !pending_) {
            pinAt(current_, kLaunchIndex);
            pinAt(partner_, kNextIndex);
        }
        return;
    }
    if (!second_) {
        swapping_ = false;
        return;
    }
    busy_ = true;
    if (!current_ || !partner_ || current_->isInGrid() || partner_->isInGrid()) {
        // Nothing left to swap: release the launcher rather than keep it locked.
        swapping_ = false;
        busy_ = false;
        return;
    }
    // Both bubbles have to arrive before the swap ends; until then the bodies are carried along
    // with the sprites.
    if (current_->getIsReadyMove() || partner_->getIsReadyMove()) {
        for (Shoot* bubble : {first_, second_}) {
            bodyToSprite(bubble);
            if (bubble->getSprite()) {
                bubble->getSprite()->setVisible(true);
            }
        }
        return;
    }
    finishSwap();
}

void ReadyBubbles::finishSwap() {
    swapping_ = false;
    // Saved first, since the members are reassigned below. If red was at the launcher and blue
    // waiting, current_ and first_ become blue, second_ and partner_ red.
    Shoot* oldCurrent = current_;
    Shoot* newCurrent = partner_;
    const std::pair<Shoot*, int> places[] = {{oldCurrent, kNextIndex}, {newCurrent, kLaunchIndex}};
    for (const auto& [bubble, index] : places) {
        if (bubble->getSprite()) {
            bubble->getSprite()->stopAllActions();
        }
        pinAt(bubble, index);
        if (bubble->GetBody()) {
            // The body is put in place before its joint is made, so the joint ties it at the new
            // position.
            bubble->GetBody()->SetTransform(metres(getReadyPos(index)), 0);
        }
        bubble->addJoint(getReadyPos(index));
    }
    current_ = first_ = newCurrent;
    second_ = partner_ = oldCurrent;
    recolourGuide(current_);
    for (Shoot* bubble : {current_, second_}) {
        bubble->setIsCollision(false);
        // Undoes the sensor mode set for the journey; left on, that fixture would give no
        // collision response once the bubble is fired.
        setFirstFixtureSensor(bubble, false);
        bubble->setIsReadyShow(true);
    }
    busy_ = false;
    current_->playRound();
    second_->playArmature("Static");
    if (current_->getSprite()) {
        current_->getSprite()->setScale(1.0f);
    }
    if (second_->getSprite()) {
        second_->getSprite()->setScale(kNextScale);
    }
}

// --- the next bubble ---

void ReadyBubbles::createReadyBubble() {
    if (busy_) {
        return;
    }
    // After the last shot no bubble is waiting: the launcher stays empty, and the null current_
    // stops further aiming.
    if (!second_ || sliding_) {
        current_ = first_ = nullptr;
        return;
    }
    busy_ = true;
    sliding_ = true;
    current_ = first_ = second_;
    second_ = nullptr;
    Shoot* bubble = current_;
    bubble->removeJoint();
    if (engine::Armature* sprite = bubble->getSprite()) {
        runTagged(sprite,
                  engine::Sequence::create({engine::MoveTo::create(kMoveTime, getReadyPos(kLaunchIndex)),
                                            engine::CallFunc::create([bubble] { bubble->playRound(); }),
                                            engine::ScaleTo::create(kGrowTime, 1.0f),
                                            engine::CallFunc::create([this, bubble] { settle(bubble); })}));
        // Raised only with a sprite, because the sprite's action is what lowers it; otherwise
        // upReadyBubble would wait forever.
        bubble->setIsReadyMove(true);
    }
    recolourGuide(bubble);
    // Also stops upExchangeReadyBubble from pinning: partner_ still points at this same bubble,
    // and pinning it would pull it back to the next position during the slide.
    pending_ = true;
}

void ReadyBubbles::upReadyBubble(float dt) {
    (void)dt;
    if (!pending_ || !current_) {
        return;
    }
    if (current_->getIsReadyMove()) {
        bodyToSprite(current_);
        return;
    }
    sliding_ = false;
    pending_ = false;
    // Runs before the joint is made, because it may put another bubble into current_ or leave it
    // null.
    replaceVanishedKind();
    if (current_) {
        if (current_->GetBody()) {
            current_->GetBody()->SetTransform(metres(getReadyPos(kLaunchIndex)), 0);
        }
        current_->addJoint(getReadyPos(kLaunchIndex));
    }
    // With one shot left the bubble at the launcher is the last. Firing with 3 left leaves 2 and a
    // new next bubble is made; firing with 2 left leaves 1 and the next position stays empty.
    if (shotsLeft() == 1) {
        second_ = partner_ = nullptr;
    } else {
        second_ = partner_ = makeReadyBubble(kNextIndex);
        if (second_) {
            second_->playArmature("Add");
            if (second_->getSprite()) {
                second_->getSprite()->setScale(kNextScale);
            }
        }
    }
    busy_ = false;
}

// A kind that has gone from the lowest rows could not match anything near: a new bubble of a
// kind still there takes its place.
void ReadyBubbles::replaceVanishedKind() {
    std::vector<std::string> kinds = Shoot::candidateKinds(board_);
    const std::string& kind = current_->getBubbleData().key;
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
        return;
    }
    // Removed before its pointer is overwritten. partner_ still refers to the old bubble here, but
    // upReadyBubble resets it straight after this call.
    current_->removeBubble2();
    current_ = first_ = makeReadyBubble(kLaunchIndex);
    if (current_) {
        current_->playRound();
        recolourGuide(current_);
    }
}
