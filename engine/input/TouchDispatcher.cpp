/*
 * Routes finger input to delegates: a touch-down is offered to the handlers in order of rising
 * priority, and its later phases go to those that claimed it. Delegates may change the list or
 * give input from inside a callback, so a delivery walks a snapshot of raw pointers while
 * dispatching_ counts the deliveries under way. Removal marks a handler dead, and compact() frees
 * it once that count is back to zero.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <set>

#include "engine/core/Check.h"
#include "engine/input/InputEntry.h"
#include "engine/input/TouchDelegate.h"

namespace engine {

struct TouchDispatcher::Handler {
    TouchDelegate* delegate;
    int priority;
    bool swallows;
    // Ids of the touches this delegate answered true to and whose end it has not yet been given.
    std::set<int> claimed;
    bool dead = false;
};

// Defined after Handler because destroying the owned handlers needs the complete type.
TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    // hasDelegate() ignores dead handlers, so a delegate removed during a delivery can be added
    // again at once, with a new handler that has no claims.
    if (!ENGINE_CHECK(delegate != nullptr, "TouchDispatcher::addTargetedDelegate: null delegate") ||
        !ENGINE_CHECK(!hasDelegate(delegate),
                      "TouchDispatcher::addTargetedDelegate: the delegate is already registered"))
        return;
    insertHandler(std::make_unique<Handler>(Handler{delegate, priority, swallowsTouches, {}}));
}

void TouchDispatcher::insertHandler(std::unique_ptr<Handler> handler) {
    // Before every handler of the same priority: the newest is asked first.
    auto at = std::lower_bound(handlers_.begin(), handlers_.end(), handler->priority,
                               [](const std::unique_ptr<Handler>& h, int p) { return h->priority < p; });
    // With priorities 0, 5, 5 in the list, a new 5 goes to index 1, ahead of both.
    handlers_.insert(at, std::move(handler));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto& handler : handlers_) {
        if (handler->delegate == delegate)
            handler->dead = true;
    }
    if (!dispatching_)
        compact();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& handler : handlers_)
        handler->dead = true;
    if (!dispatching_)
        compact();
}

// The same Handler object is moved to its new place, claims included, so touches it holds carry
// on. A delivery under way keeps its old order.
void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    auto found = std::find_if(
        handlers_.begin(), handlers_.end(),
        [delegate](const std::unique_ptr<Handler>& h) { return h->delegate == delegate && !h->dead; });
    if (!ENGINE_CHECK(found != handlers_.end(),
                      "TouchDispatcher::setPriority: the delegate is not registered"))
        return;
    // Handlers are owned through unique_ptr, so a delivery's snapshot of raw pointers stays valid.
    std::unique_ptr<Handler> handler = std::move(*found);
    // The moved-from slot is null and must go before the insert, whose search reads through the
    // pointers.
    handlers_.erase(found);
    handler->priority = priority;
    insertHandler(std::move(handler));
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [delegate](const std::unique_ptr<Handler>& h) {
        return h->delegate == delegate && !h->dead;
    });
}

std::vector<TouchDispatcher::HandlerEntry> TouchDispatcher::handlersInOrder() const {
    std::vector<HandlerEntry> entries;
    for (const auto& handler : handlers_) {
        if (!handler->dead)
            entries.push_back({handler->delegate, handler->priority, handler->swallows});
    }
    return entries;
}

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
    // Opened before the enabled_ test, so input from outside is reported even while the dispatcher
    // is disabled.
    InputEntry entry(observer_, InputKind::Began, id, location);
    if (!enabled_)
        return;
    if (touches_.count(id))
        touchCancelled(id, location);  // a lost end: close the old touch first
    std::shared_ptr<Touch> touch = std::make_shared<Touch>(id, location);
    touches_[id] = touch;
    ++dispatching_;
    // Snapshot of the handlers: a handler added while this touch is delivered is not asked.
    std::vector<Handler*> order;
    for (auto& handler : handlers_)
        order.push_back(handler.get());
    for (Handler* handler : order) {
        if (handler->dead)
            continue;
        if (handler->delegate->onTouchBegan(touch.get(), &event_)) {
            // A delegate removed inside its own callback gets no claim, yet its swallowing still
            // stops the touch here.
            if (!handler->dead)
                handler->claimed.insert(id);
            if (handler->swallows)
                break;
        }
    }
    --dispatching_;
    if (!dispatching_)
        compact();
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
    InputEntry entry(observer_, InputKind::Moved, id, location);
    deliver(id, location, Phase::Moved);
}
void TouchDispatcher::touchEnded(int id, const Vec2& location) {
    InputEntry entry(observer_, InputKind::Ended, id, location);
    deliver(id, location, Phase::Ended);
}
void TouchDispatcher::touchCancelled(int id, const Vec2& location) {
    InputEntry entry(observer_, InputKind::Cancelled, id, location);
    deliver(id, location, Phase::Cancelled);
}

void TouchDispatcher::tap(int id, const Vec2& location) {
    touchBegan(id, location);
    touchEnded(id, location);
}

// Does not look at enabled_, so a touch already down can still move and finish after disabling. An
// unknown id, such as one that went down while disabled, is ignored.
void TouchDispatcher::deliver(int id, const Vec2& location, Phase phase) {
    auto found = touches_.find(id);
    if (found == touches_.end())
        return;
    // Shared: the touch stays alive during delivery even if a handler ends it or starts another.
    std::shared_ptr<Touch> touch = found->second;
    touch->moveTo(location);
    // Forgotten before the callbacks, so a handler that starts a new touch with this id does not
    // trigger the lost-end path.
    if (phase != Phase::Moved)
        touches_.erase(found);
    ++dispatching_;
    std::vector<Handler*> order;
    for (auto& handler : handlers_)
        order.push_back(handler.get());
    for (Handler* handler : order) {
        if (handler->dead || !handler->claimed.count(id))
            continue;
        // Dropped before the call, so a claim made on a new touch of the same id inside the
        // callback is not wiped afterwards.
        if (phase != Phase::Moved)
            handler->claimed.erase(id);
        switch (phase) {
            case Phase::Moved:
                handler->delegate->onTouchMoved(touch.get(), &event_);
                break;
            case Phase::Ended:
                handler->delegate->onTouchEnded(touch.get(), &event_);
                break;
            case Phase::Cancelled:
                handler->delegate->onTouchCancelled(touch.get(), &event_);
                break;
        }
    }
    --dispatching_;
    if (!dispatching_)
        compact();
}

// Must not run while dispatching_ is above zero: the snapshots hold raw pointers to the handlers
// freed here. The order of the rest is kept.
void TouchDispatcher::compact() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const std::unique_ptr<Handler>& h) { return h->dead; }),
                    handlers_.end());
}

}  // namespace engine
