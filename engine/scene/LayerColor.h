#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour; its alpha is the node's opacity.
class LayerColor : public Layer {
public:
    ENGINE_CREATE_FUNC(LayerColor)
    // Full design size when width and height are 0.
    static LayerColor* create(const Color4B& color, float width = 0, float height = 0);
    bool init() override { return initWithColor(Color4B(0, 0, 0, 0), 0, 0); }
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const DrawState& state) override;

protected:
    LayerColor() = default;
};

}  // namespace engine
