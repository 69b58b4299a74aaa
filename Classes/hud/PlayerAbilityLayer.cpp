/*
 * Runs the HUD layer of a level: it creates the board and the interface, feeds what happens on the
 * board to LevelProgress and turns the answers into labels, flying icons, dialogs, saved results
 * and scene changes. Frames and touches come in here and go on to the board, while pops, points,
 * combos and shots arrive through calls such as sureRemoveBubble(), addScore() and reduceBubble().
 * The board has to exist before the interface, because the shot counter is placed on it. Dialogs
 * and follow-up scenes are obtained through LevelDialogs and LevelExits, and the dialogs answer
 * with notifications or LevelHud calls.
 */
#include "hud/PlayerAbilityLayer.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>

#include "board/BoardRules.h"
#include "board/ExhibitionMapLayer.h"
#include "board/ReadyBubbles.h"
#include "board/Shoot.h"
#include "bottom/BumperQiuDown.h"
#include "bottom/DownBumperQiuCSV.h"
#include "data/BGMControl.h"
#include "data/BumperQiuCSVData.h"
#include "data/CustomsJsonData.h"
#include "data/GlobalData.h"
#include "data/RandomUnit.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "host/OpJni.h"
#include "hud/ComboEffects.h"
#include "hud/LevelDialogs.h"
#include "hud/LevelExits.h"
#include "rules/DisappearLogic.h"

