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
constexpr int kDefaultRateLevel = 5;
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

PlayerAbilityLayer* PlayerAbilityLayer::create(int level, engine::Node* gameScene,
                                               std::unique_ptr<b2World> world, engine::Node* effectNode) {
    auto* hud = new PlayerAbilityLayer();
    return engine::autoreleased(hud, hud->init(level, gameScene, std::move(world), effectNode));
}

PlayerAbilityLayer::PlayerAbilityLayer() : combo_(std::make_unique<ComboEffects>()) {
    // A revive paid by rating belongs to the level it was offered in.
    GlobalData::sharedGlobalData()->setfreeFuhuo(false);
}

PlayerAbilityLayer::~PlayerAbilityLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool PlayerAbilityLayer::init(int level, engine::Node* gameScene, std::unique_ptr<b2World> world,
                              engine::Node* effectNode) {
    if (!Layer::init())
        return false;
    gameScene_ = gameScene;
    effectNode_ = effectNode;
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
        board_->setRules(rules);
    }
    setTag(kTag);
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
    refreshShow();
}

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
        const std::string n = number(i + 1);
        starSlots_[i] = getWidget("main_star" + n + "_1");
        if (engine::Widget* lit = getWidget("main_star" + n + "_2"))
            lit->setVisible(false);
        slotPics_[i] = dynamic_cast<engine::ImageView*>(getWidget("main_skill" + n + "_pic"));
        slotCountBacks_[i] = getWidget("main_skill" + n + "num_pic");
        slotCountLabels_[i] = dynamic_cast<engine::AtlasLabel*>(getWidget("main_skill" + n + "_num"));
        buyButtons_[i] = getWidget("main_skill" + n + "_bt");
        if (slotPics_[i]) {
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
            continue;
        }
        star->setPosition(getStarPosition(starSlots_[i]));
        star->setVisible(false);
        starSlots_[i]->addChild(star);
        starArmatures_[i] = star;
    }
}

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
    label->setColor(engine::Color3B(static_cast<uint8_t>(style.colorr), static_cast<uint8_t>(style.colorg),
                                    static_cast<uint8_t>(style.colorb)));
    label->setText("LV." + number(UserData::sharedUserData()->currentLevel));
}

void PlayerAbilityLayer::initAcceptObserMsg() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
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
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::GUIReader::getInstance()->purge();
    engine::TextureCache::getInstance()->removeAllTextures();
    Layer::onExit();
}

engine::Size PlayerAbilityLayer::getUpPannelSize() const {
    return goalPanel_ ? goalPanel_->getSize() : engine::Size(720, 150);
}

engine::Vec2 PlayerAbilityLayer::sideBarShift() const {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (!global->haveSideBar)
        return engine::Vec2(0, 0);
    float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    return engine::Vec2(visibleWidth / 2 - global->playfieldWidth / 2, 0);
}

// --- per frame ---

void PlayerAbilityLayer::update(float dt) {
    board_->update(dt);
    ReadyBubbles* ready = board_->getReadyBubbles();
    if (!allInited_ && ready && ready->canPlay()) {
        allInited();
        allInited_ = true;
    }
    refreshShow();
}

void PlayerAbilityLayer::refreshShow() {
    setScoreString(score_);
    setStarShow();
    setGoalState();
    if (goalPic_ && !goalPicture_.empty() && shownGoalPicture_ != goalPicture_) {
        goalPic_->loadTexture(goalPicture_);
        shownGoalPicture_ = goalPicture_;
    }
    if (goalPic_ && !goalPicture_.empty())
        goalPic_->setScale(goalPictureScale_);
    refreshSlots();
    if (shotCounter_)
        shotCounter_->setString(number(shots_));
}

