/*
 * Instant action that takes its target off the parent, with clean-up, if target_ is set.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf(), true);
}

void RemoveSelf::update(float t) {
    (void)t;
    if (target_)
        target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
