#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Color.h"

namespace engine {

// Changes the target's opacity from its current value to another.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

private:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

}  // namespace engine
