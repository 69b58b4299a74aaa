#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Fades the target out from opaque to transparent.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;

protected:
    FadeOut() = default;
};

}  // namespace engine
