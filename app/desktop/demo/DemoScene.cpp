/*
 * Builds the demo's content column and runs its tone button. scene() calls create(), whose init()
 * registers the pictures before adding the sprites that look them up by key, then adds the labels
 * and button and writes the tone file. From then on a click goes through toggleTone, which updates
 * the counter, the sound and the button's caption. toneEffect_ ties these together: 0 means that
 * no tone is playing, and onExit uses it to silence a tone still looping.
 */
#include "app/desktop/demo/DemoScene.h"

#include "app/desktop/demo/DemoButton.h"
#include "app/desktop/demo/DemoLayout.h"
#include "app/desktop/demo/DemoPictures.h"
#include "app/desktop/demo/DemoTone.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace demo {

namespace {

// The length of this list sets how many bubbles the row has and how far apart they stand.
constexpr engine::Color3B kBubbleColors[] = {{235, 70, 70},  {245, 170, 40}, {240, 230, 70},
                                             {80, 200, 100}, {70, 150, 240}, {170, 90, 230}};
constexpr engine::Color3B kButtonColor{250, 140, 40};
constexpr float kFadeSeconds = 1.5f;

}  // namespace

engine::Scene* DemoScene::scene() {
    DemoScene* layer = create();
    if (!layer)
        return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

DemoScene* DemoScene::create() {
    auto* layer = new DemoScene();
    return engine::autoreleased(layer, layer->init());
}

bool DemoScene::init() {
    // A failure here makes create() and scene() return null, before any child has been added.
    if (!Layer::init() || !DemoPictures::registerAll())
        return false;
    // The 720-unit column stays centred when a wide screen shows more than 720 units.
    const float offsetX = (engine::Director::getInstance()->getVisibleSize().width - 720) / 2;
    // The offset is half of the spare width: a visible width of 960 gives 120, and 720 gives 0.
    addBackground(offsetX);
    addSprites(offsetX);
    addLabels(offsetX);
    addButton(offsetX);
    // The path is empty when the file cannot be written; the scene still opens, and the button
    // then just counts clicks.
    tonePath_ = DemoTone::writeToWritableFolder();
    setKeypadEnabled(true);
    return true;
}

void DemoScene::addBackground(float offsetX) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The backdrop covers the whole visible size and so takes no offsetX, unlike the items of the
    // column. Its order of -1 keeps it behind them.
    addChild(
        engine::LayerColor::create(engine::Color4B(kBackgroundColor, 255), visible.width, visible.height),
        -1);

    auto* panel = engine::LayerColor::create(engine::Color4B(kPanelColor, 255), kPanelRect.size.width,
                                             kPanelRect.size.height);
    panel->setPosition(kPanelRect.origin.x + offsetX, kPanelRect.origin.y);
    addChild(panel);
    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity), kShadeRect.size.width,
                                             kShadeRect.size.height);
    shade->setPosition(kShadeRect.origin.x + offsetX, kShadeRect.origin.y);
    addChild(shade);
}

void DemoScene::addSprites(float offsetX) {
    auto* square = engine::Sprite::create(DemoPictures::kSquare);
    square->setPosition(kTintedSpriteCenter.x + offsetX, kTintedSpriteCenter.y);
    square->setColor(kTint);
    addChild(square);

    auto* spinner = engine::Sprite::create(DemoPictures::kSpinner);
    spinner->setPosition(kSpinnerCenter.x + offsetX, kSpinnerCenter.y);
    // Each round turns by 90 degrees in one second, so a full turn takes four. The fade is a
    // separate action so that both run at once.
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, kSpinnerDegreesPerSecond)));
    // One cycle lasts 3 seconds, down to opacity 60 and back to 255, so each repeat begins where
    // the last one ended.
    spinner->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeTo::create(kFadeSeconds, 60), engine::FadeTo::create(kFadeSeconds, 255)})));
    addChild(spinner);

    const int count = static_cast<int>(sizeof kBubbleColors / sizeof kBubbleColors[0]);
    // Six colours give a pitch of 120; the half step in the loop centres each bubble in its slot,
    // at 60, 180 and on to 660.
    const float pitch = 720.0f / count;
    for (int i = 0; i < count; ++i) {
        auto* bubble = engine::Sprite::create(DemoPictures::kBubble);
        bubble->setPosition(offsetX + pitch * (i + 0.5f), kBubbleRowY);
        bubble->setColor(kBubbleColors[i]);
        addChild(bubble);
    }
}

void DemoScene::addLabels(float offsetX) {
    auto* title = engine::LabelTTF::create("Bubble engine", "DejaVuSans-Bold", kTitleFontSize);
    title->setPosition(kTitleCenter.x + offsetX, kTitleCenter.y);
    addChild(title);

    // The '0' names the character in the first cell, so the text may hold digits alone, as a click
    // count does. The cell size must match the one digitCell paints.
    counter_ = engine::LabelAtlas::create("0", DemoPictures::kDigits, kDigitWidth, kDigitHeight, '0');
    if (counter_) {
        counter_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        counter_->setPosition(kCounterCenter.x + offsetX, kCounterCenter.y);
        counter_->setColor(engine::Color3B(255, 240, 200));
        addChild(counter_);
    }
}

void DemoScene::addButton(float offsetX) {
    auto* button = DemoButton::create(DemoPictures::kButton, [this] { toggleTone(); });
    if (!button)
        return;
    button->setPosition(kButtonCenter.x + offsetX, kButtonCenter.y);
    button->setColor(kButtonColor);
    buttonLabel_ = engine::LabelTTF::create("Play tone", "DejaVuSans-Bold", 36);
    const engine::Size size = button->getContentSize();
    // The label is a child of the button, so its position is in the button's own space: (150, 50)
    // for the 300 by 100 picture, without offsetX. It also moves and scales with the button.
    buttonLabel_->setPosition(size.width / 2, size.height / 2);
    buttonLabel_->setColor(engine::Color3B(40, 20, 10));
    button->addChild(buttonLabel_);
    addChild(button);
}

// Counts the click whether or not a tone can be played, then flips between playing and stopped.
void DemoScene::toggleTone() {
    ++clicks_;
    if (counter_)
        counter_->setString(std::to_string(clicks_));
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (toneEffect_ != 0) {
        audio->stopEffect(toneEffect_);
        toneEffect_ = 0;
    } else if (!tonePath_.empty()) {
        toneEffect_ = audio->playEffect(tonePath_, true);
    }
    // The caption follows the id rather than the click, so it stays "Play tone" when there is no
    // file or playEffect returns 0. buttonLabel_ is set by then, because addButton fills it before
    // the button joins the scene.
    buttonLabel_->setString(toneEffect_ != 0 ? "Stop tone" : "Play tone");
}

void DemoScene::keyBackClicked() {
    engine::Director::getInstance()->end();
}

void DemoScene::onExit() {
    // The tone loops, so it would outlast the scene if it were not stopped here. Clearing the id
    // afterwards makes isTonePlaying() false and a later click start afresh.
    if (toneEffect_ != 0)
        engine::AudioEngine::getInstance()->stopEffect(toneEffect_);
    toneEffect_ = 0;
    Layer::onExit();
}

}  // namespace demo
