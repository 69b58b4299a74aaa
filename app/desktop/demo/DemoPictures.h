#pragma once

namespace engine {
class Texture2D;
}

namespace demo {

// The demo's pictures, drawn in code at start-up and registered in the texture cache under these
// keys, so the demo needs no files.
class DemoPictures {
public:
    static constexpr const char* kSquare = "demo/square.png";
    static constexpr const char* kBubble = "demo/bubble.png";
    static constexpr const char* kSpinner = "demo/spinner.png";
    static constexpr const char* kButton = "demo/button.png";
    // Digits 0-9 left to right, seven-segment style.
    static constexpr const char* kDigits = "demo/digits.png";

    // Draws every picture into the texture cache; false when a surface cannot be made.
    static bool registerAll();
};

}  // namespace demo
