#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Sine easing that starts and ends slowly.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);

protected:
    EaseSineInOut() = default;
    float ease(float t) const override;
};

}  // namespace engine
