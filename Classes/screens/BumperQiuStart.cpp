/*
 * Runs the start menu: it builds the background and buttons, handles presses, and passes the
 * choice to play on to a delegate. A press goes through welcomeBtCallback(), which sets busy_ and
 * plays the release animation, to normalCallback(), which acts on the widget's tag. Actions that
 * stay on the menu call cleanActFlag(), while the play codes leave the menu busy and end in
 * reportToDelegate(). The two check boxes also flip themselves, so their look is set again from
 * the saved settings when a release was ignored.
 */
#include "screens/BumperQiuStart.h"

#include "data/GameTags.h"
#include "data/BGMControl.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "host/MobClickCpp.h"
#include "host/OpJni.h"
#include "screens/UIUtil.h"
#include "screens/UiDelegate.h"
#include "screens/WatchAndDownloadReward.h"

namespace {
const float kPressScale = 0.8f;
const float kPressTime = 0.1f;
const float kRewardAwakenDelay = 1.0f;
}  // namespace

bool BumperQiuStart::init() {
    if (!Layer::init())
        return false;
    // Paired with finishLevel("03") in onExit(), so both calls must keep the same name.
    umeng::MobClickCpp::startLevel("03");
    OpJni::hiddenBanner();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size& visible = director->getVisibleSize();
    if (engine::Sprite* background = engine::Sprite::create(kBackground)) {
        background->setPosition(visible.width / 2, visible.height / 2);
        const engine::Size& size = background->getContentSize();
        // Width and height are scaled apart to fill the screen: a 640-wide picture on a 960-wide
        // view gets 1.5 across, whatever the height needs.
        background->setScaleX(visible.width / size.width);
        background->setScaleY(visible.height / size.height);
        addChild(background);
    }
    if (!loadLayout())
        return false;
    attachButton("btn_play", DelegateCodes::kPlay);
    attachButton("CheckBox_sound", kSoundSwitch);
    attachButton("CheckBox_music", kMusicSwitch);
    attachButton("btn_like", kLike);
    attachButton("btn_share", kShare);
    showSwitches();
    placeHostIcon();
    // The buttons stay dead until onEnter() switches them on.
    setAllWidgetTouchEable(false);
    // The level map opened next centres on the highest unlocked level.
    UserData::sharedUserData()->currentLevel = 0;
    return true;
}

bool BumperQiuStart::loadLayout() {
    widgets_ = UIUtil::loadLayout(kLayoutFile, UIUtil::centredLayoutOffset());
    if (!widgets_)
        return false;
    addChild(widgets_);
    return true;
}

void BumperQiuStart::attachButton(const char* name, int tag) {
    engine::Widget* widget = UIUtil::attachButton(
        widgets_, kLayoutFile, name, tag,
        [this](engine::Widget* sender, engine::TouchEventType type) { welcomeBtCallback(sender, type); });
    if (!widget)
        return;
    // A box flips itself on release; a release the busy menu ignored must not leave it showing
    // a switch that did not change.
    if (auto* box = dynamic_cast<engine::CheckBox*>(widget)) {
        // This reads the flag that welcomeBtCallback() sets for the same release, so it relies on
        // the touch callback running before the box's own event.
        box->addEventListenerCheckBox([this](engine::CheckBox*, engine::CheckBoxEventType) {
            if (!lastReleaseTaken_)
                showSwitches();
        });
    }
}

void BumperQiuStart::showSwitches() {
    // A selected box means "off". The saved "music" switch governs the effects, "sound" the music.
    UserData* user = UserData::sharedUserData();
    if (auto* effects = dynamic_cast<engine::CheckBox*>(widgets_->getWidgetByName("CheckBox_sound")))
        effects->setSelectedState(!user->GetIsMusicOn());
    if (auto* music = dynamic_cast<engine::CheckBox*>(widgets_->getWidgetByName("CheckBox_music")))
        music->setSelectedState(!user->GetIsSoundOn());
}

