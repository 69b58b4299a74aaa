/*
 * Instant action that shows its target, and does nothing when target_ is null.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return autoreleased(new Show(), true);
}

void Show::update(float t) {
    (void)t;
    if (target_)
        target_->setVisible(true);
}

}  // namespace engine