void PlayerAbilityLayer::refreshSlots() {
    GlobalData* global = GlobalData::sharedGlobalData();
    for (int i = 0; i < 3; ++i) {
        int count = global->GetXXSkillNum(slotProp_[i]);
        slotCount_[i] = count < 0 ? 0 : count;
        if (slotCountLabels_[i]) {
            slotCountLabels_[i]->setStringValue(number(slotCount_[i]));
            slotCountLabels_[i]->setVisible(slotCount_[i] >= 1);
        }
        if (slotCountBacks_[i])
            slotCountBacks_[i]->setVisible(slotCount_[i] >= 1);
        if (buyButtons_[i]) {
            buyButtons_[i]->setVisible(slotCount_[i] == 0);
            buyButtons_[i]->setEnabled(slotCount_[i] == 0);
        }
    }
}

// --- touches and keys ---

bool PlayerAbilityLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    return board_->onTouchBegan(touch, event);
}

void PlayerAbilityLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    board_->onTouchMoved(touch, event);
}

void PlayerAbilityLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    board_->onTouchEnded(touch, event);
}

bool PlayerAbilityLayer::tutorialHolds() const {
    return UiConfigRead::getInstance()->getHaveGuid(UserData::sharedUserData()->currentLevel) &&
           !UserData::sharedUserData()->getIsYingdaoEnd();
}

bool PlayerAbilityLayer::pauseAllowed() const {
    return !tutorialHolds() && !completionLock_;
}

void PlayerAbilityLayer::keyBackClicked() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (getChildByTag(kResultTag) || (running && running->getChildByTag(kResultTag)) ||
        getChildByTag(kOfferTag))
        return;
    if (!pauseAllowed() || pauseDialog_)
        return;
    if (buyDialog_) {
        buyDialog_->removeFromParent();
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
    pauseDialog_ = dialog;
}

void PlayerAbilityLayer::forgetPauseDialog() {
    pauseDialog_ = nullptr;
}

void PlayerAbilityLayer::mainBtCallback(engine::Widget* widget, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || shots_ <= 0 || isGoalReached())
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
            addBuyUi(slotProp_[i]);
        }
    }
}

// --- score and combos ---

void PlayerAbilityLayer::addScore(int points, const engine::Vec2& position, Shoot* bubble) {
    (void)bubble;
    // A miss leaves the factor at 0: points are then paid single, not zeroed.
    int paid = comboMultiplier_ > 0 ? points * comboMultiplier_ : points;
    score_ += paid;
    makeScoreLabel(paid, position, 0, false, "");
}

void PlayerAbilityLayer::addBigScore(int points, const engine::Vec2& position) {
    score_ += points;
    makeScoreLabel(points, position, 0, true, "");
}

const SCOREPARAM* PlayerAbilityLayer::chooseScoreStyle(const std::vector<SCOREPARAM>& styles, int points) {
    for (const SCOREPARAM& style : styles) {
        if (style.socre >= points)
            return &style;
    }
    return styles.empty() ? nullptr : &styles.back();
}

void PlayerAbilityLayer::makeScoreLabel(int points, const engine::Vec2& position, int second, bool big,
                                        const std::string& text) {
    (void)second;
    (void)text;
    const UiConfigRead* config = UiConfigRead::getInstance();
    const SCOREPARAM* style = chooseScoreStyle(big ? config->bigscoreparam : config->scoreparam, points);
    if (!style)
        return;
    engine::LabelAtlas* label =
        engine::LabelAtlas::create(number(points), style->atlaspng, style->width, style->height, '0');
    if (!label)
        return;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScaleX(style->scalx);
    label->setScaleY(style->scaly);
    label->setPosition(position + sideBarShift());
    if (style->setcolor) {
        label->setColor(engine::Color3B(static_cast<uint8_t>(style->colorr),
                                        static_cast<uint8_t>(style->colorg),
                                        static_cast<uint8_t>(style->colorb)));
    }
    addChild(label, kFloatingZ);
    label->runAction(engine::Sequence::create({
        engine::EaseSineOut::create(engine::ScaleBy::create(0.1f, 1.5f)),
        engine::EaseSineIn::create(engine::ScaleBy::create(0.1f, 2.0f / 3.0f)),
        engine::MoveBy::create(0.7f * style->displaytime, engine::Vec2(0, style->ydistance)),
        engine::FadeOut::create(0.3f * style->displaytime),
        engine::RemoveSelf::create(),
    }));
}

