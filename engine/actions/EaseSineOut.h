#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Sine easing that starts fast and slows down.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

protected:
    EaseSineOut() = default;
    float ease(float t) const override;
};

}  // namespace engine
