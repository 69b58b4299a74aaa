#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Color.h"

namespace engine {

// Changes the target's tint to a colour over a duration.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;

private:
    Color3B end_;
    Color3B start_;
};

}  // namespace engine
