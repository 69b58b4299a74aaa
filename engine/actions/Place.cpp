/*
 * Instant action that sets a stored position in one go, whatever progress it is given; a null
 * target is skipped.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    return autoreleased(action, true);
}

void Place::update(float t) {
    (void)t;
    if (target_)
        target_->setPosition(position_);
}

}  // namespace engine
