#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

// Where the demo scene puts things, in design units of the 720-wide content column (origin
// bottom-left). The screenshot test reads the same numbers to know which pixel shows what.
namespace demo {

constexpr engine::Color3B kBackgroundColor{24, 28, 48};

// An opaque colour layer, and a half-transparent black strip across its bottom.
constexpr engine::Color3B kPanelColor{40, 150, 90};
constexpr engine::Rect kPanelRect{60, 760, 600, 300};
constexpr uint8_t kShadeOpacity = 128;
constexpr engine::Rect kShadeRect{60, 760, 600, 70};

// A white square picture tinted red.
constexpr engine::Color3B kTint{255, 64, 64};
constexpr engine::Vec2 kTintedSpriteCenter{200, 560};
constexpr int kSquareSide = 160;

// A colour wheel that turns and fades.
constexpr engine::Vec2 kSpinnerCenter{520, 560};
constexpr int kSpinnerSide = 180;
constexpr float kSpinnerDegreesPerSecond = 90;

// A row of shaded bubbles, one per colour.
constexpr float kBubbleRowY = 380;
constexpr int kBubbleSide = 84;

constexpr engine::Vec2 kTitleCenter{360, 1180};
constexpr float kTitleFontSize = 56;

// The digit-atlas counter of button clicks, inside the panel.
constexpr engine::Vec2 kCounterCenter{360, 960};
constexpr int kDigitWidth = 40;
constexpr int kDigitHeight = 64;

constexpr engine::Vec2 kButtonCenter{360, 180};

}  // namespace demo
