/*
 * Owns the board as a child and stands between it and the game scene. Creation reads the panel
 * size, builds the board, registers this layer as its HUD and then gives the board its rules.
 * After that, touches and ticks flow down to the board, while scores, shots and sound cues come
 * back up through the BoardHud methods.
 */
#include "core/BoardHostLayer.h"

#include <box2d/box2d.h>

#include "board/ExhibitionMapLayer.h"
#include "data/BGMControl.h"
#include "data/CustomsJsonData.h"
#include "data/GlobalData.h"
#include "engine/core/Log.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Widget.h"
#include "host/OpJni.h"
#include "rules/DisappearLogic.h"

BoardHostLayer* BoardHostLayer::create(int level, engine::Node* gameScene, std::unique_ptr<b2World> world) {
    auto* host = new BoardHostLayer();
    return engine::autoreleased(host, host->init(level, gameScene, std::move(world)));
}

// The order matters: the ball count is read after the board exists, because building the board
// loads the level. A level with 30 balls and 2 gift bubbles starts with 32 shots. A board that
// cannot be built fails the whole layer, whereas missing rules are tolerated and leave a board
// without them.
bool BoardHostLayer::init(int level, engine::Node* gameScene, std::unique_ptr<b2World> world) {
    if (!Layer::init()) {
        return false;
    }
    panelSize_ = readPanelSize();
    board_ = ExhibitionMapLayer::create(level, gameScene, std::move(world));
    if (!board_) {
        engine::log("BoardHostLayer: the board of level %d cannot be built", level);
        return false;
    }
    board_->setHud(this);
    addChild(board_, 0);
    // The rule engine works on the board and belongs to it; it is created here, above both.
    if (DisappearLogic* rules = DisappearLogic::create(board_)) {
        // The width is handed over once, here; the rules are not told of a later change to the
        // global value by this layer.
        rules->setPlayfieldWidth(GlobalData::sharedGlobalData()->playfieldWidth);
        board_->addChild(rules, 0);
        board_->setRules(rules);
    }
    // The board has loaded the level file.
    shots_ = CustomsJsonData::getInstance()->ballNumber + GlobalData::sharedGlobalData()->getGiftBubbleNum();
    return true;
}

// The board scrolls and aims below the HUD's upper panel, whose size the HUD layout gives.
engine::Size BoardHostLayer::readPanelSize() {
    const engine::Size fallback(kDefaultPanelWidth, kDefaultPanelHeight);
    engine::Widget* root = engine::GUIReader::getInstance()->widgetFromJsonFile(kLayoutFile);
    // A layout that cannot be read and a layout without the panel both end in the fallback of 720
    // x 150, so the board always gets a size.
    engine::Widget* panel = root ? root->findWidgetByName(kPanelWidget) : nullptr;
    if (!panel) {
        engine::log("BoardHostLayer: no \"%s\" in %s; the upper panel is taken as %.0f x %.0f", kPanelWidget,
                    kLayoutFile, fallback.width, fallback.height);
        return fallback;
    }
    return panel->getSize();
}

// Position and bubble are ignored because nothing is drawn here; small and big scores go into the
// same sum.
void BoardHostLayer::addScore(int points, const engine::Vec2& position, Shoot* bubble) {
    (void)position;
    (void)bubble;
    score_ += points;
}

void BoardHostLayer::addBigScore(int points, const engine::Vec2& position) {
    (void)position;
    score_ += points;
}

void BoardHostLayer::play(const char* effect) {
    BGMControl::sharedSoundControl()->playEffect(effect, false);
}

void BoardHostLayer::musicBubbleRemove() {
    play("eliminate");
}
void BoardHostLayer::musicLightBubbleSpark() {
    play("lightning");
}
void BoardHostLayer::musicRockRemove() {
    play("rock");
}
void BoardHostLayer::musicBlackHoleBlast() {
    play("blackhole");
}
// Besides the sound, the bomb and flame cues report one use of the prop to the host, so calling
// them twice for one blast would count two.
void BoardHostLayer::musicBombExplode() {
    play("bomb");
    OpJni::onEvent("prop_bomb", "prop_bomb", 1);
}
void BoardHostLayer::musicFlameBubble() {
    play("fire");
    OpJni::onEvent("prop_fire", "prop_fire", 1);
}
void BoardHostLayer::musicGemBreak() {
    play("gembreak");
}
void BoardHostLayer::musicSwitchBubble() {
    play("switch");
}
void BoardHostLayer::musicBubbleDownToBucket() {
    play("b_drop_green");
}
void BoardHostLayer::musicCollideMao() {
    play("b_hit_maoqiu1");
}

// The board's answer is returned unchanged, so the board decides whether the touch is taken.
bool BoardHostLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    return board_->onTouchBegan(touch, event);
}

void BoardHostLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    board_->onTouchMoved(touch, event);
}

void BoardHostLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    board_->onTouchEnded(touch, event);
}

void BoardHostLayer::update(float dt) {
    board_->update(dt);
}
