/*
 * Shows a widget layout read from a JSON file above a row of skeletal animations. init() loads the
 * layout first and gives up if that fails, then adds the armatures with their captions. The two
 * halves meet in bubble_: addArmatures stores the first armature there, and the layout's play
 * button calls popBubble, which runs it through a chain of movements driven by the animation's own
 * events.
 */
#include "app/desktop/demo/MediaDemoScene.h"

#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

namespace demo {

namespace {

// The file holds the armature's data; armature and movement are names looked up in that data, so
// they must match it exactly.
struct ArmatureSample {
    const char* file;
    const char* armature;
    const char* movement;
    const char* caption;
};

// One of each family: a bubble, a fuzzball, the black hole and the goal star.
constexpr ArmatureSample kSamples[] = {
    {"vfx_effect/vfx_hong/vfx_hong.ExportJson", "vfx_hong", "vfx_hong_Static", "bubble"},
    {"vfx_effect/vfx_maoqiu_hong/vfx_maoqiu_hong.ExportJson", "vfx_maoqiu_hong", "vfx_maoqiu_hong_Static",
     "fuzzball"},
    {"vfx_effect/heidong/heidong.ExportJson", "heidong", "heidong_Static", "black hole"},
    {"vfx_effect/vfx_GoalStar/vfx_GoalStar.ExportJson", "vfx_GoalStar", "vfx_goalStar_fly", "goal star"},
};
constexpr float kArmatureRowY = 400;
constexpr float kCaptionY = 300;
constexpr float kArmatureScale = 1.5f;

}  // namespace

engine::Scene* MediaDemoScene::scene() {
    MediaDemoScene* layer = create();
    if (!layer)
        return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

MediaDemoScene* MediaDemoScene::create() {
    auto* layer = new MediaDemoScene();
    return engine::autoreleased(layer, layer->init());
}

bool MediaDemoScene::init() {
    if (!Layer::init())
        return false;
    // The 720-unit column stays centred when a wide screen shows more than 720 units.
    const float offsetX = (engine::Director::getInstance()->getVisibleSize().width - 720) / 2;
    if (!addLayout(offsetX))
        return false;
    addArmatures(offsetX);
    setKeypadEnabled(true);
    return true;
}

bool MediaDemoScene::addLayout(float offsetX) {
    engine::Widget* root = engine::GUIReader::getInstance()->widgetFromJsonFile(kLayoutFile);
    if (!root)
        return false;
    root->setPosition(offsetX, 0);
    touchGroup_ = engine::TouchGroup::create();
    touchGroup_->addWidget(root);
    addChild(touchGroup_);
    // A layout without this button is accepted; the scene then simply has no way to pop the
    // bubble.
    if (engine::Widget* play = touchGroup_->getWidgetByName("btn_play")) {
        play->addTouchEventListener([this](engine::Widget*, engine::TouchEventType type) {
            // Acts on the lift alone, so that one press does not pop the bubble several times.
            // bubble_ is still null when this listener is set, and init() fills it before any
            // touch can arrive.
            if (type == engine::TouchEventType::Ended)
                popBubble();
        });
    }
    // The action is found by the same file name the layout was read from, so it is played after
    // widgetFromJsonFile.
    engine::ActionManagerEx::getInstance()->playActionByName(kLayoutFile, "Add");
    return true;
}

void MediaDemoScene::addArmatures(float offsetX) {
    // Four samples share the 720 units: spacing 180, with centres at 90, 270, 450 and 630 plus the
    // offset.
    const float spacing = 720.0f / (sizeof(kSamples) / sizeof(kSamples[0]));
    float x = offsetX + spacing / 2;
    for (const ArmatureSample& sample : kSamples) {
        // The data has to be loaded before Armature::create can find the armature by name.
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(sample.file);
        engine::Armature* armature = engine::Armature::create(sample.armature);
        armature->setPosition(x, kArmatureRowY);
        armature->setScale(kArmatureScale);
        armature->getAnimation()->play(sample.movement);
        addChild(armature, 1);
        // Keeps the first sample alone. It must stay the vfx_hong one, since popBubble plays that
        // armature's movements by name.
        if (!bubble_)
            bubble_ = armature;
        engine::LabelTTF* caption = engine::LabelTTF::create(sample.caption, "DejaVuSans", 24);
        caption->setPosition(x, kCaptionY);
        addChild(caption, 1);
        x += spacing;
    }
}

// Starts the removal and lets each finished movement start the next: Remove, then Add, then
// Static. A click in the middle of this starts over from Remove.
void MediaDemoScene::popBubble() {
    engine::ArmatureAnimation* animation = bubble_->getAnimation();
    animation->play("vfx_hong_Remove");
    // Once popped it comes back, then rests on its idle loop.
    animation->setMovementEventCallFunc(
        [](engine::Armature* armature, engine::MovementEventType type, const std::string& movement) {
            // Other events, such as a movement's start, must not advance the chain.
            if (type != engine::MovementEventType::Complete)
                return;
            if (movement == "vfx_hong_Remove") {
                armature->getAnimation()->play("vfx_hong_Add");
            } else if (movement == "vfx_hong_Add") {
                // Static has no branch of its own, so the chain ends here.
                armature->getAnimation()->play("vfx_hong_Static");
            }
        });
}

void MediaDemoScene::keyBackClicked() {
    engine::Director::getInstance()->end();
}

}  // namespace demo
