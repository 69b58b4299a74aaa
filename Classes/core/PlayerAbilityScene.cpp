#include "core/PlayerAbilityScene.h"

#include <box2d/box2d.h>

#include <string>

#include "data/BGMControl.h"
#include "data/GameTags.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/MobClickCpp.h"
#include "host/OpJni.h"
#include "hud/PlayerAbilityLayer.h"

namespace {
const b2Vec2 kGravity(0.0f, -15.0f);
}

engine::Scene* PlayerAbilityScene::scene() {
    umeng::MobClickCpp::startLevel(std::to_string(UserData::sharedUserData()->currentLevel));
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created, the caller still gets a scene, only an empty one.
    if (PlayerAbilityScene* layer = create())
        scene->addChild(layer, 0);
    return scene;
}

PlayerAbilityScene* PlayerAbilityScene::create() {
    auto* layer = new PlayerAbilityScene();
    return engine::autoreleased(layer, layer->init());
}

PlayerAbilityScene::PlayerAbilityScene() {
    // A new level starts with its tutorial (if it has one) not yet done.
    UserData::sharedUserData()->setIsYingdaoEnd(false);
}

PlayerAbilityScene::~PlayerAbilityScene() = default;

bool PlayerAbilityScene::init() {
    if (!engine::Layer::init())
        return false;
    OpJni::onEvent("into_level", "level_id", UserData::sharedUserData()->currentLevel);
    initWord();
    addBackground();
    addSideBars();

    effectHolder_ = engine::Sprite::create();
    effectHolder_->setScale(1.0f);
    effectHolder_->setPosition(0, 0);
    addChild(effectHolder_, 0);

    // The HUD builds the board, which takes the world over.
    PlayerAbilityLayer* hud = PlayerAbilityLayer::create(UserData::sharedUserData()->currentLevel, this,
                                                         std::move(ownedWorld_), effectHolder_);
    if (hud) {
        addChild(hud, 0);
    } else {
        world_ = nullptr;  // it went with the board that could not be built
    }

    scheduleUpdate();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTag(GameTags::kGameLayer);
    return true;
}

// Looked up each time: a HUD taken out of the scene leaves no pointer behind.
PlayerAbilityLayer* PlayerAbilityScene::getHud() const {
    // A missing child and a child of another type both come back as null, so callers have one case
    // to test.
    return dynamic_cast<PlayerAbilityLayer*>(getChildByTag(GameTags::kHudLayer));
}

void PlayerAbilityScene::initWord() {
    // `world_` is a plain second pointer to the same world. It keeps `getWorld()` working after
    // `init()` has moved `ownedWorld_` away, but it owns nothing and must not be deleted.
    ownedWorld_ = std::make_unique<b2World>(kGravity);
    world_ = ownedWorld_.get();
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
}

void PlayerAbilityScene::addBackground() {
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Sprite* background = engine::Sprite::create(kBackground);
    if (!background) {
        engine::log("PlayerAbilityScene: background %s missing; the level plays without it", kBackground);
        return;
    }
    background->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    const engine::Size& picture = background->getContentSize();
    // Width and height are scaled separately, so the picture fills the visible area even if its
    // proportions change. An empty picture keeps its scale, which avoids a division by zero.
    if (picture.width > 0 && picture.height > 0) {
        background->setScaleX(visible.width / picture.width);
        background->setScaleY(visible.height / picture.height);
    }
    addChild(background, 0);
}

void PlayerAbilityScene::addSideBars() {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (!global->haveSideBar)
        return;
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Half of what the playfield leaves free: with a visible width of 960 and a playfield of 720
    // this is 480 - 360 = 120, and the right bar starts at 840.
    float barWidth = visible.width / 2 - global->playfieldWidth / 2;
    const engine::Color4B black(0, 0, 0, kBarOpacity);
    engine::LayerColor* left = engine::LayerColor::create(black, barWidth, visible.height);
    left->setPosition(0, 0);
    // The bars sit at order 1, above the background, effect sprite and HUD at order 0.
    addChild(left, 1);
    engine::LayerColor* right = engine::LayerColor::create(black, barWidth, visible.height);
    right->setPosition(visible.width - barWidth, 0);
    addChild(right, 1);
}

bool PlayerAbilityScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    PlayerAbilityLayer* hud = getHud();
    // Without a HUD the touch is not claimed.
    return hud && hud->onTouchBegan(touch, event);
}

void PlayerAbilityScene::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (PlayerAbilityLayer* hud = getHud()) {
        hud->onTouchMoved(touch, event);
    }
}

void PlayerAbilityScene::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (PlayerAbilityLayer* hud = getHud()) {
        hud->onTouchEnded(touch, event);
    }
}

void PlayerAbilityScene::keyBackClicked() {
    BGMControl::sharedSoundControl()->playEffect("btn", false);
    if (PlayerAbilityLayer* hud = getHud()) {
        hud->keyBackClicked();
    }
}

void PlayerAbilityScene::update(float dt) {
    if (PlayerAbilityLayer* hud = getHud()) {
        hud->update(dt);
    }
    // Called after the HUD's tick, so a bomb sound queued during this frame can start in it, and
    // called without a HUD too, so waiting sounds still drain.
    BGMControl::sharedSoundControl()->upPlayEffect();
}
