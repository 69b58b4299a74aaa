#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

enum class LoadingBarDirection { Left, Right };

// A bar picture shown up to a percentage of its width, growing from the left (or the right).
class LoadingBar : public Widget {
public:
    ENGINE_CREATE_FUNC(LoadingBar)
    bool init() override;
    const char* getDescription() const override { return "LoadingBar"; }

    void loadTexture(const std::string& path);
    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setDirection(LoadingBarDirection direction);
    LoadingBarDirection getDirection() const { return direction_; }

protected:
    LoadingBar() = default;
    void layoutRenderers() override;

private:
    Sprite* bar_ = nullptr;  // child
    Size pictureSize_;
    int percent_ = 100;
    LoadingBarDirection direction_ = LoadingBarDirection::Left;
};

}  // namespace engine
