/*
 * Fills its content box with one colour, stored as the node's colour and opacity so that parents'
 * tint and fading reach it through the draw state.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleased(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    // Both sizes must be positive: 100 x 0 keeps the full design size set by Layer::init.
    if (width > 0 && height > 0)
        setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const DrawState& state) {
    if (state.opacity == 0)
        return;
    const Size& size = getContentSize();
    // No texture is passed, so the texture rectangle is left empty.
    renderer.drawQuad(nullptr, state.transform, Rect(0, 0, size.width, size.height), Rect(0, 0, 0, 0),
                      Color4B(state.color, state.opacity));
}

}  // namespace engine
