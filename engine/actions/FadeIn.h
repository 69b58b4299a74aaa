#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Fades the target in from transparent to opaque.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void update(float t) override;

protected:
    FadeIn() = default;
};

}  // namespace engine
