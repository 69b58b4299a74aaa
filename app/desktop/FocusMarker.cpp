/*
 * Builds a hollow rectangle out of eight flat colour layers, four for the border and four for the
 * rim around it. init() creates them as children, and each frame() call only moves and resizes
 * them, so init() has to have run first.
 */
#include "app/desktop/FocusMarker.h"

#include "engine/scene/LayerColor.h"

namespace {

constexpr float kBorder = 6;
constexpr float kRim = 3;
constexpr float kOutside = 8;  // the frame stands off the button's edge

}  // namespace

bool FocusMarker::init() {
    for (int i = 0; i < 4; ++i) {
        rim_[i] = engine::LayerColor::create(engine::Color4B(40, 20, 0, 200));
        addChild(rim_[i]);
    }
    for (int i = 0; i < 4; ++i) {
        border_[i] = engine::LayerColor::create(engine::Color4B(255, 214, 40, 255));
        addChild(border_[i]);
    }
    return true;
}

void FocusMarker::placeEdges(engine::LayerColor* const edges[4], const engine::Rect& area, float width) {
    const float left = area.origin.x, bottom = area.origin.y;
    const float w = area.size.width, h = area.size.height;
    // Bottom and top run over the corners while left and right keep the area's own height. No
    // corner is covered twice, which would show as a darker patch in the half-transparent rim.
    const engine::Rect sides[4] = {
        engine::Rect(left - width, bottom - width, w + 2 * width, width),  // bottom
        engine::Rect(left - width, bottom + h, w + 2 * width, width),      // top
        engine::Rect(left - width, bottom, width, h),                      // left
        engine::Rect(left + w, bottom, width, h),                          // right
    };
    for (int i = 0; i < 4; ++i) {
        edges[i]->setPosition(sides[i].origin);
        edges[i]->setContentSize(sides[i].size);
    }
}

void FocusMarker::frame(const engine::Rect& area) {
    // A 100 by 50 button at (200, 100) gives an inner area at (192, 92) of 116 by 66, and an outer
    // one at (186, 86) of 128 by 78. With the rim's 3 units the frame ends 17 units from the
    // button.
    const engine::Rect inner(area.origin.x - kOutside, area.origin.y - kOutside,
                             area.size.width + 2 * kOutside, area.size.height + 2 * kOutside);
    placeEdges(border_, inner, kBorder);
    const engine::Rect outer(inner.origin.x - kBorder, inner.origin.y - kBorder,
                             inner.size.width + 2 * kBorder, inner.size.height + 2 * kBorder);
    placeEdges(rim_, outer, kRim);
}
