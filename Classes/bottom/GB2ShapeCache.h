#pragma once

#include <map>
#include <memory>
#include <string>

#include <box2d/box2d.h>

#include "engine/core/Geometry.h"

namespace engine {
class PlistValue;
}

// One fixture template of a named body. A body's templates form a list in file order; a
// template owns its shape and the rest of its list.
class FixtureDef {
public:
    FixtureDef() = default;
    ~FixtureDef();
    FixtureDef(const FixtureDef&) = delete;
    FixtureDef& operator=(const FixtureDef&) = delete;

    std::unique_ptr<FixtureDef> next;
    b2FixtureDef fixture;  // fixture.shape points at `shape`; user data stays empty
    std::unique_ptr<b2Shape> shape;
    int callbackData = 0;  // "userdataCbValue"; kept here, not handed to Box2D
};

// One named body of a shape file: its fixture templates and the anchor point (normalised units,
// (0.5, 0.5) is the centre) at which its sprite must be anchored to match the outline.
class BodyDef {
public:
    std::unique_ptr<FixtureDef> fixtures;
    engine::Vec2 anchorPoint;
};

// Fixture templates by body name, loaded from outline property lists (pixel units, divided by
// each file's "ptm_ratio") and stamped onto Box2D bodies on request.
class GB2ShapeCache {
public:
    static GB2ShapeCache* sharedGB2ShapeCache();
    static void destroyInstance();

    // Forgets every body.
    void reset();
    // Adds the bodies of one shape file; a body name already known is replaced.
    void addShapesWithFile(const std::string& plist);
    // Creates one fixture on the body for every template of that name, in file order.
    void addFixturesToBody(b2Body* body, const std::string& shape);
    // The body's anchor point; (0, 0) for a name that is not loaded.
    engine::Vec2 anchorPointForShape(const std::string& shape) const;

    bool hasShape(const std::string& shape) const { return shapeObjects_.count(shape) != 0; }
    float getPtmRatio() const { return ptmRatio_; }

private:
    GB2ShapeCache() = default;

    std::unique_ptr<BodyDef> readBody(const engine::PlistValue& body) const;
    // Appends the templates of one "fixtures" element at *tail; returns the new tail.
    std::unique_ptr<FixtureDef>* readFixture(const engine::PlistValue& fixture,
                                             std::unique_ptr<FixtureDef>* tail) const;

    std::map<std::string, std::unique_ptr<BodyDef>> shapeObjects_;
    float ptmRatio_ = 0.0f;
};
