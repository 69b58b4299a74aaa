/*
 * Declares an instant action that stores a std::function, so a plain call can take its turn among
 * other actions.
 */
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;

protected:
    CallFunc() = default;

private:
    std::function<void()> function_;
};

}  // namespace engine
