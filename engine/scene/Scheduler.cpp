/*
 * Runs per-frame updates and keyed timers for targets that are known only by their address. One
 * call of update runs the update callbacks first, then the timers that have come due. While it
 * runs, additions go to pending lists and removals only mark entries dead, so the lists being
 * walked keep their size and order. The compact step then drops the dead entries and merges the
 * pending ones, which therefore first run in the next update. Outside an update, both kinds of
 * change are applied at once.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/core/Check.h"

namespace engine {

// The per-frame callback of one target. A dead entry is skipped by the loops and freed by the next
// compact.
struct Scheduler::UpdateEntry {
    void* target;
    int priority;
    bool paused;
    Callback callback;
    bool dead = false;
};

// A keyed callback of one target. Times are in seconds, and the target together with the key
// identifies a live timer.
struct Scheduler::Timer {
    void* target;
    std::string key;
    Callback callback;
    double interval;
    unsigned repeat;
    double delay;
    bool paused;
    // Time gathered towards the next firing. It is a double, so small frame steps add up with
    // little rounding error.
    double elapsed = 0;
    unsigned timesFired = 0;
    bool dead = false;

    // Returns true when the timer fired.
    bool advance(double dt) {
        // Fires at most once per call. With an interval of 0.5 and 0.4 already gathered, a step of
        // 0.2 fires and carries 0.1 over, which keeps the average rate steady.
        elapsed += dt;
        double threshold = timesFired == 0 ? delay : interval;
        // Without a delay the first firing waits a full interval, or comes in the first update
        // when the interval is 0.
        if (timesFired == 0 && delay <= 0)
            threshold = interval;
        if (elapsed + kTolerance < threshold)
            return false;
        elapsed -= threshold;
        // The tolerance can let a timer fire slightly early, leaving a negative rest. A rest
        // longer than the interval comes from a long frame: with an interval of 0.5, a step of 1.6
        // fires once and the missed firings are dropped instead of bunching up in later frames.
        if (elapsed < 0 || elapsed > interval)
            elapsed = 0;
        ++timesFired;
        return true;
    }
    // The first firing is not counted as a repeat: with repeat 0 the timer ends after one firing,
    // with repeat 2 after three.
    bool finished() const { return repeat != kRepeatForever && timesFired > repeat; }
};

// Defined here because the unique_ptr members need the complete entry types to delete them.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    if (!ENGINE_CHECK(target != nullptr, "Scheduler::scheduleUpdate: null target") ||
        !ENGINE_CHECK(static_cast<bool>(callback), "Scheduler::scheduleUpdate: empty callback"))
        return;
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            // A live entry is changed in place and keeps its paused state, so a target has no
            // second update. Dead entries are passed over, so a target unscheduled and scheduled
            // again within one update gets a fresh entry.
            if (entry->target == target && !entry->dead) {
                entry->priority = priority;
                entry->callback = std::move(callback);
                return;
            }
        }
    }
    auto entry = std::make_unique<UpdateEntry>(UpdateEntry{target, priority, paused, std::move(callback)});
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    // Lower priorities run first. upper_bound inserts after equal priorities, so ties run in the
    // order they were scheduled.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            // Marking is enough to stop a callback that the current update has not reached yet.
            if (entry->target == target)
                entry->dead = true;
        }
    }
    if (!updating_)
        compact();
}

void Scheduler::schedule(Callback callback, void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    // An empty callback would throw when the timer fires, a null target could never be unscheduled
    // with its owner.
    if (!ENGINE_CHECK(target != nullptr, "Scheduler::schedule: null target") ||
        !ENGINE_CHECK(static_cast<bool>(callback), "Scheduler::schedule: empty callback"))
        return;
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            if (timer->target == target && timer->key == key && !timer->dead) {
                // Only the interval and callback change; the time gathered, firing count, repeat
                // limit, delay and pause state carry on. A negative interval becomes 0, which
                // means every frame.
                timer->interval = std::max(0.0f, interval);
                timer->callback = std::move(callback);
                return;
            }
        }
    }
    auto timer = std::make_unique<Timer>(Timer{target, key, std::move(callback), std::max(0.0f, interval),
                                               repeat, std::max(0.0f, delay), paused});
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            if (timer->target == target && timer->key == key)
                timer->dead = true;
        }
    }
    if (!updating_)
        compact();
}

// The scheduler does not own its targets, so this has to run before a target goes away if its
// callbacks still reach into it.
void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            if (timer->target == target)
                timer->dead = true;
        }
    }
    if (!updating_)
        compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list)
            entry->dead = true;
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list)
            timer->dead = true;
    }
    if (!updating_)
        compact();
}

// Pending entries count and dead ones do not, so a callback asking during an update sees what it
// has just scheduled or unscheduled.
bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            if (timer->target == target && timer->key == key && !timer->dead)
                return true;
        }
    }
    return false;
}

bool Scheduler::hasUpdate(const void* target) const {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            if (entry->target == target && !entry->dead)
                return true;
        }
    }
    return false;
}

// A paused timer is not advanced, so it keeps the time already gathered: paused 0.3 into an
// interval of 1, it fires 0.7 after being resumed.
void Scheduler::pauseTarget(void* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            if (entry->target == target)
                entry->paused = true;
        }
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            if (timer->target == target)
                timer->paused = true;
        }
    }
}

void Scheduler::resumeTarget(void* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            if (entry->target == target)
                entry->paused = false;
        }
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& timer : *list) {
            if (timer->target == target)
                timer->paused = false;
        }
    }
}

// The update entry answers first, then the first live timer found. A target with neither counts as
// not paused.
bool Scheduler::isTargetPaused(const void* target) const {
    for (auto& entry : updates_) {
        if (entry->target == target && !entry->dead)
            return entry->paused;
    }
    for (auto& timer : timers_) {
        if (timer->target == target && !timer->dead)
            return timer->paused;
    }
    return false;
}

void Scheduler::update(float dt) {
    // From here until it is cleared, the lists may not grow or shrink, since the loops below hold
    // raw pointers into them.
    updating_ = true;
    // Indexes, not iterators: callbacks may schedule (into the pending lists) or unschedule
    // (marking entries dead) at any time.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* entry = updates_[i].get();
        if (entry->dead || entry->paused)
            continue;
        Callback callback = entry->callback;  // the entry may be replaced while it runs
        callback(dt);
    }
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* timer = timers_[i].get();
        if (timer->dead || timer->paused)
            continue;
        if (!timer->advance(dt))
            continue;
        // Marked dead before the callback runs, so a last firing can schedule the same key again
        // and get a new timer instead of changing this finished one.
        if (timer->finished())
            timer->dead = true;
        Callback callback = timer->callback;
        // The callback receives the nominal period, not the measured time: with a delay of 2 and
        // an interval of 0.5 it gets 2 at first, then 0.5.
        double period = timer->timesFired == 1 && timer->delay > 0 ? timer->delay : timer->interval;
        // An every-frame timer's period is the frame itself.
        callback(static_cast<float>(period > 0 ? period : dt));
    }
    updating_ = false;
    compact();
}

// Must not run while update walks the lists, because it frees entries and shifts the rest.
void Scheduler::compact() {
    auto deadUpdate = [](const std::unique_ptr<UpdateEntry>& e) { return e->dead; };
    auto deadTimer = [](const std::unique_ptr<Timer>& t) { return t->dead; };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), deadUpdate), updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), deadTimer), timers_.end());
    // Pending updates are placed by priority after existing equals, just as if they had been
    // scheduled outside an update. Entries unscheduled while still pending are never merged.
    for (auto& entry : pendingUpdates_) {
        if (entry->dead)
            continue;
        int priority = entry->priority;
        auto at =
            std::upper_bound(updates_.begin(), updates_.end(), priority,
                             [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
        updates_.insert(at, std::move(entry));
    }
    pendingUpdates_.clear();
    // Timers have no priority and are appended, so they run in the order they were scheduled.
    for (auto& timer : pendingTimers_) {
        if (!timer->dead)
            timers_.push_back(std::move(timer));
    }
    pendingTimers_.clear();
}

}  // namespace engine