namespace {

constexpr const char* kResurrectionKey = "GAME_RESURRECTION";
constexpr const char* kRateLevelKey = "HAVE_RATE_LEVEL";
constexpr const char* kRateKey = "HAVE_RATE";
// gameOver() compares with "less than", so with nothing stored levels 1 to 5 go straight to the
// result dialog and level 6 is the first to show the rate dialog.
constexpr int kDefaultRateLevel = 5;
// From this level on a player who has not rated may get the rate dialog in place of the revive
// offer; openOfferDialog() makes the choice.
constexpr int kRateOrReviveLevel = 4;
constexpr int kReviveChancePercent = 90;
constexpr float kPressTime = 0.03f;
constexpr float kCollectCheckDelay = 0.1f;
constexpr float kLateResurrectionDelay = 1.0f;
constexpr int kDesignHeight = 1280;
constexpr int kMainScenePage = 1;  // the main scene opens on its level map

std::string number(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

float distance(const engine::Vec2& a, const engine::Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

engine::KeyValueStore* store() {
    return engine::KeyValueStore::getInstance();
}

}  // namespace

// Takes over the physics world, which init() hands on to the board. effectNode may be null: the
// combo animations meant for it then go onto the HUD itself.
PlayerAbilityLayer* PlayerAbilityLayer::create(int level, engine::Node* gameScene,
                                               std::unique_ptr<b2World> world, engine::Node* effectNode) {
    auto* hud = new PlayerAbilityLayer();
    return engine::autoreleased(hud, hud->init(level, gameScene, std::move(world), effectNode));
}

PlayerAbilityLayer::PlayerAbilityLayer() : combo_(std::make_unique<ComboEffects>()) {
    // A revive paid by rating belongs to the level it was offered in.
    GlobalData::sharedGlobalData()->setfreeFuhuo(false);
}

// onExit() removes the observers too, but a HUD that was created and never shown gets no onExit().
// Its handlers capture this, so they must not outlive the layer.
PlayerAbilityLayer::~PlayerAbilityLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool PlayerAbilityLayer::init(int level, engine::Node* gameScene, std::unique_ptr<b2World> world,
                              engine::Node* effectNode) {
    if (!Layer::init())
        return false;
    level_ = level;
    gameScene_ = gameScene;
    effectNode_ = effectNode;
    // The plain pointer has to be taken before the move in the next statement, which leaves the
    // unique_ptr empty. world_ does not own the world.
    world_ = world.get();
    board_ = ExhibitionMapLayer::create(level, gameScene, std::move(world));
    if (!board_) {
        engine::log("PlayerAbilityLayer: the board of level %d cannot be built", level);
        return false;
    }
    board_->setHud(this);
    addChild(board_, kBoardZ);
    // The rule engine works on the board and belongs to it; it is created here, above both.
    if (DisappearLogic* rules = DisappearLogic::create(board_)) {
        rules->setPlayfieldWidth(GlobalData::sharedGlobalData()->playfieldWidth);
        board_->addChild(rules, 0);
        // When the rule engine cannot be created the board goes without it; startCompletion()
        // tests for that case.
        board_->setRules(rules);
    }
    setTag(kTag);
    // The revive count lives in the key-value store and would carry over from the level before,
    // which would make this level start with its offer already used up. See
    // setAddBubblePannelVisible() for the reading side.
    store()->setIntegerForKey(kResurrectionKey, 0);
    buildInterface();
    refreshShow();
    return true;
}

// --- interface ---

void PlayerAbilityLayer::buildInterface() {
    interface_ = engine::TouchGroup::create();
    OpJni::hiddenBanner();
    layoutRoot_ = engine::GUIReader::getInstance()->widgetFromJsonFile(kLayoutFile);
    // Without the layout getWidget() answers null for every name, so all widget pointers stay
    // null. That is why the code that uses them tests each one first.
    if (layoutRoot_) {
        interface_->addWidget(layoutRoot_);
        // The layout is 720 wide: centre it between the side bars.
        layoutRoot_->setPosition(sideBarShift());
    } else {
        engine::log("PlayerAbilityLayer: layout %s missing; the level plays without its interface",
                    kLayoutFile);
    }
    addChild(interface_, kInterfaceZ);
    setAddBubblePannelVisible(false);
    // The order from here on matters. The lookup needs layoutRoot_ and fills the pointers that the
    // steps below use, and the top bar is moved before the star positions are computed from where
    // the slots stand.
    lookUpWidgets();
    moveTopBarIntoView();
    createStarArmatures();
    createShotCounter();
    styleLevelLabel();
    if (auto* gold = dynamic_cast<engine::AtlasLabel*>(getWidget("add5_cornnumber")))
        gold->setStringValue(number(UiConfigRead::getInstance()->mainadd5.goldnumber));
    replaceComboBoneWithLabel();
    getUiParam();
    initAcceptObserMsg();
    // Repeats the refresh now that getUiParam() has set the goal, the thresholds and the shots, so
    // the first picture shows the real numbers.
    refreshShow();
}

// Callers have to expect null. A dynamic_cast of null is null as well, so a missing widget and a
// widget of another class end up the same way.
engine::Widget* PlayerAbilityLayer::getWidget(const std::string& name) const {
    return layoutRoot_ ? layoutRoot_->findWidgetByName(name) : nullptr;
}

void PlayerAbilityLayer::lookUpWidgets() {
    progressBar_ = dynamic_cast<engine::LoadingBar*>(getWidget("main_progress_bar"));
    goalPanel_ = getWidget("main_goal");
    goalPic_ = dynamic_cast<engine::ImageView*>(getWidget("main_goal_pic"));
    goalLabel_ = dynamic_cast<engine::AtlasLabel*>(getWidget("AtlasLabel_num"));
    scoreLabel_ = dynamic_cast<engine::AtlasLabel*>(getWidget("main_score"));
    for (int i = 0; i < 3; ++i) {
        // Widget names count from 1 and the arrays from 0: i = 0 looks up "main_star1_1",
        // "main_skill1_pic" and "main_skill1_bt".
        const std::string n = number(i + 1);
        starSlots_[i] = getWidget("main_star" + n + "_1");
        // The layout's second star picture stays hidden; the animated star from
        // createStarArmatures() is shown on the slot instead.
        if (engine::Widget* lit = getWidget("main_star" + n + "_2"))
            lit->setVisible(false);
        slotPics_[i] = dynamic_cast<engine::ImageView*>(getWidget("main_skill" + n + "_pic"));
        slotCountBacks_[i] = getWidget("main_skill" + n + "num_pic");
        slotCountLabels_[i] = dynamic_cast<engine::AtlasLabel*>(getWidget("main_skill" + n + "_num"));
        buyButtons_[i] = getWidget("main_skill" + n + "_bt");
        if (slotPics_[i]) {
            // The three pictures share one callback, so the tag is what tells them apart.
            // slotOfTag() turns it back into a slot number from 1 to 3.
            slotPics_[i]->setTag(kSlotTags[i]);
            slotPics_[i]->addTouchEventListener([this](engine::Widget* widget, engine::TouchEventType type) {
                mainUseSkillCallback(widget, type);
            });
        }
        if (buyButtons_[i]) {
            buyButtons_[i]->setTag(kBuyTags[i]);
            buyButtons_[i]->addTouchEventListener(
                [this](engine::Widget* widget, engine::TouchEventType type) {
                    mainBtCallback(widget, type);
                });
        }
    }
    pauseButton_ = getWidget("main_pause_bt");
    if (pauseButton_) {
        pauseButton_->setTag(kPauseTag);
        pauseButton_->addTouchEventListener(
            [this](engine::Widget* widget, engine::TouchEventType type) { mainBtCallback(widget, type); });
    }
}

// The top bar and the stars stay against the top of the screen: on screens shorter than the
// design height they move down so that nothing of them is cut off, on taller ones up, so that
// they do not hang in the middle of the board.
void PlayerAbilityLayer::moveTopBarIntoView() {
    // A visible height of 1136 gives -144 and moves both parts down by 144; a height of 1440 gives
    // +160 and moves them up.
    float shift = engine::Director::getInstance()->getVisibleSize().height - kDesignHeight;
    if (shift == 0)
        return;
    for (const char* name : {"main_top", "main_stars"}) {
        if (engine::Widget* part = getWidget(name))
            part->setPositionY(part->getPositionY() + shift);
    }
}

void PlayerAbilityLayer::createStarArmatures() {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kStarArmatureFile);
    for (int i = 0; i < 3; ++i) {
        if (!starSlots_[i])
            continue;
        engine::Armature* star = engine::Armature::create(kStarArmature);
        if (!star) {
            engine::log("PlayerAbilityLayer: no armature %s; star %d is not animated", kStarArmature, i + 1);
            // starArmatures_[i] stays null. createStarArm() accepts that and counts the star as
            // arrived at once.
            continue;
        }
        star->setPosition(getStarPosition(starSlots_[i]));
        // Hidden until the score earns the star; createStarArm() shows it and starts its flight.
        star->setVisible(false);
        starSlots_[i]->addChild(star);
        starArmatures_[i] = star;
    }
}

// Gives the start of a star's flight in the coordinates of its slot, so that the flight can end at
// (0, 0), the slot itself. With a visible height of 1280 and a slot at world (200, 1200) the
// result is (0, -640) - (200, 1200) = (-200, -1840), far below the slot. The conversion uses the
// node three levels above the slot, or the one two levels above when there is no third, or the
// plain position when there is neither.
engine::Vec2 PlayerAbilityLayer::getStarPosition(engine::Widget* slot) const {
    float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    engine::Node* parent = slot->getParent();
    engine::Node* grandparent = parent ? parent->getParent() : nullptr;
    engine::Node* base = grandparent && grandparent->getParent() ? grandparent->getParent() : grandparent;
    engine::Vec2 world = base ? base->convertToWorldSpace(slot->getPosition()) : slot->getPosition();
    return engine::Vec2(0, -visibleHeight / 2) - world;
}

void PlayerAbilityLayer::createShotCounter() {
    const LAVEBUBBLEPARAM& param = UiConfigRead::getInstance()->lavebubbleparam;
    shotCounter_ = engine::LabelAtlas::create("0 ", param.atlaspng, param.width, param.height, '0');
    if (!shotCounter_) {
        engine::log("PlayerAbilityLayer: shot counter atlas \"%s\" missing; the shots are not shown",
                    param.atlaspng.c_str());
        return;
    }
    shotCounter_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    shotCounter_->setScale(param.scal);
    // The position comes from the board's row of ready bubbles, so the counter is made a child of
    // the board and not of the interface. A negative or missing atlas never gets here:
    // shotCounter_ is then null, and its users test for it.
    shotCounter_->setPosition(board_->getReadyPos(ReadyBubbles::kCounterIndex));
    board_->addChild(shotCounter_);
}

void PlayerAbilityLayer::styleLevelLabel() {
    auto* label = dynamic_cast<engine::Label*>(getWidget("main_level_l"));
    if (!label)
        return;
    const MAINLVPARAM& style = UiConfigRead::getInstance()->mainlvparam;
    label->setFontName(style.fonttype);
    label->setFontSize(static_cast<float>(style.fontsize));
    // The configured colour parts must lie between 0 and 255 to survive the cast to 8 bits.
    label->setColor(engine::Color3B(static_cast<uint8_t>(style.colorr), static_cast<uint8_t>(style.colorg),
                                    static_cast<uint8_t>(style.colorb)));
    label->setText("LV." + number(level_));
}

void PlayerAbilityLayer::initAcceptObserMsg() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // Registers a member function under a message name and drops the message's payload. The layer
    // itself is the observer target, which is what lets removeAllObservers(this) take them all
    // away in one call.
    auto observe = [this, centre](const char* name, void (PlayerAbilityLayer::*handler)()) {
        centre->addObserver(
            this, [this, handler](void*) { (this->*handler)(); }, name);
    };
    observe("buy_xn_nnn_msg", &PlayerAbilityLayer::redisplayMainUi);
    observe("pause_replay_msg", &PlayerAbilityLayer::replayGameMainUi);
    observe("pause_menu_msg", &PlayerAbilityLayer::gotoLevelScrollLayer);
    observe("result_menu_msg", &PlayerAbilityLayer::gotoLevelScrollLayer);
    observe("result_continue_msg", &PlayerAbilityLayer::gotoLevelScrollLayer);
    observe("result_replay_msg", &PlayerAbilityLayer::replayGameMainUi);
    observe("result_next_msg", &PlayerAbilityLayer::goToNextLevel);
}