// Puts the host's icon above the like button, in fractions of the screen height measured from the
// top, while widget positions count from the bottom. For a screen 800 high and a button 80 high at
// y 100, size is 0.1 and top is 1 - 190/800 - 0.15 = 0.6125.
void BumperQiuStart::placeHostIcon() {
    engine::Widget* like = widgets_->getWidgetByName("btn_like");
    if (!like || !OpJni::hasIcon())
        return;
    const float screenHeight = engine::Director::getInstance()->getVisibleSize().height;
    // The content size ignores scaling, so it is multiplied to get the height seen on screen.
    const float height = like->getContentSize().height * like->getScaleY();
    const float y0 = like->getWorldPosition().y;
    const float size = height / screenHeight;
    const float top = 1 - (y0 + height + 10) / screenHeight - 1.5f * size;
    OpJni::showIcon(size, size, 0.75f, top);
}

// The two check boxes are not in this list, so their touch state is left as the layout sets it.
void BumperQiuStart::setAllWidgetTouchEable(bool enabled) {
    for (const char* name : {"btn_play", "btn_like", "btn_share"}) {
        if (engine::Widget* widget = widgets_->getWidgetByName(name))
            widget->setTouchEnabled(enabled);
    }
}

void BumperQiuStart::onEnter() {
    Layer::onEnter();
    // Registered on each entry, because onExit() removes all observers of this layer.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](void*) { cleanActFlag(); }, WatchAndDownloadReward::kFreeCoinsClosed);
    setAllWidgetTouchEable(true);
    // Runs a second after entry, and is scheduled again each time the menu is entered.
    scheduleOnce([this](float dt) { callStartRewardAwaken(dt); }, "callStartRewardAwaken",
                 kRewardAwakenDelay);
}

void BumperQiuStart::onExit() {
    umeng::MobClickCpp::finishLevel("03");
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

void BumperQiuStart::callStartRewardAwaken(float dt) {
    (void)dt;
    OpJni::callStartRewardAwaken();
}

// While busy, touches have no effect, but an ignored release is still recorded so that a check box
// can be put back.
void BumperQiuStart::welcomeBtCallback(engine::Widget* widget, engine::TouchEventType type) {
    if (busy_) {
        if (type == engine::TouchEventType::Ended)
            lastReleaseTaken_ = false;
        return;
    }
    switch (type) {
        case engine::TouchEventType::Began:
            widget->runAction(engine::ScaleTo::create(kPressTime, kPressScale));
            break;
        case engine::TouchEventType::Cancelled:
            widget->runAction(engine::ScaleTo::create(kPressTime, 1.0f));
            break;
        case engine::TouchEventType::Ended: {
            BGMControl::sharedSoundControl()->playEffect("btn");
            // Set before the 0.1 s animation, so a second tap in that time does not start another
            // action.
            busy_ = true;
            lastReleaseTaken_ = true;
            // Keeps the widget valid until the callback has read its tag.
            engine::RefPtr<engine::Widget> sender(widget);
            widget->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(kPressTime, 1.0f),
                 engine::CallFunc::create([this, sender] { normalCallback(sender.get(), sender.get()); })}));
            break;
        }
        case engine::TouchEventType::Moved:
            break;
    }
}

void BumperQiuStart::reportToDelegate(int code) {
    // Either branch can take the menu off the scene, and this reference keeps it alive until the
    // method returns.
    engine::RefPtr<BumperQiuStart> self(this);
    if (delegate_)
        delegate_->removeThisNode(code, this);
    else
        removeFromParentAndCleanup(true);
}

void BumperQiuStart::normalCallback(engine::Node* node, engine::Widget* widget) {
    (void)node;
    BGMControl* sound = BGMControl::sharedSoundControl();
    switch (widget->getTag()) {
        case DelegateCodes::kPlay:
        case 3001:
        case 19992:
        case DelegateCodes::kPlayVideo:
            // The menu is on its way out: it stays busy.
            reportToDelegate(widget->getTag());
            break;
        case kLike:
            OpJni::callToMarket();
            cleanActFlag();
            break;
        case kShare:
            cleanActFlag();
            OpJni::callShare();
            break;
        case kMusicSwitch:
            // This tag belongs to CheckBox_music, whose look showSwitches() takes from the "sound"
            // setting, so that setting is the one flipped; the next case is crossed in the same
            // way.
            sound->SetIsSoundOn(!sound->GetIsSoundOn());
            cleanActFlag();
            break;
        case kSoundSwitch:
            sound->SetIsMusicOn(!sound->GetIsMusicOn());
            cleanActFlag();
            break;
        case kIcon:
            OpJni::iconClick();
            cleanActFlag();
            break;
        default:
            break;
    }
}
