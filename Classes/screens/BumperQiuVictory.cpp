/*
 * Runs the dialog that ends a level, from its layout and entry actions to the one notification
 * that reports the player's choice. init() fixes won or lost once, and that flag then selects the
 * layout, action file, sounds and extra steps such as stars or the goal line. Buttons are off
 * until the callback given to the "Add" action turns them on. A completed press goes through
 * close() to the "Remove" action, whose callback posts the message and removes the dialog. The
 * steps are linked by stored callbacks, which init() sets and onExit() clears.
 */
#include "screens/BumperQiuVictory.h"

#include <string>

#include "data/BGMControl.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"
#include "host/MobClickCpp.h"
#include "host/OpJni.h"
#include "hud/LevelHud.h"
#include "screens/UIUtil.h"

namespace {
const float kPressTime = 0.03f;
const float kInterstitialDelay = 0.5f;
const float kPanelAboveMiddle = 30.0f;
// These three tables run in parallel: index 0 belongs to the first star. showScoreAndStars() and
// runStarBurst() rely on each having exactly three entries.
const char* const kStarWidgets[] = {"win_1star", "win_2star", "win_3star"};
const char* const kStarAnchors[] = {"win_1star_2", "win_2star_2", "win_3star_2"};
const char* const kStarSounds[] = {"star1", "star2", "star3"};
const int kLoop = 1;
// The failure panel's line under its message.
const char* const kGoalLine = "fail_goal";
}  // namespace

const char* BumperQiuVictory::notificationFor(int tag) {
    switch (tag) {
        case kMenu:
            return "result_menu_msg";
        case kRestart:
            return "result_replay_msg";
        case kNext:
            return "result_next_msg";
        case kContinue:
            return "result_continue_msg";
        default:
            return nullptr;
    }
}

bool BumperQiuVictory::init() {
    if (!Layer::init())
        return false;
    // Read once and kept, so a later change of the global result cannot mix the two layouts.
    won_ = GlobalData::sharedGlobalData()->getGameWin();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity)));
    holdMusic();
    BGMControl::sharedSoundControl()->playEffect("target");
    if (!loadLayout())
        return false;
    attachButton("btn_menu", kMenu);
    attachButton("btn_restart", kRestart);
    if (won_) {
        // The button named btn_continue carries kNext, so pressing it posts "result_next_msg".
        attachButton("btn_continue", kNext);
        if (engine::Widget* restart = widgets_->getWidgetByName("btn_restart"))
            restart->setEnabled(false);
        placeVictoryPanel();
    }
    // Also fills stars_, which scheduleStarBursts() reads once the entry transition is over.
    showScoreAndStars();
    if (!won_)
        showGoalProgress();
    setButtonsTouch(false);

    enterOkCallBack_ = [this] { setButtonsTouch(true); };
    // Last link of a chain that only a win starts: "star" leads to "on", which leads here, and the
    // interstitial is requested half a second later.
    ADEnterCallback_ = [this] {
        scheduleOnce([](float) { OpJni::mustbeShowInterstitial(); }, "result_interstitial",
                     kInterstitialDelay);
    };
    enterCallback_ = [this] {
        std::function<void()> adEnter = ADEnterCallback_;
        engine::ActionManagerEx::getInstance()->playActionByName(actionFile(), "on", adEnter);
    };
    resultOverCallBack_ = [this] {
        // Observers of the message or the removal below may drop the last reference to the dialog,
        // so this one keeps it alive to the end of the callback.
        engine::RefPtr<BumperQiuVictory> self(this);
        OpJni::hiddenNativeAd();
        // Music comes back before the message goes out, so observers find it already released. The
        // second call, from onExit(), then does nothing.
        releaseMusic();
        if (const char* message = notificationFor(pressedTag_))
            engine::NotificationCenter::getInstance()->postNotification(message);
        removeFromParentAndCleanup(true);
    };
    return true;
}

const char* BumperQiuVictory::actionFile() const {
    return won_ ? "Victory_UI.ExportJson" : "Fail_UI.ExportJson";
}

bool BumperQiuVictory::loadLayout() {
    // Star bursts are played only after a win, so a lost level skips loading their armature.
    if (won_)
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kStarArmatureFile);
    widgets_ = UIUtil::loadLayout(won_ ? kWinLayout : kFailLayout, UIUtil::centredLayoutOffset());
    if (!widgets_)
        return false;
    addChild(widgets_);
    return true;
}

void BumperQiuVictory::attachButton(const char* name, int tag) {
    UIUtil::attachButton(
        widgets_, won_ ? kWinLayout : kFailLayout, name, tag,
        [this](engine::Widget* sender, engine::TouchEventType type) { resultCallback(sender, type); });
}

void BumperQiuVictory::setButtonsTouch(bool enabled) {
    // Widgets are looked up by name and absent ones skipped, so one list serves both layouts.
    for (const char* name : {"btn_menu", "btn_restart", "btn_continue"}) {
        if (engine::Widget* button = widgets_->getWidgetByName(name))
            button->setTouchEnabled(enabled);
    }
}

void BumperQiuVictory::placeVictoryPanel() {
    engine::Widget* panel = widgets_->getWidgetByName("win_panel");
    if (!panel || OpJni::isNativeAdsAvailable())
        return;
    // Without a native advertisement under it the panel is centred 30 points above the middle.
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // The panel's height on the screen, the layout being centred on the visible area.
    const float panelY = panel->getWorldPosition().y;
    // The offset is how far the panel sits above its target. With a visible height of 960 and the
    // panel at 600 it is 600 - 480 - 30 = 90, and moving the whole group down by 90 puts the panel
    // at 510.
    layoutOffset_ = panelY - visibleHeight / 2 - kPanelAboveMiddle;
    widgets_->setPositionY(widgets_->getPositionY() - layoutOffset_);
}