void PlayerAbilityLayer::onExit() {
    // The result and pause messages carry plain names shared by all levels, so a HUD that has left
    // the stage must stop listening before the next level's dialogs post them. The observers are
    // added only in init(); a HUD that left and came back would no longer hear its dialogs.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::GUIReader::getInstance()->purge();
    // Empties the texture cache on leaving the level, so the following scene has to load its
    // pictures again.
    engine::TextureCache::getInstance()->removeAllTextures();
    Layer::onExit();
}

engine::Size PlayerAbilityLayer::getUpPannelSize() const {
    // The fixed size stands in when the layout or its goal panel is missing, so that callers still
    // get a usable height.
    return goalPanel_ ? goalPanel_->getSize() : engine::Size(720, 150);
}

engine::Vec2 PlayerAbilityLayer::sideBarShift() const {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (!global->haveSideBar)
        return engine::Vec2(0, 0);
    float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    // Half of what the screen has beyond the playfield: a visible width of 800 and a playfield of
    // 720 give a shift of 40. Playfield positions need this added to become HUD positions, as
    // makeScoreLabel() and flyGoalIcon() do.
    return engine::Vec2(visibleWidth / 2 - global->playfieldWidth / 2, 0);
}

// --- per frame ---

void PlayerAbilityLayer::update(float dt) {
    // The board moves first so that the refresh at the end of the frame shows this frame's score,
    // goal and shots.
    board_->update(dt);
    ReadyBubbles* ready = board_->getReadyBubbles();
    // Becomes true once, in the first frame in which the ready bubbles can be played; the flag set
    // inside keeps the opening sound and the tutorial from coming again.
    if (!progress_.isAllInited() && ready && ready->canPlay()) {
        allInited();
        progress_.setAllInited();
    }
    refreshShow();
}

void PlayerAbilityLayer::refreshShow() {
    setScoreString(progress_.getScore());
    setStarShow();
    setGoalState();
    // This runs every frame, so the texture is loaded only when the path differs from the one on
    // show.
    if (goalPic_ && !goalPicture_.empty() && shownGoalPicture_ != goalPicture_) {
        goalPic_->loadTexture(goalPicture_);
        shownGoalPicture_ = goalPicture_;
    }
    if (goalPic_ && !goalPicture_.empty())
        goalPic_->setScale(goalPictureScale_);
    refreshSlots();
    if (shotCounter_)
        shotCounter_->setString(number(progress_.getShots()));
}

void PlayerAbilityLayer::refreshSlots() {
    GlobalData* global = GlobalData::sharedGlobalData();
    for (int i = 0; i < 3; ++i) {
        const int slot = i + 1;
        // The stock in GlobalData is read afresh in every frame, so a purchase shows up without a
        // message. It also means that a count changed in slots_ must be written back with
        // storeSlotCounts() right away, or the next frame overwrites it with the old stock.
        slots_.setCount(slot, global->GetXXSkillNum(slots_.getProp(slot)));
        const int count = slots_.getCount(slot);
        if (slotCountLabels_[i]) {
            slotCountLabels_[i]->setStringValue(number(count));
            slotCountLabels_[i]->setVisible(count >= 1);
        }
        if (slotCountBacks_[i])
            slotCountBacks_[i]->setVisible(count >= 1);
        if (buyButtons_[i]) {
            // The buy button takes the place of the count: with 0 in stock the button is visible
            // and enabled, from 1 on the number and its background are.
            buyButtons_[i]->setVisible(count == 0);
            buyButtons_[i]->setEnabled(count == 0);
        }
    }
}

// --- touches and keys ---

bool PlayerAbilityLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // The board's answer is passed back unchanged, so the board decides whether the touch is
    // taken.
    return board_->onTouchBegan(touch, event);
}

void PlayerAbilityLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    board_->onTouchMoved(touch, event);
}

void PlayerAbilityLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    board_->onTouchEnded(touch, event);
}

bool PlayerAbilityLayer::tutorialHolds() const {
    // A level with a guide is held until the tutorial is marked as ended; levels without one are
    // not held at all.
    return UiConfigRead::getInstance()->getHaveGuid(level_) &&
           !UserData::sharedUserData()->getIsYingdaoEnd();
}

bool PlayerAbilityLayer::pauseAllowed() const {
    return !tutorialHolds() && !progress_.isCompletionLocked();
}

void PlayerAbilityLayer::keyBackClicked() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The result dialog can hang on the HUD or on the running scene, so both are searched. While
    // it or an offer is open the back key does nothing, since the level has ended and there is
    // nothing to pause.
    if (getChildByTag(kResultTag) || (running && running->getChildByTag(kResultTag)) ||
        getChildByTag(kOfferTag))
        return;
    // pauseDialog_ stands for an open pause dialog. It must be cleared through forgetPauseDialog()
    // when that dialog closes, or the back key stays without effect.
    if (!pauseAllowed() || pauseDialog_)
        return;
    if (buyDialog_) {
        buyDialog_->removeFromParent();
        // Cleared together with the removal, because the pointer does not keep the dialog alive.
        buyDialog_ = nullptr;
    }
    openPauseDialog();
}

void PlayerAbilityLayer::openPauseDialog() {
    play("btn");
    LevelDialogs* dialogs = LevelDialogs::installed();
    engine::Node* dialog = dialogs ? dialogs->createPauseDialog(this) : nullptr;
    if (!dialog)
        return;
    addChild(dialog, kPauseDialogZ);
    // Remembered only after a dialog was really built and added, so a failed attempt does not
    // block the next one.
    pauseDialog_ = dialog;
}

void PlayerAbilityLayer::forgetPauseDialog() {
    pauseDialog_ = nullptr;
}

void PlayerAbilityLayer::mainBtCallback(engine::Widget* widget, engine::TouchEventType type) {
    // Reacts to the release alone. With no shots left or the goal reached the level is about to
    // end, and neither the pause nor a purchase may come in between.
    if (type != engine::TouchEventType::Ended || progress_.getShots() <= 0 || isGoalReached())
        return;
    int tag = widget->getTag();
    if (tag == kPauseTag) {
        if (pauseAllowed())
            openPauseDialog();
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (tag == kBuyTags[i]) {
            play("btn");
            addBuyUi(slots_.getProp(i + 1));
        }
    }
}

// --- score and combos ---

void PlayerAbilityLayer::addScore(int points, const engine::Vec2& position, Shoot* bubble) {
    (void)bubble;
    // The label shows what was really paid, so 10 points at a combo of 3 float up as 30.
    makeScoreLabel(progress_.addScore(points), position, 0, false, "");
}

void PlayerAbilityLayer::addBigScore(int points, const engine::Vec2& position) {
    progress_.addBigScore(points);
    makeScoreLabel(points, position, 0, true, "");
}

