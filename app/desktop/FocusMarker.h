#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LayerColor;
}

// The frame drawn around the button that has the keyboard's focus: a bright border with a dark
// rim, so that it shows on light and dark pictures alike. The director draws it over the scene
// (its overlay); it is no part of any scene.
class FocusMarker : public engine::Node {
public:
    ENGINE_CREATE_FUNC(FocusMarker)
    bool init() override;

    // Frames `area` (world space), a little outside it.
    void frame(const engine::Rect& area);

private:
    FocusMarker() = default;
    void placeEdges(engine::LayerColor* const edges[4], const engine::Rect& area, float width);

    engine::LayerColor* rim_[4] = {};     // children
    engine::LayerColor* border_[4] = {};  // children
};
