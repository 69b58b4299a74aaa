#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Multiplies the target's scale by a factor (uniform or per axis) over a duration.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleBy() = default;

private:
    float byX_ = 1, byY_ = 1;
    float startX_ = 1, startY_ = 1;
};

}  // namespace engine