void PlayerAbilityLayer::makeScoreLabel(int points, const engine::Vec2& position, int second, bool big,
                                        const std::string& text) {
    (void)second;
    (void)text;
    const UiConfigRead* config = UiConfigRead::getInstance();
    const SCOREPARAM* style =
        LevelProgress::chooseScoreStyle(big ? config->bigscoreparam : config->scoreparam, points);
    // Without a configured style the points still count, because the callers have added them
    // already; only the label is left out.
    if (!style)
        return;
    engine::LabelAtlas* label =
        engine::LabelAtlas::create(number(points), style->atlaspng, style->width, style->height, '0');
    if (!label)
        return;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScaleX(style->scalx);
    label->setScaleY(style->scaly);
    // Callers give the position in playfield coordinates, while the label is a child of the HUD.
    label->setPosition(position + sideBarShift());
    if (style->setcolor) {
        label->setColor(engine::Color3B(static_cast<uint8_t>(style->colorr),
                                        static_cast<uint8_t>(style->colorg),
                                        static_cast<uint8_t>(style->colorb)));
    }
    addChild(label, kFloatingZ);
    // The two scalings cancel out, 1.5 * 2/3 = 1, so the label pulses and returns to its
    // configured size. With a displaytime of 1 it pulses for 0.2 seconds, rises for 0.7 and fades
    // for 0.3, 1.2 seconds in all. RemoveSelf has to stay last: nothing else takes the label off
    // the HUD.
    label->runAction(engine::Sequence::create({
        engine::EaseSineOut::create(engine::ScaleBy::create(0.1f, 1.5f)),
        engine::EaseSineIn::create(engine::ScaleBy::create(0.1f, 2.0f / 3.0f)),
        engine::MoveBy::create(0.7f * style->displaytime, engine::Vec2(0, style->ydistance)),
        engine::FadeOut::create(0.3f * style->displaytime),
        engine::RemoveSelf::create(),
    }));
}

void PlayerAbilityLayer::gameComb(int combo) {
    // Points added from now on are multiplied by this count, until the next call changes it.
    progress_.setComboMultiplier(combo);
    // Tests for exactly 5, so a streak that goes on to 6 and 7 does not repeat the sound.
    if (combo == 5)
        play("5combo");
    combo_->show(combo);
}

void PlayerAbilityLayer::replaceComboBoneWithLabel() {
    combo_->build(*UiConfigRead::getInstance(), this, effectNode_,
                  engine::Director::getInstance()->getVisibleSize());
}

void PlayerAbilityLayer::setScoreString(int score) {
    if (scoreLabel_)
        scoreLabel_->setStringValue(number(score));
}

// --- goal ---

void PlayerAbilityLayer::getUiParam() {
    const CustomsJsonData* level = CustomsJsonData::getInstance();
    UiConfigRead* config = UiConfigRead::getInstance();
    const int goalType = level->levelType;
    goalArmature_.clear();
    // The level key is looked up in a different table for each kind of goal: bottom pieces for the
    // uncover goal, bubbles for the other two. For an unknown goal type the name stays empty, and
    // showRemoveBubble() then launches no icons.
    if (goalType == LevelProgress::kUncoverPieces)
        goalArmature_ = DownBumperQiuCSV::SharedDownDate()->GetDownDateByKey(level->levelKey).armName;
    else if (goalType == LevelProgress::kPopKind || goalType == LevelProgress::kBreakGems)
        goalArmature_ = BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey(level->levelKey).armName;
    // The first entry with the level's key wins. Without one goalPicture_ is left alone, and while
    // it is empty refreshShow() leaves the layout's picture in place.
    for (const GOALMAP& goal : config->goalmaps) {
        if (goal.key == level->levelKey) {
            goalPicture_ = goal.picpath;
            goalPictureScale_ = goal.scal;
            iconScale_ = goal.armscal;
            flyMovement_ = goal.fly;
            collectMovement_ = goal.collect;
            break;
        }
    }
    const MAINSKILL& slots = config->mainskill;
    slots_.setProps(slots.first, slots.second, slots.three);
    const float scales[3] = {slots.fscal, slots.sscal, slots.tscal};
    for (int i = 0; i < 3; ++i) {
        const SKILLITEMS* item = skillItem(slots_.getProp(i + 1));
        if (slotPics_[i] && item && !item->param[0].picpath.empty()) {
            slotPics_[i]->loadTexture(item->param[0].picpath);
            slotPics_[i]->setScale(scales[i]);
            // Kept because the press animation changes the picture's scale; slotRestScale() needs
            // the configured value to return to.
            slotScales_[i] = scales[i];
        }
    }
    // The shot budget is the level's own number plus the gift bubbles: 30 and 3 give 33.
    progress_.start(goalType, level->levelNumber, level->star1, level->star2, level->star3,
                    level->ballNumber + GlobalData::sharedGlobalData()->getGiftBubbleNum());
}

// A prop number outside the configuration's list has no entry (the slot keeps its layout
// picture) instead of reading past the list.
const SKILLITEMS* PlayerAbilityLayer::skillItem(int prop) const {
    const std::vector<SKILLITEMS>& items = UiConfigRead::getInstance()->skillitems;
    if (prop < 0 || prop >= static_cast<int>(items.size())) {
        engine::log("PlayerAbilityLayer: prop %d has no \"skillitems\" entry", prop);
        return nullptr;
    }
    return &items[static_cast<size_t>(prop)];
}

void PlayerAbilityLayer::sureRemoveBubble(Shoot* bubble) {
    // A row or column of -1 marks a bubble that has no cell in the grid. Such a bubble does not
    // count for the goal.
    if (!bubble || bubble->getRowIndex() == -1 || bubble->getColumnIndex() == -1)
        return;
    const BUBBLE_DATA& data = bubble->getBubbleData();
    bool counts = false;
    // Decides at the start of the pop whether the bubble is a goal object, well before its icon
    // arrives. LevelProgress thereby knows of a reached goal earlier than the panel shows it.
    switch (progress_.getGoalType()) {
        case LevelProgress::kPopKind:
            counts = bubble->getArmatureName() == goalArmature_;
            break;
        case LevelProgress::kBreakGems:
            counts = data.funcType == kFunctionGem && data.gemLayout == 0;
            break;
        case LevelProgress::kUncoverPieces:
            // What counts is the piece below the cell, whatever kind of bubble lay on it. If a
            // later shot covers a piece again, popStarNumber() takes one back.
            counts = board_->getDownPiece(bubble->getRowIndex(), bubble->getColumnIndex()) != nullptr;
            break;
        default:
            break;
    }
    progress_.bubblePopped(counts);
}

