#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// One finger on the screen, in design coordinates (origin bottom-left, y up).
class Touch {
public:
    Touch(int id, const Vec2& location)
        : id_(id), start_(location), previous_(location), location_(location) {}

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

// The event a touch arrives with; it carries nothing the game reads, but handlers receive it.
class Event {};

}  // namespace engine
