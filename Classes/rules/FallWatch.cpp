/*
 * Keeps one timer entry per falling bubble across calls and removes those that stay slow or remain
 * watched too long. Each update drops stale entries, advances the timers during a walk of the
 * world's bodies, then removes the expired bubbles.
 */
#include "rules/FallWatch.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "board/Shoot.h"
#include "board/TouchListener.h"

FallWatch::Watched& FallWatch::watch(Shoot* bubble) {
    for (Watched& entry : watched_) {
        if (entry.bubble.get() == bubble) {
            return entry;
        }
    }
    watched_.push_back(Watched{bubble, 0, 0});
    return watched_.back();
}

void FallWatch::forgetGone() {
    watched_.erase(std::remove_if(watched_.begin(), watched_.end(),
                                  [](const Watched& entry) {
                                      // A bubble without a body or a parent has already left play,
                                      // so its entry and the reference it holds go.
                                      return !entry.bubble->GetBody() || !entry.bubble->getParent();
                                  }),
                   watched_.end());
}

int FallWatch::update(b2World* world, float interval) {
    forgetGone();
    if (!world) {
        return 0;
    }
    std::vector<Shoot*> resting;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        Shoot* bubble = TouchListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer));
        if (!bubble || !bubble->getIsfall()) {
            continue;
        }
        Watched& entry = watch(bubble);
        entry.watched += interval;
        // One fast check resets the rest time: at an interval of 0.5, four slow checks in a row
        // reach 2.0.
        entry.rest = body->GetLinearVelocity().Length() < kRestSpeed ? entry.rest + interval : 0.0f;
        if (entry.rest >= kMaxRest || entry.watched >= kMaxWatch) {
            resting.push_back(bubble);
        }
    }
    // Taken off after the walk: each takes its body out of the list walked above.
    for (Shoot* bubble : resting) {
        bubble->removeBubble2();
    }
    forgetGone();
    return static_cast<int>(resting.size());
}
