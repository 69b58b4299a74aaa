/*
 * Routes one finger at a time to the menu's child items. A touch that begins on an item switches
 * the state from Waiting to TrackingTouch and stores the touch id; later events must match that
 * id, and an end, a cancel or leaving the stage returns to Waiting. Highlight changes go through
 * select(), and hit tests end in itemUnder().
 */
#include "engine/ui/Menu.h"

#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (!menu)
        return nullptr;
    for (MenuItem* item : items)
        menu->addChild(item);
    return menu;
}

bool Menu::init() {
    if (!Layer::init())
        return false;
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
    return true;
}

// A hidden ancestor hides the menu too, so the whole parent chain is checked.
bool Menu::visibleOnStage() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    if (!enabled_ || !visibleOnStage() || !isPointInsideClips(worldPoint))
        return nullptr;
    return itemUnder(worldPoint);
}

// Unlike itemAt(), skips the checks of the menu's enabled flag, ancestor visibility and clips.
MenuItem* Menu::itemForTouch(const Touch* touch) const {
    return itemUnder(touch->getLocation());
}

MenuItem* Menu::itemUnder(const Vec2& worldPoint) const {
    const std::vector<Node*>& children = getChildren();
    // Backwards, so where items overlap the later child wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint))
            return item;
    }
    return nullptr;
}

// Null clears the highlight. An unchanged item returns early, so selected() and unselected() run
// only on a change.
void Menu::select(MenuItem* item) {
    if (item == selectedItem_.get())
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = item;
    if (item)
        item->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // A second finger is refused while one is tracked.
    if (state_ != State::Waiting || !enabled_ || !visibleOnStage())
        return false;
    // A menu in a clipped view (the rows of a list) answers only where it can be seen.
    if (!isPointInsideClips(touch->getLocation()))
        return false;
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    state_ = State::TrackingTouch;
    trackedTouch_ = touch->getId();
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (state_ != State::TrackingTouch || touch->getId() != trackedTouch_)
        return;
    // Off every item this selects null but tracking goes on, so sliding back highlights again.
    select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (state_ != State::TrackingTouch || touch->getId() != trackedTouch_) {
        log("Menu: a touch ended that the menu was not tracking");
        return;
    }
    RefPtr<Menu> self(this);  // an activated item may remove the menu
    // Held here because select(nullptr) drops the menu's own reference. The state is reset before
    // activate(), so the callback finds the menu Waiting.
    RefPtr<MenuItem> item = selectedItem_;
    select(nullptr);
    state_ = State::Waiting;
    trackedTouch_ = -1;
    // The finger may have been lifted elsewhere without a last move.
    if (item && itemForTouch(touch) == item.get() && shouldActivate(touch, item.get()))
        item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    if (state_ != State::TrackingTouch || touch->getId() != trackedTouch_)
        return;
    select(nullptr);
    state_ = State::Waiting;
    trackedTouch_ = -1;
}

void Menu::onExit() {
    // Off the stage the finger's end will not arrive.
    select(nullptr);
    state_ = State::Waiting;
    trackedTouch_ = -1;
    Layer::onExit();
}

}  // namespace engine
