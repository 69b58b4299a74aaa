/*
 * Wraps a callable as an instant action; update hands it target_ as it stands and skips an empty
 * function, whose call would throw.
 */
#include "engine/actions/CallFuncN.h"

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    return autoreleased(action, true);
}

void CallFuncN::update(float t) {
    (void)t;
    if (function_)
        function_(target_);
}

}  // namespace engine
