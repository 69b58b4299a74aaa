#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Sine easing that starts slowly and speeds up.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);

protected:
    EaseSineIn() = default;
    float ease(float t) const override;
};

}  // namespace engine
