#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class LabelAtlas;
class LabelTTF;
class Scene;
}  // namespace engine

namespace demo {

class DemoButton;

// What the engine can show so far: a colour layer with a translucent strip, a tinted sprite, a
// turning and fading sprite, a row of shaded bubbles, a text label, a digit-atlas counter and a
// button that starts and stops a looping tone. The back key ends the program.
class DemoScene : public engine::Layer {
public:
    // A new engine scene holding the demo; null when its pictures cannot be made.
    static engine::Scene* scene();
    static DemoScene* create();
    bool init() override;

    void keyBackClicked() override;
    void onExit() override;

    unsigned clicks() const { return clicks_; }
    bool isTonePlaying() const { return toneEffect_ != 0; }

protected:
    DemoScene() = default;

private:
    void addBackground(float offsetX);
    void addSprites(float offsetX);
    void addLabels(float offsetX);
    void addButton(float offsetX);
    void toggleTone();

    engine::LabelAtlas* counter_ = nullptr;
    engine::LabelTTF* buttonLabel_ = nullptr;
    std::string tonePath_;
    unsigned toneEffect_ = 0;
    unsigned clicks_ = 0;
};

}  // namespace demo
