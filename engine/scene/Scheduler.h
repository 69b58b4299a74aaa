#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Runs per-frame updates and timers, once per frame, from Director::mainLoop.
//
// Order within a frame: first every per-frame update (lower priority first, then order of
// scheduling), then every timer in order of scheduling.
//
// Firing rule: a timer adds the frame time to its elapsed time and fires on the first frame at
// which the elapsed time reaches its delay (first firing) or its interval (later firings), with
// a tolerance of 10 microseconds so that sums of frame times that are exactly the interval in
// decimal count (30 frames of 1/60 s reach 0.5 s on the 30th frame). It fires at most once per
// frame; the excess carries into the next period, except after a stall longer than a whole
// period, when the period starts afresh. An interval of 0 fires every frame. Entries added
// during a frame start counting on the next frame; entries removed during a frame do not fire
// again, not even later in the same frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;
    static constexpr double kTolerance = 1e-5;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);
    // repeat: further firings after the first (kRepeatForever: until unscheduled).
    void schedule(Callback callback, void* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    bool hasUpdate(const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);

private:
    struct UpdateEntry;
    struct Timer;

    void compact();

    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    std::vector<std::unique_ptr<Timer>> pendingTimers_;
    bool updating_ = false;
};

}  // namespace engine