// The visible half of a goal pop: finds where the icon starts, counts the launch and sends the
// icon off. Once the board is finished no more icons start.
void PlayerAbilityLayer::showRemoveBubble(Shoot* bubble) {
    if (goalArmature_.empty() || !bubble || bubble->getRowIndex() == -1 || bubble->getColumnIndex() == -1 ||
        board_->getIsFinished())
        return;
    int row = bubble->getRowIndex();
    int col = bubble->getColumnIndex();
    engine::Vec2 start;
    const int goalType = progress_.getGoalType();
    if (goalType == LevelProgress::kPopKind) {
        if (bubble->getArmatureName() != goalArmature_)
            return;
        start = board_->getPosByRowAndCol(row, col);
    } else if (goalType == LevelProgress::kBreakGems) {
        if (bubble->getBubbleData().funcType != kFunctionGem)
            return;
        start = board_->getPosByRowAndCol(row, col);
        play("catsave");
    } else if (goalType == LevelProgress::kUncoverPieces) {
        BumperQiuDown* piece = board_->getDownPiece(row, col);
        if (!piece)
            return;
        start = piece->getParent() ? piece->getParent()->convertToWorldSpace(piece->getPosition())
                                   : piece->getPosition();
        // The piece hangs under a parent of its own, so its position goes through world
        // coordinates into the HUD's. The side bar shift is taken off because flyGoalIcon() adds
        // it again, as it does for the playfield positions of the other two goals.
        start = convertToNodeSpace(start) - sideBarShift();
    } else {
        return;
    }
    // Has to be counted before the flight starts. Without an armature flyGoalIcon() reports the
    // arrival at once, and the progress compares arrivals with launches.
    progress_.iconLaunched();
    flyGoalIcon(start);
}

// The goal panel's picture in HUD coordinates: where the panel really shows it, side bars and
// the top bar's move on short screens included.
engine::Vec2 PlayerAbilityLayer::goalIconTarget() const {
    if (!goalPic_ || !goalPic_->getParent())
        return sideBarShift();
    return convertToNodeSpace(goalPic_->getParent()->convertToWorldSpace(goalPic_->getPosition()));
}

void PlayerAbilityLayer::flyGoalIcon(const engine::Vec2& from) {
    engine::Armature* icon = engine::Armature::create(goalArmature_);
    if (!icon) {
        engine::log("PlayerAbilityLayer: no goal armature \"%s\"; the icon counts without flying",
                    goalArmature_.c_str());
        // The arrival is reported even though nothing flew. Otherwise the shown progress would
        // stay behind the launches, and an offer waiting for the last icon would not open.
        moveCallback(nullptr);
        return;
    }
    engine::Vec2 start = from + sideBarShift();
    icon->setPosition(start);
    addChild(icon, kFloatingZ);
    const engine::Vec2 target = goalIconTarget();
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    engine::BezierConfig path;
    path.endPosition = target;
    // The path first dips below its start, by 100 at the first control point and 400 at the
    // second, and then climbs to the panel.
    path.controlPoint1 = engine::Vec2(start.x, start.y - 100);
    float duration = 0;
    if (start.x < target.x) {
        path.controlPoint2 = engine::Vec2(start.x + 0.75f * (target.x - start.x), start.y - 400);
        // Start (100, 640), target (740, 1120) and a height of 1280: the distance is 800, so the
        // flight takes 800 / 1280 + 0.6 = 1.225 seconds.
        duration = distance(start, target) / visibleHeight + 0.6f;
    } else {
        path.controlPoint2 = engine::Vec2(start.x + 0.25f * (target.x - start.x), start.y - 400);
        // Here the distance is measured from the low point of the path. Start (700, 800) and
        // target (100, 1200) give 1000 from (700, 400), and at 1280 / 1.2 units per second that is
        // about 0.94 seconds.
        duration = distance(engine::Vec2(start.x, start.y - 400), target) / (visibleHeight / 1.2f);
    }
    // The two scalings last duration / 3 and duration / 1.5, together exactly the flight time. The
    // first brings the icon to iconScale_ and the second holds it there. The callback follows the
    // Spawn, so it runs when the icon has arrived.
    icon->runAction(engine::Sequence::create({
        engine::Spawn::create({
            engine::EaseSineOut::create(engine::BezierTo::create(duration, path)),
            engine::Sequence::create({engine::ScaleTo::create(duration / 3, iconScale_),
                                      engine::ScaleTo::create(duration / 1.5f, iconScale_)}),
        }),
        engine::CallFuncN::create(
            [this](engine::Node* node) { moveCallback(static_cast<engine::Armature*>(node)); }),
    }));
    icon->getAnimation()->play(flyMovement_);
}

void PlayerAbilityLayer::moveCallback(engine::Armature* icon) {
    play("collect");
    // For the uncover goal an arrival adds nothing: a shot can cover a piece again, so
    // checkGameCollect() recounts the board a moment later.
    if (progress_.getGoalType() != LevelProgress::kUncoverPieces)
        addGainGoalNumber(1);
    // Gives each check a key of its own, so that icons arriving within the same tenth of a second
    // do not share one.
    static int checks = 0;
    scheduleOnce([this](float) { checkGameCollect(); }, "collect_check_" + number(++checks),
                 kCollectCheckDelay);
    // Null comes from flyGoalIcon() when there was no armature to fly.
    if (!icon)
        return;
    // The icon leaves the HUD on the "end" event of its collect movement, so that movement has to
    // contain the event. The handler is set before the movement starts in order not to miss it.
    icon->getAnimation()->setFrameEventCallFunc([icon](engine::Bone*, const std::string& event, int, int) {
        if (event == "end") {
            icon->stopAllActions();
            icon->removeFromParent();
        }
    });
    icon->getAnimation()->play(collectMovement_);
}

void PlayerAbilityLayer::checkGameCollect() {
    if (progress_.getGoalType() != LevelProgress::kUncoverPieces)
        return;
    // Counts the level's pieces whose cell holds no bubble: of 12 pieces with 4 still covered, 8
    // are uncovered. A full count cannot drift, whatever order the pops and shots came in.
    int uncovered = 0;
    for (const DOWNDATA& tile : CustomsJsonData::getInstance()->tileList) {
        if (!board_->getBubble(tile.x, tile.y))
            ++uncovered;
    }
    progress_.setUncovered(uncovered);
    // A change of 0 leaves the new count as it is and runs the test for a reached goal or a
    // waiting offer.
    addGainGoalNumber(0);
}

void PlayerAbilityLayer::popStarNumber() {
    // False for the goals that have no pieces, which keeps their shown progress untouched.
    if (progress_.pieceCovered())
        addGainGoalNumber(-1);
}

// Changes of the shown progress go through here, so that what follows from them, the waiting offer
// or the completion, is acted on in one place.
void PlayerAbilityLayer::addGainGoalNumber(int delta) {
    switch (progress_.addGainGoalNumber(delta)) {
        case LevelProgress::GoalStep::OpenOffer:
            setAddBubblePannelVisible(true);
            break;
        case LevelProgress::GoalStep::StartCompletion:
            startCompletion();
            break;
        case LevelProgress::GoalStep::None:
            break;
    }
}

