#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/InputObserver.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchDelegate;

// Delivers touches to targeted handlers: on touch-down, handlers are asked in priority order
// (lower first; among equal priorities the most recently registered first, so that what is put
// on top later, a dialog over a screen or a child layer over its parent, is asked before what
// lies under it); a handler that answers true claims
// the touch, and if it swallows, later handlers are not asked. Moves, ends and cancellations go
// to every claimer. Handlers may be added or removed while a touch is being delivered: a removed
// handler receives nothing more, an added one takes part from the next touch event on.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool hasDelegate(const TouchDelegate* delegate) const;
    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    bool isDispatchEvents() const { return enabled_; }

    // Entry points for the backends and for tests (design coordinates).
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    // A tap: began then ended at the same place.
    void tap(int id, const Vec2& location);

    bool isTouchActive(int id) const { return touches_.count(id) != 0; }

    // A registered handler as a touch-down would ask it.
    struct HandlerEntry {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
    };
    // The live handlers in the order a touch-down asks them (for tools that ask where a tap would
    // go without giving one).
    std::vector<HandlerEntry> handlersInOrder() const;

    // Told of every touch given from outside (non-owning; null: nobody is told).
    void setObserver(InputObserver* observer) { observer_ = observer; }

private:
    struct Handler;
    enum class Phase { Moved, Ended, Cancelled };

    void insertHandler(std::unique_ptr<Handler> handler);
    void deliver(int id, const Vec2& location, Phase phase);
    void compact();

    std::vector<std::unique_ptr<Handler>> handlers_;
    std::map<int, std::shared_ptr<Touch>> touches_;
    Event event_;
    bool enabled_ = true;
    int dispatching_ = 0;
    InputObserver* observer_ = nullptr;
};

}  // namespace engine
