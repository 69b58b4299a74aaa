#include "app/desktop/bot/BotPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/bot/BotEyes.h"
#include "board/ExhibitionMapLayer.h"
#include "board/ReadyBubbles.h"
#include "board/ScollRollLayer.h"
#include "core/LevelRunReport.h"
#include "data/GameTags.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TouchGroup.h"
#include "hud/PlayerAbilityLayer.h"
#include "screens/BumperQiuGuidence.h"
#include "screens/BumperQiuPraise.h"
#include "screens/BumperQiuRebirth.h"
#include "screens/BumperQiuVictory.h"

namespace {

constexpr int kAfterTheGame = 1;
constexpr int kFinger = 0;
constexpr int kStillFrames = 12;     // the board must rest this long before the bot aims
constexpr int kDialogTapEvery = 30;  // frames between taps on a dialog that is still arriving
constexpr int kRetryAfter = 20;      // frames to wait after a touch that did not fire
constexpr float kAimReach = 260;     // how far from the launch the finger goes down
constexpr float kAimHeight = 90;     // at least this high above the launch (the game wants 50)
constexpr double kPi = 3.14159265358979323846;

std::unique_ptr<BotPlayer>& slot() {
    static std::unique_ptr<BotPlayer> player;
    return player;
}

engine::TouchDispatcher* touches() {
    return engine::Director::getInstance()->getTouchDispatcher();
}

}  // namespace

BotPlayer::BotPlayer(const BotSkill& skill, unsigned seed) : planner_(skill, seed) {}

BotPlayer* BotPlayer::start(const BotSkill& skill, unsigned seed,
                            std::function<void(const LevelRunResult&)> done) {
    slot().reset(new BotPlayer(skill, seed));
    BotPlayer* self = slot().get();
    self->onDone_ = std::move(done);
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(self, kAfterTheGame, false,
                                                                    [self](float) { self->step(); });
    return self;
}

BotPlayer* BotPlayer::current() {
    return slot().get();
}

bool BotPlayer::findLevel() {
    hud_ = LevelRunReport::runningHud();
    board_ = hud_ ? hud_->getBoard() : nullptr;
    return board_ != nullptr;
}

void BotPlayer::press(const engine::Vec2& at) {
    finger_ = at;
    touches()->touchBegan(kFinger, at);
}

void BotPlayer::move(const engine::Vec2& at) {
    finger_ = at;
    touches()->touchMoved(kFinger, at);
}

void BotPlayer::release(const engine::Vec2& at) {
    touches()->touchEnded(kFinger, at);
}

bool BotPlayer::boardIsStill() const {
    const ReadyBubbles* ready = board_->getReadyBubbles();
    const ScollRollLayer* scroller = board_->getScroller();
    return ready && scroller && ready->canPlay() && !ready->isBusy() && ready->getCurrentBubble() &&
           !scroller->getIsScrolling() && !board_->getIsMoving() && !board_->getIsFinished() &&
           !hud_->isGoalReached() && hud_->getLaveBubbleNum() > 0;
}

engine::Vec2 BotPlayer::aimPoint(float angleDegrees) const {
    const double radians = angleDegrees * kPi / 180;
    const float sine = static_cast<float>(std::sin(radians));
    const float reach = std::max(kAimReach, kAimHeight / std::max(sine, 0.05f));
    const engine::Vec2 launch = board_->getReadyPos(ReadyBubbles::kLaunchIndex);
    const engine::Vec2 layerPoint(launch.x + static_cast<float>(std::cos(radians)) * reach,
                                  launch.y + sine * reach);
    // The board is drawn beside the side bars: the finger touches the screen where it shows.
    return board_->convertToWorldSpace(layerPoint);
}

engine::Vec2 BotPlayer::launcherPoint() const {
    const engine::Sprite* launcher = board_->getLauncher();
    return board_->convertToWorldSpace(launcher ? launcher->getPosition() : engine::Vec2());
}

void BotPlayer::noteShots() {
    const int left = hud_->getLaveBubbleNum();
    if (lastShotsLeft_ >= 0 && left < lastShotsLeft_) {
        // A new shot: it may take a swap and a prop of its own.
        swappedForThisShot_ = false;
        propForThisShot_ = false;
    }
    lastShotsLeft_ = left;
}

void BotPlayer::step() {
    if (done_) {
        return;
    }
    ++frames_;
    // Looked up every frame: leaving the result dialog replaces the level's scene.
    if (!findLevel()) {
        if (ended_) {
            finish();
        }
        return;
    }
    // The result of the last frame the level ran: leaving the level through its result dialog
    // reports how it ended, as a replay of the run does. The bot finishes only after an end
    // dialog showed, so the board is hashed from then on (resultSoFar hashes a capped run).
    result_ = ended_ || LevelRunReport::mayBeLeft(*hud_) ? LevelRunReport::of(*hud_)
                                                          : LevelRunReport::summaryOf(*hud_);
    noteShots();
    if (ended_ || hud_->hasEndDialog()) {
        handleEnd();
        return;
    }
    switch (phase_) {
        case Phase::Aiming:
            move(finger_);
            phase_ = Phase::Releasing;
            return;
        case Phase::Releasing:
            release(finger_);
            phase_ = Phase::Watching;
            stillFrames_ = 0;
            waitFrames_ = kRetryAfter;
            return;
        case Phase::Swapping:
            release(finger_);
            phase_ = Phase::Watching;
            stillFrames_ = 0;
            return;
        default:
            watch();
            return;
    }
}

