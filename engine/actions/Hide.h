#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Hides the target.
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace engine
