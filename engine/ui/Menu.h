#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
// Complete here: the menu holds its selected item by RefPtr, so every file that makes or
// destroys a menu (or a subclass of it) needs the item's release().
#include "engine/ui/MenuItem.h"

namespace engine {

// A layer of menu items that takes touches as a swallowing handler (touch priority -128 unless
// set). A finger that goes down on an enabled, visible item is claimed and highlights that item;
// moving highlights whichever item is under the finger (or none); lifting the finger on the
// highlighted item activates it. The menu stands at (0, 0) unless placed elsewhere. A menu in a
// row of a TableView takes only touches inside the table's view.
//
// Subclasses may override the four touch handlers (calling these) and shouldActivate to add
// conditions, e.g. how far the finger may have travelled (Touch::getStartLocation).
class Menu : public Layer {
public:
    ENGINE_CREATE_FUNC(Menu)
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;

    static constexpr int kDefaultTouchPriority = -128;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    enum class State { Waiting, TrackingTouch };
    State getState() const { return state_; }
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    // The item a finger going down at this world point would take (enabled, visible, not clipped
    // away), or null; asks without touching.
    MenuItem* itemAt(const Vec2& worldPoint) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    Menu() = default;
    // The top-most enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch) const;
    // Asked when the finger is lifted on the highlighted item; true activates it.
    virtual bool shouldActivate(const Touch* touch, MenuItem* item) {
        (void)touch;
        (void)item;
        return true;
    }
    void select(MenuItem* item);

private:
    bool visibleOnStage() const;
    MenuItem* itemUnder(const Vec2& worldPoint) const;

    bool enabled_ = true;
    State state_ = State::Waiting;
    int trackedTouch_ = -1;
    RefPtr<MenuItem> selectedItem_;
};

}  // namespace engine