void PlayerAbilityLayer::gameComb(int combo) {
    comboMultiplier_ = combo;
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
    goalType_ = level->levelType;
    goalNumber_ = level->levelNumber;
    star1_ = level->star1;
    star2_ = level->star2;
    star3_ = level->star3;
    goalArmature_.clear();
    if (goalType_ == 0)
        goalArmature_ = DownBumperQiuCSV::SharedDownDate()->GetDownDateByKey(level->levelKey).armName;
    else if (goalType_ == 1 || goalType_ == 2)
        goalArmature_ = BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey(level->levelKey).armName;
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
    slotProp_[0] = slots.first;
    slotProp_[1] = slots.second;
    slotProp_[2] = slots.three;
    const float scales[3] = {slots.fscal, slots.sscal, slots.tscal};
    for (int i = 0; i < 3; ++i) {
        const SKILLITEMS* item = skillItem(slotProp_[i]);
        if (slotPics_[i] && item && !item->param[0].picpath.empty()) {
            slotPics_[i]->loadTexture(item->param[0].picpath);
            slotPics_[i]->setScale(scales[i]);
            slotScales_[i] = scales[i];
        }
    }
    shots_ = level->ballNumber + GlobalData::sharedGlobalData()->getGiftBubbleNum();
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
    if (!bubble || bubble->getRowIndex() == -1 || bubble->getColumnIndex() == -1)
        return;
    const BUBBLE_DATA& data = bubble->getBubbleData();
    bool counts = false;
    if (goalType_ == 1)
        counts = bubble->getArmatureName() == goalArmature_;
    else if (goalType_ == 2)
        counts = data.funcType == kFunctionGem && data.gemLayout == 0;
    else if (goalType_ == 0)
        counts = board_->getDownPiece(bubble->getRowIndex(), bubble->getColumnIndex()) != nullptr;
    if (counts)
        ++popped_;
    if (popped_ == goalNumber_)
        isWin_ = true;
}

void PlayerAbilityLayer::showRemoveBubble(Shoot* bubble) {
    if (goalArmature_.empty() || !bubble || bubble->getRowIndex() == -1 || bubble->getColumnIndex() == -1 ||
        board_->getIsFinished())
        return;
    int row = bubble->getRowIndex();
    int col = bubble->getColumnIndex();
    engine::Vec2 start;
    if (goalType_ == 1) {
        if (bubble->getArmatureName() != goalArmature_)
            return;
        start = board_->getPosByRowAndCol(row, col);
    } else if (goalType_ == 2) {
        if (bubble->getBubbleData().funcType != kFunctionGem)
            return;
        start = board_->getPosByRowAndCol(row, col);
        play("catsave");
    } else if (goalType_ == 0) {
        BumperQiuDown* piece = board_->getDownPiece(row, col);
        if (!piece)
            return;
        start = piece->getParent() ? piece->getParent()->convertToWorldSpace(piece->getPosition())
                                   : piece->getPosition();
        start = convertToNodeSpace(start) - sideBarShift();
    } else {
        return;
    }
    ++launchedIcons_;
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
    path.controlPoint1 = engine::Vec2(start.x, start.y - 100);
    float duration = 0;
    if (start.x < target.x) {
        path.controlPoint2 = engine::Vec2(start.x + 0.75f * (target.x - start.x), start.y - 400);
        duration = distance(start, target) / visibleHeight + 0.6f;
    } else {
        path.controlPoint2 = engine::Vec2(start.x + 0.25f * (target.x - start.x), start.y - 400);
        duration = distance(engine::Vec2(start.x, start.y - 400), target) / (visibleHeight / 1.2f);
    }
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
    if (goalType_ != 0)
        addGainGoalNumber(1);
    static int checks = 0;
    scheduleOnce([this](float) { checkGameCollect(); }, "collect_check_" + number(++checks),
                 kCollectCheckDelay);
    if (!icon)
        return;
    icon->getAnimation()->setFrameEventCallFunc([icon](engine::Bone*, const std::string& event, int, int) {
        if (event == "end") {
            icon->stopAllActions();
            icon->removeFromParent();
        }
    });
    icon->getAnimation()->play(collectMovement_);
}

