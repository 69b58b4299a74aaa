/*
 * Plays retained actions in turn along one timeline. create records where each action ends,
 * startWithTarget rewinds to the first, and update turns progress back into time, finishing the
 * actions already passed before feeding the current one.
 */
#include "engine/actions/Sequence.h"

#include "engine/core/Check.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    float total = 0;
    for (FiniteTimeAction* action : actions) {
        // A null part is usually a create that failed: the rest still runs, but say so.
        if (!ENGINE_CHECK(action != nullptr, "Sequence::create: null action"))
            continue;
        action->retain();
        sequence->actions_.push_back(action);
        total += action->getDuration();
        // Durations 1, 0 and 2 give ends 1, 1 and 3.
        sequence->ends_.push_back(total);
    }
    sequence->setDuration(total);
    return autoreleased(sequence, !sequence->actions_.empty());
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_)
        action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // Nothing is started here: update starts each action when its turn comes, so it reads the
    // state its predecessors left.
    currentStarted_ = false;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_)
        actions_[current_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const float now = t * duration_;
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const float end = ends_[current_];
        // One long frame can finish several actions. The t test finishes the rest even if rounding
        // leaves now just short of end.
        if (t >= 1 || now >= end) {
            action->update(1);
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;  // the action may have stopped this sequence (target_ is then null)
        }
        // With ends 1, 1 and 3, now 2 puts the last action's start at 1 and its progress at 0.5.
        const float start = end - action->getDuration();
        action->update(action->getDuration() > 0 ? (now - start) / action->getDuration() : 1);
        break;
    }
}

}  // namespace engine
