#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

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
