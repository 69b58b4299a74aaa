/*
 * Steps the director through frames without a window, and lends it the counting renderer only
 * while draws are to be counted.
 */
#include "engine/platform/HeadlessBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

namespace engine {

HeadlessBackend::HeadlessBackend(float frameWidth, float frameHeight) : director_(Director::getInstance()) {
    director_->setFrameSize(frameWidth, frameHeight);
    director_->setRenderer(nullptr);
    AudioEngine::getInstance()->setDevice(nullptr);  // the silent, recording device
}

HeadlessBackend::~HeadlessBackend() {
    // renderer_ dies with this object, so the director must not keep it; a renderer set by someone
    // else stays.
    if (director_->getRenderer() == &renderer_)
        director_->setRenderer(nullptr);
}

void HeadlessBackend::setCountingDraws(bool counting) {
    if (counting)
        director_->setRenderer(&renderer_);
    else if (isCountingDraws())
        director_->setRenderer(nullptr);
}

bool HeadlessBackend::isCountingDraws() const {
    return director_->getRenderer() == &renderer_;
}

unsigned HeadlessBackend::run(unsigned frames, float dt) {
    unsigned done = 0;
    // Checked before each frame: an end requested during the third of ten frames returns 3.
    while (done < frames && !director_->isEndRequested()) {
        if (beforeFrame)
            beforeFrame();
        director_->mainLoop(dt);
        ++done;
    }
    return done;
}

}  // namespace engine
