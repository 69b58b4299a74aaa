/*
 * Builds one level button for the map: a picture button in a menu of its own, with stars and
 * digits laid over it. The level is compared with the user's unlock level once, during
 * initialisation, and that result picks the picture, the enabled state and which helpers add
 * decoration. Nothing here refreshes a finished node, so new progress shows only on a newly
 * created one.
 */
#include "screens/IsLockSprite.h"

#include <string>

#include "data/UiConfigRead.h"
#include "data/UserData.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "screens/MenuEx.h"
#include "screens/UIUtil.h"

namespace {

const int kDigitWidth = 35;
const int kDigitHeight = 45;
const float kDigitScale = 0.8f;
// The gold digits dimmed to the padlock's grey card.
const engine::Color3B kLockedNumberTint(150, 150, 160);

// Star centres run to the right from 65 percent of the button's width, 80 units apart. On a button
// 600 wide they stand at x 390, 470 and 550.
engine::Vec2 starPosition(const engine::Size& button, int index) {
    return engine::Vec2(0.65f * button.width + 80.0f * index, 0.5f * button.height + 5);
}

}  // namespace

IsLockSprite* IsLockSprite::create(int level, engine::Node* target, engine::MenuCallback handler) {
    auto* node = new IsLockSprite();
    return engine::autoreleased(node, node->initWithLevel(level, target, std::move(handler)));
}

bool IsLockSprite::initWithLevel(int level, engine::Node* target, engine::MenuCallback handler) {
    (void)target;
    if (!Node::init())
        return false;
    level_ = level;
    UserData* user = UserData::sharedUserData();
    // The unlock level itself is playable: with 7 unlocked, level 7 is open and level 8 is locked.
    locked_ = level > user->GetUnlockLevel();
    const char* picture = locked_ ? kLocked : kUnlocked;
    button_ = UIUtil::sharedUIUtil()->createMenuItemSprite(picture, picture, std::move(handler));
    if (!button_)
        return false;
    const engine::Size& visible = engine::Director::getInstance()->getVisibleSize();
    button_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button_->setPosition(visible.width / 2, 0);
    // The tag carries the level to the tap handler: level 12 gets 6012, and OperationLayer::onPlay
    // subtracts the same base. Change both sides together.
    button_->setTag(level + kButtonTagBase);
    button_->setScale(kButtonScale);
    menu_ = MenuEx::create();
    if (!menu_)
        return false;
    menu_->setTouchPriority(kMenuTouchPriority);
    menu_->setPosition(0, 0);
    menu_->addChild(button_);
    addChild(menu_);
    const engine::Size& size = button_->getContentSize();
    if (locked_) {
        button_->setEnabled(false);
        // The last level shows its padlock alone.
        if (level != UiConfigRead::getInstance()->levelCount)
            addStars(button_, size, 0);
        // Its number still tells a player scrolling the map where he is.
        for (engine::Node* face : {button_->getNormalImage(), button_->getSelectedImage()})
            addLockedNumber(face, size, level);
        return true;
    }
    const int stars = user->GetLevelStarNum(level);
    const int score = user->GetLevelScore(level);
    // Each face gets its own stars and digits, so they show at rest and while pressed.
    for (engine::Node* face : {button_->getNormalImage(), button_->getSelectedImage()}) {
        addStars(face, size, stars);
        addNumbers(face, size, level, score);
    }
    return true;
}

// The first goldStars places are gold and the rest grey: 2 gives gold, gold, grey. A star whose
// picture fails to load is left out without moving the others.
void IsLockSprite::addStars(engine::Node* picture, const engine::Size& buttonSize, int goldStars) {
    for (int i = 0; i < kStars; ++i) {
        if (engine::Sprite* star = engine::Sprite::create(i < goldStars ? kGoldStar : kGreyStar)) {
            star->setPosition(starPosition(buttonSize, i));
            picture->addChild(star);
        }
    }
}

// The level number stands at 40 percent of the width, the place where an unlocked button shows its
// score.
void IsLockSprite::addLockedNumber(engine::Node* picture, const engine::Size& buttonSize, int level) {
    engine::LabelAtlas* label =
        engine::LabelAtlas::create(std::to_string(level), kDigits, kDigitWidth, kDigitHeight, '0');
    if (!label)
        return;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(kDigitScale);
    label->setColor(kLockedNumberTint);
    label->setPosition(0.4f * buttonSize.width, 0.5f * buttonSize.height);
    picture->addChild(label);
}

void IsLockSprite::addNumbers(engine::Node* picture, const engine::Size& buttonSize, int level, int score) {
    struct Text {
        std::string text;
        engine::Vec2 position;
    };
    const Text texts[] = {
        {std::to_string(level), engine::Vec2(0.14f * buttonSize.width, 0.55f * buttonSize.height)},
        {std::to_string(score), engine::Vec2(0.4f * buttonSize.width, 0.45f * buttonSize.height)},
    };
    for (const Text& text : texts) {
        engine::LabelAtlas* label =
            engine::LabelAtlas::create(text.text, kDigits, kDigitWidth, kDigitHeight, '0');
        if (!label)
            continue;
        // Anchoring at the centre lets a longer number grow equally to both sides of its position.
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setScale(kDigitScale);
        label->setPosition(text.position);
        picture->addChild(label);
    }
}
