#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

// Calls a function with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    void update(float t) override;

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> function_;
};

}  // namespace engine