void PlayerAbilityLayer::startCompletion() {
    if (BoardRules* rules = board_->getRules())
        rules->completiong();
}

void PlayerAbilityLayer::gameOver() {
    const LevelProgress::Ending ending = progress_.gameOver();
    if (ending == LevelProgress::Ending::StartCompletion) {
        // The icons that complete the goal are still on their way: finish the board first.
        startCompletion();
        return;
    }
    if (ending == LevelProgress::Ending::AlreadyEnded)
        return;
    const int stars = getStarNum();
    GlobalData* global = GlobalData::sharedGlobalData();
    // Handed over before a dialog is created, so score and stars are in GlobalData by the time one
    // opens. A level that still has shots passes through here too.
    global->setCurrentGainScoreandStar(progress_.getScore(), stars);
    if (ending == LevelProgress::Ending::Won) {
        // Reaching the goal with a score below the first threshold earns 0 stars. Nothing is saved
        // then, and the level is reported as not won.
        if (stars >= 1)
            saveData(stars);
        global->setGameWin(stars >= 1);
        int rateLevel = store()->getIntegerForKey(kRateLevelKey, kDefaultRateLevel);
        // The rate dialog comes before the result here. When it closes it calls toWinlayer(),
        // which opens the result dialog.
        if (rateLevel < level_) {
            LevelDialogs* dialogs = LevelDialogs::installed();
            openDialog(dialogs ? dialogs->createRateDialog() : nullptr, kOfferTag);
        } else {
            openResultDialog();
        }
        return;
    }
    if (ending == LevelProgress::Ending::OutOfShots) {
        global->setGameWin(false);
        setAddBubblePannelVisible(true);
    }
}

void PlayerAbilityLayer::saveData(int stars) {
    UserData* user = UserData::sharedUserData();
    const int level = level_;
    const int score = progress_.getScore();
    // Score and stars are compared separately and only ever raised, so a poorer replay leaves the
    // records as they were, and a replay can improve one without the other.
    if (user->GetLevelScore(level) < score)
        user->SetLevelScore(level, score);
    if (user->GetLevelStarNum(level) < stars)
        user->SetLevelStarNum(level, stars);
    // The next level opens only when the newest unlocked one is won and a further level exists.
    // Winning an older level again changes nothing.
    if (level == user->GetUnlockLevel() &&
        level < UiConfigRead::getInstance()->getMaxConfigLevel("EmigratedLeve/Level_%d.json")) {
        user->SetUnlockLevel(level + 1, false);
        user->SetUnlockLevel(level + 1, true);
    }
}

// starsToStart() marks the stars it returns, so calling this in every frame still starts each star
// once.
void PlayerAbilityLayer::setStarShow() {
    for (int star : progress_.starsToStart())
        createStarArm(starArmatures_[star - 1], star);
    if (progressBar_)
        progressBar_->setPercent(progress_.progressPercent());
}

void PlayerAbilityLayer::createStarArm(engine::Armature* star, int n) {
    (void)n;
    progress_.starStarted();
    musicStarBegin();
    if (!star) {
        // Undoes the start above at once, so the number of stars in flight does not stay raised
        // for a star that cannot fly.
        progress_.starArrived();
        return;
    }
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    const engine::Vec2 from = star->getPosition();
    // The star is a child of its slot, so the origin is the slot's own place.
    const engine::Vec2 to(0, 0);
    engine::BezierConfig path;
    path.endPosition = to;
    // From (-200, -1840) the first control point lies at x = 100, across the middle, and the
    // second at x = -200 + 0.75 * 200 = -50, 400 lower than the start. With a height of 1280 the
    // flight takes about 1851 / 1280 + 1.2 = 2.65 seconds.
    path.controlPoint1 = engine::Vec2(from.x > 0 ? from.x - 300 : from.x + 300, from.y);
    path.controlPoint2 = engine::Vec2(from.x + 0.75f * (0 - from.x), from.y - 400);
    float duration = from.x < 0 ? distance(from, to) / visibleHeight + 1.2f
                                : distance(engine::Vec2(from.x, from.y - 400), to) / (visibleHeight / 1.2f);
    star->setVisible(true);
    star->getAnimation()->setFrameEventCallFunc([star](engine::Bone*, const std::string& event, int, int) {
        // The first movement announces with this event that it is done, and the handler changes to
        // the flying one.
        if (event == "to_fly")
            star->getAnimation()->play("vfx_goalStar_fly");
    });
    star->getAnimation()->play("vfx_goalStar_add");
    // The star grows to 1.2 times its size for one second and then flies. The ScaleBy of 1.0
    // beside the flight changes nothing, so the star lands at the larger size.
    star->runAction(engine::Sequence::create({
        engine::EaseSineOut::create(engine::ScaleBy::create(1.0f, 1.2f)),
        engine::Spawn::create(
            {engine::BezierTo::create(duration, path), engine::ScaleBy::create(duration, 1.0f)}),
        engine::CallFuncN::create(
            [this](engine::Node* node) { starMoveCallback(static_cast<engine::Armature*>(node)); }),
    }));
}

void PlayerAbilityLayer::starMoveCallback(engine::Armature* star) {
    play("star_lighten");
    star->getAnimation()->play("vfx_goalStar_get");
    // Matches starStarted() in createStarArm(); the count is back at 0 when the last star has
    // landed.
    progress_.starArrived();
}

void PlayerAbilityLayer::setGoalState() {
    // Reads "3:10" for 3 of 10. It shows the arrived progress, not the objects popped, so it moves
    // when an icon reaches the panel.
    if (goalLabel_)
        goalLabel_->setStringValue(number(progress_.getCounters().gainGoalNum) + ":" +
                                   number(progress_.getGoalNumber()));
}

void PlayerAbilityLayer::allInited() {
    play("target");
    if (!UiConfigRead::getInstance()->getHaveGuid(level_))
        return;
    LevelDialogs* dialogs = LevelDialogs::installed();
    if (engine::Node* overlay = dialogs ? dialogs->createTutorialOverlay() : nullptr)
        addChild(overlay, kTutorialZ, kTutorialTag);
}

// Accepts null, so callers can pass on a dialog that could not be built. The tag is what
// hasEndDialog() and keyBackClicked() later search for.
void PlayerAbilityLayer::openDialog(engine::Node* dialog, int tag) {
    if (!dialog)
        return;
    addChild(dialog, kDialogZ, tag);
}

void PlayerAbilityLayer::openResultDialog() {
    LevelDialogs* dialogs = LevelDialogs::installed();
    openDialog(dialogs ? dialogs->createResultDialog() : nullptr, kResultTag);
}

void PlayerAbilityLayer::toWinlayer() {
    openResultDialog();
}

