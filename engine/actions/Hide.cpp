/*
 * Instant action that hides its target, and does nothing when target_ is null.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return autoreleased(new Hide(), true);
}

void Hide::update(float t) {
    (void)t;
    if (target_)
        target_->setVisible(false);
}

}  // namespace engine
