/*
 * Runs retained actions side by side on one clock. create takes the longest duration as its own,
 * update scales the shared time to each action's length, and finished_ marks those already
 * completed and stopped.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/core/Check.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        // A null part is usually a create that failed: the rest still runs, but say so.
        if (!ENGINE_CHECK(action != nullptr, "Spawn::create: null action"))
            continue;
        action->retain();
        spawn->actions_.push_back(action);
        longest = std::max(longest, action->getDuration());
    }
    spawn->setDuration(longest);
    return autoreleased(spawn, !spawn->actions_.empty());
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions_)
        action->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All are started before update runs any of them, unlike Sequence, which starts each in turn.
    for (FiniteTimeAction* action : actions_)
        action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Shorter actions were stopped when they finished. finished_ is empty before the first
        // start, hence the size check.
        if (i < finished_.size() && !finished_[i])
            actions_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i])
            continue;
        FiniteTimeAction* action = actions_[i];
        float d = action->getDuration();
        // With durations 1 and 4, t 0.5 gives now 2: the first is capped at 1, the second gets
        // 0.5. A zero-length action completes on its first update.
        float local = d > 0 ? std::min(1.0f, now / d) : 1.0f;
        if (t >= 1)
            local = 1;
        action->update(local);
        if (local >= 1) {
            finished_[i] = true;
            action->stop();
        }
    }
}

}  // namespace engine