// The shared way out of a level. Callers set their GlobalData flags and the current level first,
// because the scene is created right here.
void PlayerAbilityLayer::replaceSceneWithLoading() {
    LevelExits* exits = LevelExits::installed();
    if (!exits) {
        engine::log("PlayerAbilityLayer: no level exits installed; the level stays");
        return;
    }
    engine::Director::getInstance()->replaceScene(exits->createLoadingScene());
}

void PlayerAbilityLayer::replayGameMainUi() {
    GlobalData* global = GlobalData::sharedGlobalData();
    // False for levels 1 to 5 and true from level 6 on.
    global->setGiftShow(level_ > 5);
    global->setGiftOrGame(level_ > 5);
    replaceSceneWithLoading();
}

void PlayerAbilityLayer::gotoLevelScrollLayer() {
    GlobalData::sharedGlobalData()->setGiftOrGame(true);
    replaceSceneWithLoading();
}

void PlayerAbilityLayer::goToNextLevel() {
    UiConfigRead* config = UiConfigRead::getInstance();
    // The last level that has a file leads to itself again instead of to a level that cannot be
    // loaded.
    const int next = level_ < config->getMaxConfigLevel("EmigratedLeve/Level_%d.json") ? level_ + 1 : level_;
    // The loading screen builds the level the saved data names.
    UserData::sharedUserData()->currentLevel = next;
    // With a levelCount of 60, going on from level 60 to an existing level 61 ends at the level
    // map instead of the loading screen.
    if (config->levelCount < next) {
        if (LevelExits* exits = LevelExits::installed())
            engine::Director::getInstance()->replaceScene(exits->createMainScene(kMainScenePage));
        else
            engine::log("PlayerAbilityLayer: no level exits installed; the level stays");
        return;
    }
    GlobalData* global = GlobalData::sharedGlobalData();
    global->setGiftShow(next > 5);
    global->setGiftOrGame(next > 5);
    replaceSceneWithLoading();
}

void PlayerAbilityLayer::redisplayMainUi() {
    // Only forgets the pointer and removes nothing. Otherwise the back key would later try to
    // remove a purchase dialog that may be gone.
    buyDialog_ = nullptr;
    refreshShow();
}

void PlayerAbilityLayer::printDebugMsg() const {
    const Progress p = getProgress();
    engine::log("%s", std::string(71, '=').c_str());
    engine::log(
        "gain_goalnum = %d    _gain_goalnum = %d    ball_number = %d    game_win = %d   used_gameover = %d   "
        "use_complate = %d",
        p.gainGoalNum, p.launchedIcons, progress_.getShots(), p.gameWin, p.usedGameOver, p.useComplete);
    engine::log(
        "all_inited = %d      used_gameover_but_goalarm_fly = %d    is_win = %d   sign_gain_goal = %d ",
        p.allInited, p.overWhileIconsFly, p.isWin, p.popped);
}

// --- props, shots, revive ---

bool PlayerAbilityLayer::playCanTakeProp() const {
    ReadyBubbles* ready = board_->getReadyBubbles();
    // A prop changes the ready bubble, so there has to be one at rest, with shots left and the
    // goal still open. applySlotEffect() relies on this test when it uses getReadyBubbles()
    // without checking it.
    return ready && ready->getCurrentBubble() && ready->canPlay() && !ready->isBusy() &&
           progress_.getShots() > 0 && !progress_.isGoalReached();
}

void PlayerAbilityLayer::mainUseSkillCallback(engine::Widget* widget, engine::TouchEventType type) {
    if (!playCanTakeProp())
        return;
    // The press shrinks the picture from its configured size and gives that size back, so a
    // slot does not grow after its first touch.
    const float restScale = slotRestScale(widget);
    if (type == engine::TouchEventType::Began) {
        widget->runAction(engine::ScaleTo::create(kPressTime, kPressedScale * restScale));
        return;
    }
    // The picture stays small while the finger moves; the touch's end or cancellation brings it
    // back.
    if (type == engine::TouchEventType::Moved)
        return;
    widget->runAction(engine::ScaleTo::create(kPressTime, restScale));
    if (type != engine::TouchEventType::Ended)
        return;
    const int slot = slotOfTag(widget->getTag());
    if (!PropSlots::isSlot(slot))
        return;
    switch (slots_.touch(slot)) {
        case PropSlots::Touch::Reselect:
            play("selectprop");
            break;
        case PropSlots::Touch::Select:
            play("selectprop");
            // The stock is written before the effect, since refreshSlots() takes its numbers from
            // there in the next frame.
            storeSlotCounts();
            applySlotEffect(slot);
            break;
        case PropSlots::Touch::Buy:
            addBuyUi(slots_.getProp(slot));
            break;
    }
}

int PlayerAbilityLayer::slotOfTag(int tag) {
    for (int i = 0; i < PropSlots::kSlots; ++i) {
        if (tag == kSlotTags[i])
            return i + 1;
    }
    // 0 is not a slot; the callers test for it with PropSlots::isSlot().
    return 0;
}

float PlayerAbilityLayer::slotRestScale(const engine::Widget* widget) const {
    const int slot = slotOfTag(widget->getTag());
    return PropSlots::isSlot(slot) ? slotScales_[slot - 1] : 1.0f;
}

void PlayerAbilityLayer::applySlotEffect(int slot) {
    Shoot* bubble = board_->getReadyBubbles()->getFirstBubble();
    if (!bubble)
        bubble = board_->getReadyBubbles()->getCurrentBubble();
    if (!bubble)
        return;
    // The effect is bound to the slot's position, not to the prop number the configuration put
    // there. A changed order in mainskill changes pictures and stock but not these effects.
    if (slot == 1)
        bubble->changeToZhaDan();
    else if (slot == 2)
        bubble->changeToHuoQiu();
    else if (slot == 3)
        bubble->changeToCaiQiu();
}

void PlayerAbilityLayer::changeUseSkillFlag(bool first, bool second, bool third) {
    slots_.changeSelection(first, second, third);
    storeSlotCounts();
}

// The player's stock follows the slots' counts at once: a prop on the ready bubble is spent.
void PlayerAbilityLayer::storeSlotCounts() {
    GlobalData* global = GlobalData::sharedGlobalData();
    for (int slot = 1; slot <= PropSlots::kSlots; ++slot)
        global->SetXXSkillNum(slots_.getProp(slot), slots_.getCount(slot));
}

void PlayerAbilityLayer::cleanUseSkillFlag() {
    // Leaves the stock alone, unlike changeUseSkillFlag(): reduceBubble() calls it for a shot, and
    // a prop used with that shot stays spent.
    slots_.clearSelection();
}

void PlayerAbilityLayer::addBuyUi(int prop) {
    play("btn");
    // The dialog's constructor takes no prop, so the number is left in GlobalData before the
    // dialog is created.
    GlobalData::sharedGlobalData()->setBuySkillType(prop);
    LevelDialogs* dialogs = LevelDialogs::installed();
    engine::Node* dialog = dialogs ? dialogs->createBuyDialog() : nullptr;
    if (!dialog)
        return;
    addChild(dialog, kBuyDialogZ);
    buyDialog_ = dialog;
}

