#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Removes the target from its parent, with clean-up.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;

protected:
    RemoveSelf() = default;
};

}  // namespace engine
