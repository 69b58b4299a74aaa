#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Widget.h"

namespace engine {
class MenuItemSprite;
class Sprite;
class TouchGroup;
}  // namespace engine

// Makes picture menu items whose pressed look is the same picture shrunk inside the normal one.
class UIUtil {
public:
    static constexpr float kPressedScale = 0.92f;
    static constexpr float kPressedInset = 0.05f;

    static UIUtil* sharedUIUtil();
    static void destroyInstance();

    // Null when either picture cannot be loaded.
    engine::MenuItemSprite* createMenuItemSprite(const std::string& normal, const std::string& selected,
                                                 engine::MenuCallback handler);
    engine::MenuItemSprite* createMenuItemSpriteBySprite(engine::Sprite* normal, engine::Sprite* selected,
                                                         engine::MenuCallback handler);

    // Where a layout drawn for the 720 x 1280 design goes so that it sits in the middle of the
    // visible area (side bars on wide screens, extra height on tall ones).
    static engine::Vec2 centredLayoutOffset();
    // The same horizontally, but kept against the top edge (top bars).
    static engine::Vec2 topLayoutOffset();
    // A touch group holding the layout file's widget tree, placed at `offset` (one of the two
    // above); null when the file yields no widget, which makes the screen's creation fail.
    static engine::TouchGroup* loadLayout(const std::string& layoutFile, const engine::Vec2& offset);
    // Gives the group's widget `name` a tag and a touch listener and returns it; null with a log
    // line naming the layout file when the layout lacks it (the screen then works without it).
    static engine::Widget* attachButton(engine::TouchGroup* group, const std::string& layoutFile,
                                        const std::string& name, int tag,
                                        engine::TouchEventListener listener);

    // A layout button's press look: it shrinks to 0.8 while the finger is on it and springs back
    // when the touch is cancelled, each in `pressTime` seconds. True when the touch ends on the
    // button, which is when the caller acts (and restores the scale as its own flow wants).
    static bool followPress(engine::Widget* widget, engine::TouchEventType type, float pressTime);

    // The visible size when the utility was first used.
    const engine::Size& getVisibleSize() const { return visibleSize_; }

private:
    UIUtil();
    engine::Size visibleSize_;
};