// Books n shots. The revives call it with 0 after adding shots: nothing is taken, but the
// selection is cleared, the notification goes out and the counter gets its new number and tint.
void PlayerAbilityLayer::reduceBubble(int n) {
    checkGameCollect();
    cleanUseSkillFlag();
    engine::NotificationCenter::getInstance()->postNotification(kShootNotification);
    play("shoot");
    progress_.takeShots(n);
    if (shotCounter_)
        shotCounter_->setString(number(progress_.getShots()));
    // Has to follow takeShots(), because the tint is chosen by the shots that are left.
    tintShotCounter();
}

void PlayerAbilityLayer::tintShotCounter() {
    const LAVEBUBBLECOLOR* tint =
        LevelProgress::chooseShotTint(UiConfigRead::getInstance()->lavebubblecolor, progress_.getShots());
    // With more shots than any record covers there is no tint, and the counter keeps its present
    // colour and scale.
    if (!tint || !shotCounter_)
        return;
    shotCounter_->setColor(engine::Color3B(static_cast<uint8_t>(tint->colorr),
                                           static_cast<uint8_t>(tint->colorg),
                                           static_cast<uint8_t>(tint->colorb)));
    shotCounter_->setScaleX(tint->scalx);
    shotCounter_->setScaleY(tint->scaly);
}

bool PlayerAbilityLayer::hasEndDialog() const {
    if (getChildByTag(kResultTag) || getChildByTag(kOfferTag))
        return true;
    // The revive dialog's own way to the result puts it on the running scene.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && running->getChildByTag(kResultTag);
}

void PlayerAbilityLayer::setAddBubblePannelVisible(bool show) {
    if (hasEndDialog() || !show)
        return;
    // The offer is open from here on: a late goal icon must not open it a second time.
    progress_.offerOpened();
    // The first time the shots run out finds 0 here and gets the offer, which raises the count to
    // 1. The second time goes straight to the result, so a level makes one offer.
    if (store()->getIntegerForKey(kResurrectionKey, 0) != 0) {
        openResultDialog();
        return;
    }
    openOfferDialog();
}

void PlayerAbilityLayer::openOfferDialog() {
    // Counted and flushed before the dialog is built, so the offer is used up whatever the player
    // then does with it.
    store()->setIntegerForKey(kResurrectionKey, store()->getIntegerForKey(kResurrectionKey, 0) + 1);
    store()->flush();
    // Lets gameOver() decide again, since play may continue after the offer.
    progress_.revived();
    const double r = randomUnit();
    const bool videoReady = OpJni::callIsVideoReady();
    const bool rated = store()->getBoolForKey(kRateKey, false);
    const bool rateCandidate = !rated && level_ >= kRateOrReviveLevel;
    bool revive = true;
    // A player who has rated, or is below level 4, gets the revive dialog. For the others a draw
    // of 0.42 gives 42, below 90, and so a revive if a video is ready; 0.95 gives 95 and the rate
    // dialog, as does a video that is not ready.
    if (rateCandidate)
        revive = videoReady && static_cast<int>(100 * r) < kReviveChancePercent;
    LevelDialogs* dialogs = LevelDialogs::installed();
    if (!dialogs)
        return;
    openDialog(revive ? dialogs->createReviveDialog() : dialogs->createRateDialog(), kOfferTag);
}

void PlayerAbilityLayer::add3Bubble(bool free) {
    progress_.addShots(UiConfigRead::getInstance()->add3BubbleNum);
    if (!free) {
        GlobalData* global = GlobalData::sharedGlobalData();
        global->SetUserGold(global->GetUserGold() - kReviveCost);
    }
    reduceBubble(0);
    // The shots had run out, so the ready bubbles have to be set up again before the player can
    // shoot.
    board_->initReadyBubble();
    progress_.revived();
}

void PlayerAbilityLayer::GameResurrection() {
    // Without the offer on the HUD this revive was given already (a video paid after a rating).
    if (!getChildByTag(kOfferTag))
        return;
    // Takes the offer away first. While it hangs on the HUD hasEndDialog() is true, and the next
    // end of the level could open nothing.
    removeChildByTag(kOfferTag);
    play("buy");
    progress_.addShots(3);
    reduceBubble(0);
    board_->initReadyBubble();
    progress_.revived();
}

void PlayerAbilityLayer::lateGameResurrection() {
    // The check for the offer is made when the second is over, not now. If the offer has gone by
    // then, no shots are given.
    scheduleOnce([this](float) { GameResurrection(); }, "late_resurrection", kLateResurrectionDelay);
}

void PlayerAbilityLayer::refreshGold() {
    // The revive and the rate dialog share this tag, so refreshCoins() has to work out which of
    // them it was given.
    engine::Node* offer = getChildByTag(kOfferTag);
    LevelDialogs* dialogs = LevelDialogs::installed();
    if (offer && dialogs)
        dialogs->refreshCoins(offer);
}

// --- sound cues ---

void PlayerAbilityLayer::play(const char* effect) const {
    BGMControl::sharedSoundControl()->playEffect(effect, false);
}

void PlayerAbilityLayer::playCue(SoundCue cue) {
    struct CueSound {
        SoundCue cue;
        const char* effect;
        const char* event;  // analytics event, or null
    };
    // One row for each cue. A cue without a row is silent, and a row with an event name also
    // reports to the host's analytics.
    static constexpr CueSound kCues[] = {
        {SoundCue::ShotNotRemove, "noeliminate", nullptr},
        {SoundCue::BubbleRemove, "eliminate", nullptr},
        {SoundCue::RockRemove, "rock", nullptr},
        {SoundCue::LightBubbleSpark, "lightning", nullptr},
        {SoundCue::BlackHoleBlast, "blackhole", nullptr},
        {SoundCue::GemBreak, "gembreak", nullptr},
        {SoundCue::BombExplode, "bomb", "prop_bomb"},
        {SoundCue::FlameBubble, "fire", "prop_fire"},
        {SoundCue::Complete, "complete", nullptr},
        {SoundCue::FireEndBubbleSpark, "fire_end", nullptr},
        {SoundCue::ShotLaveBubble, "bonus", nullptr},
        {SoundCue::CollodeBucket, "canhit", nullptr},
        {SoundCue::BubbleHitWall, "wallhit", nullptr},
        {SoundCue::SwitchBubble, "switch", nullptr},
        {SoundCue::BubbleDownToBucket, "b_drop_green", nullptr},
        {SoundCue::CollideMao, "b_hit_maoqiu1", nullptr},
        {SoundCue::StarBegin, "starbegin", nullptr},
    };
    for (const CueSound& sound : kCues) {
        if (sound.cue != cue)
            continue;
        play(sound.effect);
        // The event's name serves as id and as key, with a value of 1 for each use.
        if (sound.event)
            OpJni::onEvent(sound.event, sound.event, 1);
        return;
    }
}
