#pragma once

#include "engine/actions/MoveBy.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves the target to a position over a duration.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

protected:
    MoveTo() = default;

private:
    Vec2 end_;
};

}  // namespace engine