void PlayerAbilityLayer::checkGameCollect() {
    if (goalType_ != 0)
        return;
    int uncovered = 0;
    for (const DOWNDATA& tile : CustomsJsonData::getInstance()->tileList) {
        if (!board_->getBubble(tile.x, tile.y))
            ++uncovered;
    }
    gainGoalNum_ = uncovered;
    addGainGoalNumber(0);
}

void PlayerAbilityLayer::popStarNumber() {
    if (goalType_ != 0)
        return;
    popped_ = popped_ > 0 ? popped_ - 1 : 0;
    launchedIcons_ = launchedIcons_ > 0 ? launchedIcons_ - 1 : 0;
    addGainGoalNumber(-1);
}

void PlayerAbilityLayer::addGainGoalNumber(int delta) {
    gainGoalNum_ += delta;
    if (gainGoalNum_ < 0)
        gainGoalNum_ = 0;
    if (overWhileIconsFly_ && gainGoalNum_ == launchedIcons_) {
        overWhileIconsFly_ = false;
        setAddBubblePannelVisible(true);
        return;
    }
    if (gainGoalNum_ >= goalNumber_ && !gameWin_) {
        gameWin_ = true;
        completionLock_ = true;
        if (BoardRules* rules = board_->getRules())
            rules->completiong();
    }
}

void PlayerAbilityLayer::gameOver() {
    if (!gameWin_ && launchedIcons_ >= goalNumber_ && !useComplete_) {
        // The icons that complete the goal are still on their way: finish the board first.
        useComplete_ = true;
        completionLock_ = true;
        if (BoardRules* rules = board_->getRules())
            rules->completiong();
        return;
    }
    if (usedGameOver_)
        return;
    usedGameOver_ = true;
    int stars = getStarNum();
    GlobalData* global = GlobalData::sharedGlobalData();
    global->setCurrentGainScoreandStar(score_, stars);
    // A level whose completion ran is won, also when falling bubbles uncovered the last pieces.
    bool won = gameWin_ || useComplete_ || launchedIcons_ >= goalNumber_ || popped_ >= goalNumber_;
    if (won) {
        if (stars >= 1)
            saveData(stars);
        global->setGameWin(stars >= 1);
        int rateLevel = store()->getIntegerForKey(kRateLevelKey, kDefaultRateLevel);
        if (rateLevel < UserData::sharedUserData()->currentLevel) {
            LevelDialogs* dialogs = LevelDialogs::installed();
            openDialog(dialogs ? dialogs->createRateDialog() : nullptr, kOfferTag);
        } else {
            openResultDialog();
        }
        return;
    }
    if (shots_ <= 0) {
        global->setGameWin(false);
        if (popped_ != gainGoalNum_)
            overWhileIconsFly_ = true;
        setAddBubblePannelVisible(true);
    }
}

int PlayerAbilityLayer::getStarNum() const {
    if (score_ >= star3_)
        return 3;
    if (score_ >= star2_)
        return 2;
    if (score_ >= star1_)
        return 1;
    return 0;
}

void PlayerAbilityLayer::saveData(int stars) {
    UserData* user = UserData::sharedUserData();
    const int level = user->currentLevel;
    if (user->GetLevelScore(level) < score_)
        user->SetLevelScore(level, score_);
    if (user->GetLevelStarNum(level) < stars)
        user->SetLevelStarNum(level, stars);
    if (level == user->GetUnlockLevel() &&
        level < UiConfigRead::getInstance()->getMaxConfigLevel("EmigratedLeve/Level_%d.json")) {
        user->SetUnlockLevel(level + 1, false);
        user->SetUnlockLevel(level + 1, true);
    }
}

