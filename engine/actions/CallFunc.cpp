/*
 * Runs a stored function whenever update is called, whatever t is.
 */
#include "engine/actions/CallFunc.h"

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return autoreleased(action, true);
}

void CallFunc::update(float t) {
    (void)t;
    // Calling an empty std::function would throw std::bad_function_call.
    if (function_)
        function_();
}

}  // namespace engine
