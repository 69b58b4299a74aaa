/*
 * Builds two-picture menu items and prepares layout files for screens. A screen takes one of the
 * two offsets, passes it to loadLayout() for a touch group, then names the buttons it wants in
 * that group; a button's listener can hand its events to followPress() to learn when to act. These
 * helpers are static and keep no state. The menu item helpers go through a shared instance, made
 * on first use, which holds the visible size read at its construction.
 */
#include "screens/UIUtil.h"

#include "engine/actions/ScaleTo.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

namespace {
UIUtil* instance = nullptr;
}

UIUtil* UIUtil::sharedUIUtil() {
    if (!instance)
        instance = new UIUtil();
    return instance;
}

// Clearing the pointer lets a later sharedUIUtil() build a new instance, which reads the visible
// size again.
void UIUtil::destroyInstance() {
    delete instance;
    instance = nullptr;
}

namespace {
const float kDesignWidth = 720.0f;
const float kDesignHeight = 1280.0f;
}  // namespace

// Splits the spare space evenly: a visible area of 800 x 1480 gives (40, 100). When a visible side
// is smaller than the design, that offset is negative and the layout overhangs both edges equally.
engine::Vec2 UIUtil::centredLayoutOffset() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return engine::Vec2((visible.width - kDesignWidth) / 2, (visible.height - kDesignHeight) / 2);
}

engine::Vec2 UIUtil::topLayoutOffset() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // All the spare height goes below the layout: 800 x 1480 gives (40, 200).
    return engine::Vec2((visible.width - kDesignWidth) / 2, visible.height - kDesignHeight);
}

engine::TouchGroup* UIUtil::loadLayout(const std::string& layoutFile, const engine::Vec2& offset) {
    engine::Widget* root = engine::GUIReader::getInstance()->widgetFromJsonFile(layoutFile);
    if (!root)
        return nullptr;
    engine::TouchGroup* group = engine::TouchGroup::create();
    if (!group)
        return nullptr;
    group->addWidget(root);
    group->setPosition(offset);
    return group;
}

engine::Widget* UIUtil::attachButton(engine::TouchGroup* group, const std::string& layoutFile,
                                     const std::string& name, int tag, engine::TouchEventListener listener) {
    // A null group takes the same path as a missing widget: a log line and a null result.
    engine::Widget* widget = group ? group->getWidgetByName(name) : nullptr;
    if (!widget) {
        engine::log("%s has no widget \"%s\"", layoutFile.c_str(), name.c_str());
        return nullptr;
    }
    widget->setTag(tag);
    widget->addTouchEventListener(std::move(listener));
    return widget;
}

UIUtil::UIUtil() : visibleSize_(engine::Director::getInstance()->getVisibleSize()) {}

engine::MenuItemSprite* UIUtil::createMenuItemSprite(const std::string& normal, const std::string& selected,
                                                     engine::MenuCallback handler) {
    engine::Sprite* normalSprite = engine::Sprite::create(normal);
    engine::Sprite* selectedSprite = engine::Sprite::create(selected);
    if (!normalSprite || !selectedSprite)
        return nullptr;
    return createMenuItemSpriteBySprite(normalSprite, selectedSprite, std::move(handler));
}

engine::MenuItemSprite* UIUtil::createMenuItemSpriteBySprite(engine::Sprite* normal, engine::Sprite* selected,
                                                             engine::MenuCallback handler) {
    if (!normal || !selected)
        return nullptr;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, selected, std::move(handler));
    if (!item)
        return nullptr;
    // The item places its pictures at its origin; the pressed one then moves inside the normal one.
    const engine::Size& size = selected->getContentSize();
    // The position scales with the picture, so a selected picture of 100 x 60 moves to (5, 3).
    selected->setScale(kPressedScale);
    selected->setPosition(kPressedInset * size.width, kPressedInset * size.height);
    return item;
}

bool UIUtil::followPress(engine::Widget* widget, engine::TouchEventType type, float pressTime) {
    switch (type) {
        case engine::TouchEventType::Began:
            widget->runAction(engine::ScaleTo::create(pressTime, 0.8f));
            return false;
        case engine::TouchEventType::Cancelled:
            widget->runAction(engine::ScaleTo::create(pressTime, 1.0f));
            return false;
        case engine::TouchEventType::Ended:
            // No action restores the scale here, so the widget stays shrunk until the caller runs
            // its own.
            return true;
        case engine::TouchEventType::Moved:
            return false;
    }
    return false;
}
