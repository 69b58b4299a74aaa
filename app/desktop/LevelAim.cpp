/*
 * Keeps an aiming angle and converts it, along with the places of the launcher and the prop slots,
 * into screen points of the running level. find() looks the level up from the running scene and
 * stores plain pointers, which the other methods use without looking again. Those pointers do not
 * keep the level alive, so find() has to be called again before they are used once the scene may
 * have changed. Without a level the queries answer null, false or a default point.
 */
#include "app/desktop/LevelAim.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/ExhibitionMapLayer.h"
#include "board/Radial.h"
#include "board/ReadyBubbles.h"
#include "board/ScollRollLayer.h"
#include "core/PlayerAbilityScene.h"
#include "data/GameTags.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "hud/PlayerAbilityLayer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The rest point lies this far left of the launcher picture's edge.
constexpr float kRestBesideLauncher = 40;

}  // namespace

bool LevelAim::find() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* game =
        running ? dynamic_cast<PlayerAbilityScene*>(running->getChildByTag(GameTags::kGameLayer)) : nullptr;
    hud_ = game ? game->getHud() : nullptr;
    board_ = hud_ ? hud_->getBoard() : nullptr;
    // lastBoard_ outlasts calls that find no level, so the angle survives a gap after which the
    // same board is found again. Only a different board address resets it.
    if (board_ && board_ != lastBoard_)
        angle_ = 0;
    if (board_)
        lastBoard_ = board_;
    return board_ != nullptr;
}

bool LevelAim::letsAim() const {
    if (!board_ || !board_->getReadyBubbles() || !board_->getScroller())
        return false;
    const ReadyBubbles* ready = board_->getReadyBubbles();
    return ready->canPlay() && !ready->isBusy() && ready->getCurrentBubble() &&
           !board_->getScroller()->getIsScrolling() && !board_->getIsFinished();
}

bool LevelAim::guideShows() const {
    return board_ && board_->getRadial() && board_->getRadial()->getDrawing();
}

void LevelAim::turn(float degrees) {
    setAngle(angle_ + degrees);
}

void LevelAim::setAngle(float degrees) {
    // Stops at the limit instead of wrapping: from 70, turn(10) gives 74.
    angle_ = std::clamp(degrees, -kMaxAngle, kMaxAngle);
}

engine::Vec2 LevelAim::onScreen(const engine::Vec2& boardPoint) const {
    // The board is drawn beside the side bars: the finger touches the screen where it shows.
    const engine::Vec2 world = board_ ? board_->convertToWorldSpace(boardPoint) : boardPoint;
    // Rounding comes last, after the conversion to world space, since the board's own offset could
    // bring fractions back.
    return engine::Vec2(std::round(world.x), std::round(world.y));
}

engine::Vec2 LevelAim::aimPoint() const {
    if (!board_)
        return engine::Vec2();
    // The angle is measured from the vertical, so sine gives x and cosine gives y, and positive
    // angles lean right. At 30 degrees the offset from the launch position is (150, 259.8); at 0
    // it is (0, 300).
    const double radians = angle_ * kPi / 180;
    const engine::Vec2 launch = board_->getReadyPos(ReadyBubbles::kLaunchIndex);
    return onScreen(launch + engine::Vec2(static_cast<float>(std::sin(radians) * kReach),
                                          static_cast<float>(std::cos(radians) * kReach)));
}

engine::Vec2 LevelAim::launcherPoint() const {
    const engine::Sprite* launcher = board_ ? board_->getLauncher() : nullptr;
    return onScreen(launcher ? launcher->getPosition() : engine::Vec2());
}

engine::Vec2 LevelAim::restPoint() const {
    const engine::Sprite* launcher = board_ ? board_->getLauncher() : nullptr;
    if (!launcher)
        return engine::Vec2();
    const engine::Vec2 at = launcher->getPosition();
    // The content size is unscaled, so the scale is applied by hand. A picture 200 wide at scale
    // 0.5 has a half width of 50, which puts the rest point 90 to the left of the launcher's
    // position.
    const float halfWidth = launcher->getContentSize().width * launcher->getScaleX() / 2;
    return onScreen(engine::Vec2(at.x - halfWidth - kRestBesideLauncher, at.y));
}

engine::Widget* LevelAim::propSlot(int slot) const {
    // Slots count from 1, as in the widget names: slot 2 asks for "main_skill2_pic", while 0 and 4
    // give null.
    if (!hud_ || slot < 1 || slot > kPropSlots)
        return nullptr;
    return hud_->getWidget("main_skill" + std::to_string(slot) + "_pic");
}

engine::Vec2 LevelAim::propSlotPoint(int slot) const {
    const engine::Widget* widget = propSlot(slot);
    if (!widget)
        return engine::Vec2();
    const engine::Size& size = widget->getContentSize();
    return widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

engine::Widget* LevelAim::pauseButton() const {
    return hud_ ? hud_->getWidget("main_pause_bt") : nullptr;
}
