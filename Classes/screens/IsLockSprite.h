#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class MenuItemSprite;
}
class MenuEx;

// One level button of the level map: locked (disabled, grey stars) or unlocked (gold and grey
// stars, the level number and the best score on both of its pictures).
class IsLockSprite : public engine::Node {
public:
    static constexpr const char* kLocked = "MasterMap/level_lock.png";
    static constexpr const char* kUnlocked = "MasterMap/level_unlock.png";
    static constexpr const char* kGoldStar = "MasterMap/level_star1.png";
    static constexpr const char* kGreyStar = "MasterMap/level_star2.png";
    static constexpr const char* kDigits = "UI/UI/font/font_level&win&lose.png";
    static constexpr int kButtonTagBase = 6000;
    static constexpr int kMenuTouchPriority = 20;
    static constexpr float kButtonScale = 0.9f;
    static constexpr int kStars = 3;

    // `target` is the screen that owns the handler (kept for the callers' symmetry; not owned).
    static IsLockSprite* create(int level, engine::Node* target, engine::MenuCallback handler);
    bool initWithLevel(int level, engine::Node* target, engine::MenuCallback handler);

    int getLevel() const { return level_; }
    bool isLocked() const { return locked_; }
    engine::MenuItemSprite* getButton() const { return button_; }
    MenuEx* getMenu() const { return menu_; }

private:
    IsLockSprite() = default;
    static void addStars(engine::Node* picture, const engine::Size& buttonSize, int goldStars);
    static void addNumbers(engine::Node* picture, const engine::Size& buttonSize, int level, int score);
    static void addLockedNumber(engine::Node* picture, const engine::Size& buttonSize, int level);

    int level_ = 0;
    bool locked_ = true;
    engine::MenuItemSprite* button_ = nullptr;  // child of the menu
    MenuEx* menu_ = nullptr;                    // child
};