int PlayerAbilityLayer::progressPercent(int score, int star1, int star2, int star3) {
    if (score < 0)
        return 0;
    double percent = 0;
    if (score < star1)
        percent = 0.33 * 100 * score / star1;
    else if (score < star2)
        percent = 33 + 0.33 * 100 * (score - star1) / (star2 - star1);
    else if (score < star3)
        percent = 66 + 0.33 * 100 * (score - star2) / (star3 - star2);
    else
        percent = 100;
    return static_cast<int>(percent);
}

void PlayerAbilityLayer::setStarShow() {
    if (score_ >= star3_ && !starShown_[2]) {
        starShown_[2] = true;
        createStarArm(starArmatures_[2], 3);
    }
    if (score_ >= star2_ && !starShown_[1]) {
        starShown_[1] = true;
        createStarArm(starArmatures_[1], 2);
    } else if (score_ >= star1_ && !starShown_[0]) {
        starShown_[0] = true;
        createStarArm(starArmatures_[0], 1);
    }
    if (progressBar_)
        progressBar_->setPercent(progressPercent(score_, star1_, star2_, star3_));
}

void PlayerAbilityLayer::createStarArm(engine::Armature* star, int n) {
    (void)n;
    ++starsInFlight_;
    musicStarBegin();
    if (!star) {
        --starsInFlight_;
        return;
    }
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    const engine::Vec2 from = star->getPosition();
    const engine::Vec2 to(0, 0);
    engine::BezierConfig path;
    path.endPosition = to;
    path.controlPoint1 = engine::Vec2(from.x > 0 ? from.x - 300 : from.x + 300, from.y);
    path.controlPoint2 = engine::Vec2(from.x + 0.75f * (0 - from.x), from.y - 400);
    float duration = from.x < 0 ? distance(from, to) / visibleHeight + 1.2f
                                : distance(engine::Vec2(from.x, from.y - 400), to) / (visibleHeight / 1.2f);
    star->setVisible(true);
    star->getAnimation()->setFrameEventCallFunc([star](engine::Bone*, const std::string& event, int, int) {
        if (event == "to_fly")
            star->getAnimation()->play("vfx_goalStar_fly");
    });
    star->getAnimation()->play("vfx_goalStar_add");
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
    --starsInFlight_;
}

void PlayerAbilityLayer::setGoalState() {
    if (goalLabel_)
        goalLabel_->setStringValue(number(gainGoalNum_) + ":" + number(goalNumber_));
}

void PlayerAbilityLayer::allInited() {
    play("target");
    if (!UiConfigRead::getInstance()->getHaveGuid(UserData::sharedUserData()->currentLevel))
        return;
    LevelDialogs* dialogs = LevelDialogs::installed();
    if (engine::Node* overlay = dialogs ? dialogs->createTutorialOverlay() : nullptr)
        addChild(overlay, kTutorialZ, kTutorialTag);
}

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
    int level = UserData::sharedUserData()->currentLevel;
    global->setGiftShow(level > 5);
    global->setGiftOrGame(level > 5);
    replaceSceneWithLoading();
}

void PlayerAbilityLayer::gotoLevelScrollLayer() {
    GlobalData::sharedGlobalData()->setGiftOrGame(true);
    replaceSceneWithLoading();
}

