/*
 * Maps overall progress onto rounds of one retained action: update finishes the rounds already
 * passed, restarting the action between them, then feeds it the fraction of the current round.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

#include "engine/core/Check.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    if (ENGINE_CHECK(action != nullptr, "Repeat::create: null action")) {
        action->retain();
        repeat->inner_ = action;
        repeat->times_ = times;
        repeat->setDuration(action->getDuration() * static_cast<float>(times));
    }
    return autoreleased(repeat, action != nullptr && times > 0);
}

Repeat::~Repeat() {
    if (inner_)
        inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round update has already stopped the inner action.
    if (done_ < times_)
        inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const float progress = t * static_cast<float>(times_);
    // With 3 rounds, t 0.5 gives progress 1.5: one round finished, the next at 0.5. At t 1 the
    // count comes from times_, so rounding cannot lose a round.
    const unsigned reached = t >= 1 ? times_ : static_cast<unsigned>(std::floor(progress));
    while (done_ < reached && target_) {
        inner_->update(1);
        inner_->stop();
        ++done_;
        if (done_ < times_ && target_)
            inner_->startWithTarget(target_);
    }
    if (done_ < times_ && target_)
        inner_->update(progress - static_cast<float>(done_));
}

}  // namespace engine
