#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows; it covers the whole design area.
class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