void PlayerAbilityLayer::goToNextLevel() {
    UserData* user = UserData::sharedUserData();
    UiConfigRead* config = UiConfigRead::getInstance();
    if (user->currentLevel < config->getMaxConfigLevel("EmigratedLeve/Level_%d.json"))
        ++user->currentLevel;
    if (config->levelCount < user->currentLevel) {
        if (LevelExits* exits = LevelExits::installed())
            engine::Director::getInstance()->replaceScene(exits->createMainScene(kMainScenePage));
        else
            engine::log("PlayerAbilityLayer: no level exits installed; the level stays");
        return;
    }
    GlobalData* global = GlobalData::sharedGlobalData();
    global->setGiftShow(user->currentLevel > 5);
    global->setGiftOrGame(user->currentLevel > 5);
    replaceSceneWithLoading();
}

void PlayerAbilityLayer::redisplayMainUi() {
    buyDialog_ = nullptr;
    refreshShow();
}

PlayerAbilityLayer::Progress PlayerAbilityLayer::getProgress() const {
    Progress progress;
    progress.gainGoalNum = gainGoalNum_;
    progress.launchedIcons = launchedIcons_;
    progress.popped = popped_;
    progress.gameWin = gameWin_;
    progress.isWin = isWin_;
    progress.useComplete = useComplete_;
    progress.usedGameOver = usedGameOver_;
    progress.overWhileIconsFly = overWhileIconsFly_;
    progress.allInited = allInited_;
    progress.completionLock = completionLock_;
    return progress;
}

void PlayerAbilityLayer::printDebugMsg() const {
    engine::log("%s", std::string(71, '=').c_str());
    engine::log(
        "gain_goalnum = %d    _gain_goalnum = %d    ball_number = %d    game_win = %d   used_gameover = %d   "
        "use_complate = %d",
        gainGoalNum_, launchedIcons_, shots_, gameWin_, usedGameOver_, useComplete_);
    engine::log(
        "all_inited = %d      used_gameover_but_goalarm_fly = %d    is_win = %d   sign_gain_goal = %d ",
        allInited_, overWhileIconsFly_, isWin_, popped_);
}

// --- props, shots, revive ---

bool PlayerAbilityLayer::playCanTakeProp() const {
    ReadyBubbles* ready = board_->getReadyBubbles();
    return ready && ready->getCurrentBubble() && ready->canPlay() && !ready->isBusy() && shots_ > 0 &&
           gainGoalNum_ < goalNumber_;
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
    if (type == engine::TouchEventType::Moved)
        return;
    widget->runAction(engine::ScaleTo::create(kPressTime, restScale));
    if (type != engine::TouchEventType::Ended)
        return;
    for (int i = 0; i < 3; ++i) {
        if (widget->getTag() != kSlotTags[i])
            continue;
        if (slotSelected_[i]) {
            play("selectprop");
        } else if (slotCount_[i] > 0) {
            play("selectprop");
            changeUseSkillFlag(i == 0, i == 1, i == 2);
            applySlotEffect(i + 1);
        } else {
            addBuyUi(slotProp_[i]);
        }
    }
}

float PlayerAbilityLayer::slotRestScale(const engine::Widget* widget) const {
    for (int i = 0; i < 3; ++i) {
        if (widget->getTag() == kSlotTags[i])
            return slotScales_[i];
    }
    return 1.0f;
}

void PlayerAbilityLayer::applySlotEffect(int slot) {
    Shoot* bubble = board_->getReadyBubbles()->getFirstBubble();
    if (!bubble)
        bubble = board_->getReadyBubbles()->getCurrentBubble();
    if (!bubble)
        return;
    if (slot == 1)
        bubble->changeToZhaDan();
    else if (slot == 2)
        bubble->changeToHuoQiu();
    else if (slot == 3)
        bubble->changeToCaiQiu();
}

void PlayerAbilityLayer::changeUseSkillFlag(bool first, bool second, bool third) {
    const bool next[3] = {first, second, third};
    GlobalData* global = GlobalData::sharedGlobalData();
    for (int i = 0; i < 3; ++i) {
        if (slotSelected_[i])
            ++slotCount_[i];  // the prop chosen before goes back to the stock
        if (next[i])
            --slotCount_[i];
        slotSelected_[i] = next[i];
    }
    for (int i = 0; i < 3; ++i)
        global->SetXXSkillNum(slotProp_[i], slotCount_[i]);
}

