#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Armature;
class Scene;
class TouchGroup;
}  // namespace engine

namespace demo {

// The engine's media on one screen, from the game's generated assets: a layout file with every
// widget kind, played in by its "Add" action, and a row of skeletal animations. The Play button
// pops the first bubble, which then comes back. Back ends the program.
class MediaDemoScene : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "demo/media_demo.ExportJson";

    static engine::Scene* scene();
    static MediaDemoScene* create();
    bool init() override;
    void keyBackClicked() override;

    engine::TouchGroup* touchGroup() const { return touchGroup_; }
    engine::Armature* poppingBubble() const { return bubble_; }

private:
    MediaDemoScene() = default;
    bool addLayout(float offsetX);
    void addArmatures(float offsetX);
    void popBubble();

    engine::TouchGroup* touchGroup_ = nullptr;  // child
    engine::Armature* bubble_ = nullptr;        // child
};

}  // namespace demo
