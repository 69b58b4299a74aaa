/*
 * Shows a label on a dark plate over the running scene and uses the notice itself, found by its
 * tag, as the memory of an earlier back press. backPressed adds it under kTag, or ends the
 * director when it is still there. init schedules its removal, and that alone starts the wait
 * again.
 */
#include "DesktopHostQuitNotice.h"

#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {
const engine::Color4B kPlate(20, 20, 40, 200);
const float kFontSize = 30;
const float kPadX = 28, kPadY = 16;
// Where the notice stands: low on the screen, clear of the menu's buttons.
const float kHeightShare = 0.1f;
}  // namespace

void DesktopHostQuitNotice::backPressed() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    // With no running scene there is nowhere to ask for a second press, so the first one ends the
    // game.
    if (!running || running->getChildByTag(kTag)) {
        director->end();
        return;
    }
    if (DesktopHostQuitNotice* notice = create())
        running->addChild(notice, kZOrder, kTag);
}

DesktopHostQuitNotice* DesktopHostQuitNotice::create() {
    auto* notice = new DesktopHostQuitNotice();
    return engine::autoreleased(notice, notice->init());
}

bool DesktopHostQuitNotice::init() {
    if (!Layer::init())
        return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* text = engine::LabelTTF::create(kText, "DejaVuSans-Bold", kFontSize);
    if (!text)
        return false;
    const engine::Size textSize = text->getContentSize();
    // The padding counts on both sides: text 400 wide gets a plate of 400 + 2 * 28 = 456.
    const float width = textSize.width + 2 * kPadX, height = textSize.height + 2 * kPadY;
    const float x = visible.width / 2, y = visible.height * kHeightShare;
    // The plate is the label's sibling: a tint cascades to children, and the text stays white.
    auto* plate = engine::LayerColor::create(kPlate, width, height);
    // The plate is placed by its lower left corner and the text by its middle, hence the shift by
    // half the plate's size.
    plate->setPosition(x - width / 2, y - height / 2);
    addChild(plate);
    text->setPosition(x, y);
    addChild(text);
    scheduleOnce([this](float) { removeFromParent(); }, "quit_notice", kSeconds);
    return true;
}