void BotPlayer::watch() {
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    stillFrames_ = boardIsStill() ? stillFrames_ + 1 : 0;
    if (stillFrames_ < kStillFrames) {
        return;
    }
    // A tutorial page is turned by its button; on the page that points at the board the button
    // is gone and the shot goes through.
    if (engine::Node* tutorial = hud_->getChildByTag(PlayerAbilityLayer::kTutorialTag)) {
        if (tapWidget(tutorial, "guid_skip_pic")) {
            waitFrames_ = kDialogTapEvery;
            return;
        }
    }
    const BotView view = BotEyes::look(*board_, *hud_);
    if (view.currentKind.empty()) {
        return;
    }
    const BotPlanner::Shot shot = planner_.choose(view, !swappedForThisShot_);
    if (shot.propSlot > 0 && !propForThisShot_) {
        // Tap the slot's picture; the aim is chosen again with the prop on the bubble.
        propForThisShot_ = true;
        const char* names[] = {"", "main_skill1_pic", "main_skill2_pic", "main_skill3_pic"};
        if (engine::Widget* slot = hud_->getWidget(names[shot.propSlot])) {
            const engine::Size& size = slot->getContentSize();
            press(slot->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
            phase_ = Phase::Swapping;
            return;
        }
    }
    if (shot.swapFirst) {
        // Tap the launcher; the aim is chosen again once the swap is over.
        swappedForThisShot_ = true;
        press(launcherPoint());
        phase_ = Phase::Swapping;
        return;
    }
    press(aimPoint(shot.angleDegrees));
    phase_ = Phase::Aiming;
}

bool BotPlayer::tapWidget(engine::Node* dialog, const char* name) {
    engine::TouchGroup* group = nullptr;
    if (auto* result = dynamic_cast<BumperQiuVictory*>(dialog)) {
        group = result->getWidgetGroup();
    } else if (auto* revive = dynamic_cast<BumperQiuRebirth*>(dialog)) {
        group = revive->getWidgetGroup();
    } else if (auto* rate = dynamic_cast<BumperQiuPraise*>(dialog)) {
        group = rate->getWidgetGroup();
    } else if (auto* tutorial = dynamic_cast<BumperQiuGuidence*>(dialog)) {
        group = tutorial->getWidgetGroup();
    }
    engine::Widget* widget = group ? group->getWidgetByName(name) : nullptr;
    if (!widget || !widget->isVisibleOnStage() || !widget->isTouchEnabled()) {
        return false;
    }
    const engine::Size& size = widget->getContentSize();
    touches()->tap(kFinger, widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    return true;
}

void BotPlayer::handleEnd() {
    if (phase_ == Phase::Aiming || phase_ == Phase::Releasing || phase_ == Phase::Swapping) {
        release(finger_);  // the finger leaves the board before it taps a dialog
        phase_ = Phase::Watching;
    }
    ended_ = true;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    engine::Node* result = hud_->getChildByTag(GameTags::kResultDialog);
    if (!result && running) {
        result = running->getChildByTag(GameTags::kResultDialog);
    }
    if (phase_ == Phase::LeavingDialog) {
        // Left once the dialog has gone with the level, or after a while if it stays.
        if (!result || ++waitFrames_ > 10 * kDialogTapEvery) {
            finish();
        }
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    waitFrames_ = kDialogTapEvery;
    if (engine::Node* offer = hud_->getChildByTag(GameTags::kReviveOrRateDialog)) {
        // No revive and no rating: the close button gives the level up.
        if (!tapWidget(offer, "btn_close")) {
            // Not a dialog the bot knows (a test's stand-in): the level is over here.
            finish();
        }
        return;
    }
    if (!result) {
        return;
    }
    auto* dialog = dynamic_cast<BumperQiuVictory*>(result);
    if (!dialog) {
        finish();
        return;
    }
    if (dialog->isClosing()) {
        phase_ = Phase::LeavingDialog;
        waitFrames_ = 0;
        return;
    }
    tapWidget(dialog, "btn_menu");
}

LevelRunResult BotPlayer::resultSoFar() {
    if (!done_ && findLevel()) {
        result_ = LevelRunReport::of(*hud_);
    }
    return result_;
}

void BotPlayer::finish() {
    if (done_) {
        return;
    }
    done_ = true;
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    if (onDone_) {
        onDone_(result_);
    }
}
