/*
 * Builds an interval that carries a duration and adds no effect of its own.
 */
#include "engine/actions/DelayTime.h"

#include "engine/scene/Node.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->setDuration(duration);
    return autoreleased(action, true);
}

}  // namespace engine