void BumperQiuVictory::showScoreAndStars() {
    int score = 0;
    GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(&score, &stars_);
    if (auto* label = dynamic_cast<engine::AtlasLabel*>(widgets_->getWidgetByName("AtlasLabel_score")))
        label->setStringValue(std::to_string(score));
    if (!won_)
        return;
    for (int k = 0; k < 3; ++k) {
        // With two stars, k = 0 and 1 are shown and k = 2 is hidden.
        if (engine::Widget* star = widgets_->getWidgetByName(kStarWidgets[k]))
            star->setVisible(stars_ > k);
    }
}

// A lost level says how close its goal came, as the HUD's goal panel counted it; without a
// level's HUD under the dialog the line stays empty.
void BumperQiuVictory::showGoalProgress() {
    auto* line = dynamic_cast<engine::Label*>(widgets_->getWidgetByName(kGoalLine));
    LevelHud* hud = LevelHud::inGameLayer(LevelHud::runningGameLayer());
    if (!line)
        return;
    const LevelHud::GoalProgress progress = hud ? hud->goalProgress() : LevelHud::GoalProgress();
    // For example, 12 reached of 20 reads "Goal: 12 / 20"; a goal of zero or less clears the line.
    line->setText(progress.goal > 0
                      ? "Goal: " + std::to_string(progress.reached) + " / " + std::to_string(progress.goal)
                      : "");
}

void BumperQiuVictory::onEnter() {
    Layer::onEnter();
    // Reported on entering rather than in init(), so a dialog created but never shown is not
    // counted.
    const std::string level = std::to_string(UserData::sharedUserData()->currentLevel);
    if (won_)
        umeng::MobClickCpp::finishLevel(level);
    else
        umeng::MobClickCpp::failLevel(level);
    OpJni::onEvent(won_ ? "win_level" : "fail_level", "level_id", UserData::sharedUserData()->currentLevel);
}

void BumperQiuVictory::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    engine::ActionManagerEx* actions = engine::ActionManagerEx::getInstance();
    std::function<void()> enterOk = enterOkCallBack_;
    if (!won_) {
        actions->playActionByName(actionFile(), "Add", enterOk);
        BGMControl::sharedSoundControl()->playEffect("lose");
        return;
    }
    std::function<void()> enter = enterCallback_;
    actions->playActionByName(actionFile(), "Add", enterOk);
    actions->playActionByName(actionFile(), "star", enter);
    BGMControl::sharedSoundControl()->playEffect("win");
    scheduleStarBursts();
}

void BumperQiuVictory::scheduleStarBursts() {
    // Capped at the three table entries; with no stars the loop does not run. Bursts start at 0.2,
    // 0.7 and 1.2 seconds, each under its own key so that they don't share a schedule.
    const int bursts = stars_ < 3 ? stars_ : 3;
    for (int k = 1; k <= bursts; ++k)
        scheduleOnce([this, k](float) { runStarBurst(k); }, "star_burst_" + std::to_string(k),
                     k * 0.5f - 0.3f);
}

void BumperQiuVictory::runStarBurst(int star) {
    // Stars count from 1 here, the tables from 0.
    BGMControl::sharedSoundControl()->playEffect(kStarSounds[star - 1]);
    engine::Widget* anchor = widgets_->getWidgetByName(kStarAnchors[star - 1]);
    engine::Node* burst = engine::Node::create();
    // The burst is a child of this layer, not of the widget group, so the anchor's world position
    // is converted to the layer's own coordinates.
    if (anchor)
        burst->setPosition(convertToNodeSpace(anchor->getWorldPosition()));
    engine::Armature* light = engine::Armature::create(kStarArmature);
    if (light) {
        light->getAnimation()->play("vfx_win_star_Light", -1, kLoop);
        burst->addChild(light);
    }
    addChild(burst, kBurstZOrder);
    ++burstsShown_;
}

void BumperQiuVictory::onExit() {
    // Whatever way the dialog goes, the music it paused comes back.
    releaseMusic();
    // These callbacks capture this without owning it. Clearing them is possible even while
    // resultOverCallBack_ is removing the dialog, because close() handed the action a copy and
    // that copy is the one running.
    resultOverCallBack_ = nullptr;
    enterOkCallBack_ = nullptr;
    enterCallback_ = nullptr;
    ADEnterCallback_ = nullptr;
    Layer::onExit();
}

void BumperQiuVictory::holdMusic() {
    // Pausing leaves the saved switch alone: closing the game now cannot lose the player's choice.
    holdingMusic_ = true;
    BGMControl::sharedSoundControl()->holdBackgroundMusic();
}

void BumperQiuVictory::releaseMusic() {
    // The flag pairs each release with one hold, however many exit paths call this.
    if (!holdingMusic_)
        return;
    holdingMusic_ = false;
    BGMControl::sharedSoundControl()->releaseBackgroundMusic();
}

void BumperQiuVictory::resultCallback(engine::Widget* widget, engine::TouchEventType type) {
    // Once a choice is made, further touches during the "Remove" action are ignored; otherwise
    // they could replace pressedTag_ and start the action again.
    if (closing_)
        return;
    if (!UIUtil::followPress(widget, type, kPressTime))
        return;
    close(widget->getTag());
}

void BumperQiuVictory::close(int tag) {
    BGMControl::sharedSoundControl()->playEffect("btn");
    closing_ = true;
    // Kept until the action's callback runs, which is when the tag is turned into a message.
    pressedTag_ = tag;
    std::function<void()> over = resultOverCallBack_;
    engine::ActionManagerEx::getInstance()->playActionByName(actionFile(), "Remove", over);
}
