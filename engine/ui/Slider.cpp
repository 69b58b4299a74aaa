/*
 * Turns finger positions on a bar into a percentage and shows it with a ball and a cropped
 * progress picture. The touch handlers pass the world point to dragTo(), which stores the result
 * of percentAt() through setPercent() and then tells the listener. layoutRenderers() derives the
 * ball's place and the crop from percent_, while updateLook() chooses which ball picture is
 * visible.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

namespace engine {

bool Slider::init() {
    Widget::init();
    setTouchEnabled(true);
    bar_ = addRendererSprite(0);
    progress_ = addRendererSprite(1);
    ball_ = addRendererSprite(2);
    ballPressed_ = addRendererSprite(3);
    ballDisabled_ = addRendererSprite(4);
    // updateLook() uses the three ball sprites without null checks, so they must exist by now.
    updateLook();
    return true;
}

void Slider::loadBarTexture(const std::string& path) {
    // Only the bar picture sets the widget's size, and that width is the ball's range.
    if (loadSpriteTexture(bar_, path))
        setContentSize(bar_->getContentSize());
    layoutRenderers();
}

void Slider::loadProgressBarTexture(const std::string& path) {
    progressSize_ = loadSpriteTexture(progress_, path) ? progress_->getTexture()->getContentSize() : Size();
    layoutRenderers();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    loadSpriteTexture(ball_, normal);
    // An empty path leaves the flag false, and updateLook() then keeps the normal ball for that
    // state.
    hasBallPressed_ = !pressed.empty();
    loadSpriteTexture(ballPressed_, pressed);
    hasBallDisabled_ = !disabled.empty();
    loadSpriteTexture(ballDisabled_, disabled);
    updateLook();
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    layoutRenderers();
}

int Slider::percentAt(const Vec2& worldPoint) const {
    float width = getContentSize().width;
    if (width <= 0)
        return 0;
    Vec2 local = convertToNodeSpace(worldPoint);
    // A finger at 127 on a bar 300 wide gives 42.33, so 42. Points beyond the ends give 0 or 100.
    return std::clamp(static_cast<int>(std::lround(local.x / width * 100.0f)), 0, 100);
}

void Slider::dragTo(const Vec2& worldPoint) {
    // The percent is set first so that the listener reads the new value and may replace it.
    // setPercent() does not call the listener, so snapping from inside it does not recurse.
    setPercent(percentAt(worldPoint));
    // Calling a copy lets the listener replace itself while it runs.
    SliderEventListener listener = listener_;
    if (listener)
        listener(this, SliderEventType::PercentChanged);
}

bool Slider::onTouchBegan(Touch* touch) {
    RefPtr<Slider> self(this);  // listeners may drop the slider from its tree
    Widget::onTouchBegan(touch);
    dragTo(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    RefPtr<Slider> self(this);
    Widget::onTouchMoved(touch);
    dragTo(touch->getLocation());
}

void Slider::updateLook() {
    bool disabled = !isEnabled() || !isBright();
    bool showDisabled = disabled && hasBallDisabled_;
    bool showPressed = !disabled && isHighlighted() && hasBallPressed_;
    ballDisabled_->setVisible(showDisabled);
    ballPressed_->setVisible(showPressed);
    // The normal ball is the fallback, so exactly one of the three is visible.
    ball_->setVisible(!showDisabled && !showPressed);
}

void Slider::layoutRenderers() {
    if (!bar_)
        return;
    const Size& size = getContentSize();
    centre(bar_);
    // At 25 percent of a width of 200 the ball stands at 50.
    float x = size.width * static_cast<float>(percent_) / 100.0f;
    for (Sprite* ball : {ball_, ballPressed_, ballDisabled_})
        ball->setPosition(x, size.height / 2);
    // The progress picture covers the bar from its left edge up to the ball.
    progress_->setAnchorPoint(Vec2(0, 0.5f));
    progress_->setPosition(0, size.height / 2);
    if (progress_->getTexture()) {
        float shown = progressSize_.width * static_cast<float>(percent_) / 100.0f;
        progress_->setTextureRect(Rect(0, 0, shown, progressSize_.height));
    }
}

}  // namespace engine
