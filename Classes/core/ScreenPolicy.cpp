#include "core/ScreenPolicy.h"

#include "data/GlobalData.h"

namespace {

// Screens taller than this (height / width) keep the design width.
const double kTallScreenRatio = 1.6;

// The visible area every screen was laid out for; empty before the start-up.
engine::Size& laidOutArea() {
    static engine::Size area;
    return area;
}

}  // namespace

ScreenPolicy::Choice ScreenPolicy::choose(float frameWidth, float frameHeight) {
    // Single precision on purpose: a 16:10 screen gives 1.600000023841858, which counts as tall.
    float ratio = frameHeight / frameWidth;
    if (static_cast<double>(ratio) > kTallScreenRatio)
        return Choice{engine::ResolutionPolicy::FixedWidth, false};
    return Choice{engine::ResolutionPolicy::FixedHeight, true};
}

void ScreenPolicy::applyAtStartUp() {
    engine::Director* director = engine::Director::getInstance();
    // Before the design resolution is set, the visible size is the screen in pixels.
    const engine::Size& frame = director->getFrameSize();
    Choice screen = choose(frame.width, frame.height);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, screen.policy);
    laidOutArea() = director->getVisibleSize();
    GlobalData* global = GlobalData::sharedGlobalData();
    global->playfieldWidth = kPlayfieldWidth;
    if (screen.sideBar)
        global->haveSideBar = true;
}

void ScreenPolicy::keepAfterResize() {
    const engine::Size& area = laidOutArea();
    if (area.width <= 0 || area.height <= 0)
        return;
    engine::Director::getInstance()->setDesignResolutionSize(area.width, area.height,
                                                             engine::ResolutionPolicy::ShowAll);
}
