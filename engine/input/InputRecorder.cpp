/*
 * Logs outside input by standing as the observer of both dispatchers. Each report is stamped with
 * the director's frame count and whether a frame is running, and stop() records the run's length.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

InputRecorder::InputRecorder(Director* director) : director_(director) {
    director_->getTouchDispatcher()->setObserver(this);
    director_->getKeypadDispatcher()->setObserver(this);
}

InputRecorder::~InputRecorder() {
    stop();
}

void InputRecorder::stop() {
    // A second stop, as from the destructor after an explicit one, must neither clear a later
    // observer nor change the recorded length.
    if (!watching_)
        return;
    watching_ = false;
    director_->getTouchDispatcher()->setObserver(nullptr);
    director_->getKeypadDispatcher()->setObserver(nullptr);
    log_.frames = director_->getTotalFrames();
}

void InputRecorder::onInput(InputKind kind, int id, const Vec2& location) {
    InputLogEvent event;
    event.frame = director_->getTotalFrames();
    event.inFrame = director_->isInFrame();
    event.kind = kind;
    event.id = id;
    event.x = location.x;
    event.y = location.y;
    log_.events.push_back(event);
}

}  // namespace engine