void PlayerAbilityLayer::cleanUseSkillFlag() {
    for (bool& selected : slotSelected_)
        selected = false;
}

void PlayerAbilityLayer::addBuyUi(int prop) {
    play("btn");
    GlobalData::sharedGlobalData()->setBuySkillType(prop);
    LevelDialogs* dialogs = LevelDialogs::installed();
    engine::Node* dialog = dialogs ? dialogs->createBuyDialog() : nullptr;
    if (!dialog)
        return;
    addChild(dialog, kBuyDialogZ);
    buyDialog_ = dialog;
}

const LAVEBUBBLECOLOR* PlayerAbilityLayer::chooseShotTint(const std::vector<LAVEBUBBLECOLOR>& tints,
                                                          int shots) {
    for (const LAVEBUBBLECOLOR& tint : tints) {
        if (tint.num > shots)
            return &tint;
    }
    return nullptr;
}

void PlayerAbilityLayer::reduceBubble(int n) {
    checkGameCollect();
    cleanUseSkillFlag();
    engine::NotificationCenter::getInstance()->postNotification(kShootNotification);
    play("shoot");
    shots_ -= n;
    // Once the goal is met the completion throws the shots that are left as a bonus: those are
    // not the player's.
    (completionLock_ ? bonusThrows_ : shotsFired_) += n;
    if (shotCounter_)
        shotCounter_->setString(number(shots_));
    tintShotCounter();
}

void PlayerAbilityLayer::tintShotCounter() {
    const LAVEBUBBLECOLOR* tint = chooseShotTint(UiConfigRead::getInstance()->lavebubblecolor, shots_);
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
    overWhileIconsFly_ = false;
    if (store()->getIntegerForKey(kResurrectionKey, 0) != 0) {
        openResultDialog();
        return;
    }
    openOfferDialog();
}

void PlayerAbilityLayer::openOfferDialog() {
    store()->setIntegerForKey(kResurrectionKey, store()->getIntegerForKey(kResurrectionKey, 0) + 1);
    store()->flush();
    usedGameOver_ = false;
    const double r = randomUnit();
    const bool videoReady = OpJni::callIsVideoReady();
    const bool rated = store()->getBoolForKey(kRateKey, false);
    const bool rateCandidate = !rated && UserData::sharedUserData()->currentLevel >= kRateOrReviveLevel;
    bool revive = true;
    if (rateCandidate)
        revive = videoReady && static_cast<int>(100 * r) < kReviveChancePercent;
    LevelDialogs* dialogs = LevelDialogs::installed();
    if (!dialogs)
        return;
    openDialog(revive ? dialogs->createReviveDialog() : dialogs->createRateDialog(), kOfferTag);
}

void PlayerAbilityLayer::add3Bubble(bool free) {
    shots_ += UiConfigRead::getInstance()->add3BubbleNum;
    if (!free) {
        GlobalData* global = GlobalData::sharedGlobalData();
        global->SetUserGold(global->GetUserGold() - kReviveCost);
    }
    reduceBubble(0);
    board_->initReadyBubble();
    usedGameOver_ = false;
}

void PlayerAbilityLayer::GameResurrection() {
    // Without the offer on the HUD this revive was given already (a video paid after a rating).
    if (!getChildByTag(kOfferTag))
        return;
    removeChildByTag(kOfferTag);
    play("buy");
    shots_ += 3;
    reduceBubble(0);
    board_->initReadyBubble();
    usedGameOver_ = false;
}

void PlayerAbilityLayer::lateGameResurrection() {
    scheduleOnce([this](float) { GameResurrection(); }, "late_resurrection", kLateResurrectionDelay);
}

void PlayerAbilityLayer::refreshGold() {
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
        if (sound.event)
            OpJni::onEvent(sound.event, sound.event, 1);
        return;
    }
}
