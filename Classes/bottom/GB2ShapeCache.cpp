#include "bottom/GB2ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/GameLifetimes.h"
#include "data/HCSVFile.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PlistReader.h"
#include "engine/storage/PlistValue.h"

namespace {
GB2ShapeCache* g_shapeCache = nullptr;

// At exit the bodies are released before the cache itself goes.
void destroyAfterReset() {
    if (g_shapeCache)
        g_shapeCache->reset();
    GB2ShapeCache::destroyInstance();
}

// Beyond this a coordinate in metres is an authoring error, and Box2D's mass computation would
// lose all precision on it.
const float kMaxMetres = 1.0e5f;

void report(const char* message) {
    engine::log("Assert failed: %s", message);
}

// "{x,y}" in pixels; whatever is missing reads as 0.
b2Vec2 pointFromString(const std::string& text) {
    b2Vec2 point(0.0f, 0.0f);
    size_t open = text.find('{');
    size_t start = open == std::string::npos ? 0 : open + 1;
    const char* first = text.c_str() + start;
    char* end = nullptr;
    point.x = std::strtof(first, &end);
    size_t comma = text.find(',', start);
    if (comma != std::string::npos) {
        point.y = std::strtof(text.c_str() + comma + 1, &end);
    }
    return point;
}

bool isUsableNumber(float value) {
    return std::isfinite(value) && std::fabs(value) <= kMaxMetres;
}

// Material values feed Box2D's mass computation; a non-number there would spread into every
// position of the body.
// Leaves are text; converted here with clamping rather than atoi, which has no defined result for
// numbers beyond the int range.
int intOf(const engine::PlistValue& value) {
    return HCSVFile::toInt(value.text());
}
float floatOf(const engine::PlistValue& value) {
    return HCSVFile::toFloat(value.text());
}

float materialValue(const engine::PlistValue& value) {
    float number = floatOf(value);
    return std::isfinite(number) ? number : 0.0f;
}

float cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Box2D gives up (with an assertion) on outlines it cannot turn into a convex polygon of some
// area. Those are rejected here: finite, not too large, at least three points that are not welded
// together, and a convex hull with a real area.
bool isUsablePolygon(const std::vector<b2Vec2>& points) {
    std::vector<b2Vec2> unique;
    const float weld = 0.5f * b2_linearSlop;
    for (const b2Vec2& p : points) {
        if (!isUsableNumber(p.x) || !isUsableNumber(p.y)) {
            return false;
        }
        bool welded = false;
        for (const b2Vec2& q : unique) {
            if (b2DistanceSquared(p, q) < weld * weld) {
                welded = true;
                break;
            }
        }
        if (!welded) {
            unique.push_back(p);
        }
    }
    if (unique.size() < 3) {
        return false;
    }
    // Twice the hull's area is at least the largest triangle's; that is enough to know Box2D
    // will find a proper hull.
    float largest = 0.0f;
    for (size_t i = 0; i < unique.size(); ++i) {
        for (size_t j = i + 1; j < unique.size(); ++j) {
            for (size_t k = j + 1; k < unique.size(); ++k) {
                largest = std::max(largest, std::fabs(cross(unique[i], unique[j], unique[k])));
            }
        }
    }
    return largest > 1.0e-4f;
}

std::unique_ptr<FixtureDef> makeTemplate(const b2FixtureDef& material, int callbackData,
                                         std::unique_ptr<b2Shape> shape) {
    auto fixture = std::make_unique<FixtureDef>();
    fixture->fixture = material;
    fixture->shape = std::move(shape);
    fixture->fixture.shape = fixture->shape.get();
    fixture->callbackData = callbackData;
    return fixture;
}
}  // namespace

FixtureDef::~FixtureDef() {
    // Unlink the rest of the list one by one: a long list must not recurse as deep as it is long.
    std::unique_ptr<FixtureDef> rest = std::move(next);
    while (rest) {
        rest = std::move(rest->next);
    }
}

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache() {
    if (!g_shapeCache) {
        g_shapeCache = new GB2ShapeCache();
        GameLifetimes::created(GameLifetimes::Singleton::GB2ShapeCache, destroyAfterReset);
    }
    return g_shapeCache;
}

void GB2ShapeCache::destroyInstance() {
    delete g_shapeCache;
    g_shapeCache = nullptr;
}

void GB2ShapeCache::reset() {
    shapeObjects_.clear();
}

void GB2ShapeCache::addShapesWithFile(const std::string& plist) {
    std::string text;
    if (!engine::FileUtils::getInstance()->getFileData(plist, "r", text)) {
        report("Shape-file not found");
        return;
    }
    engine::PlistValue dict = engine::PlistReader::parse(text);
    if (!dict.isDict() || dict.size() == 0) {
        report("plist file empty or not existing");
        return;
    }
    const engine::PlistValue& metadata = dict["metadata"];
    int format = intOf(metadata["format"]);
    float ratio = floatOf(metadata["ptm_ratio"]);
    ptmRatio_ = ratio;
    if (format != 1) {
        report("Format not supported");
    }
    if (!std::isfinite(ratio) || ratio <= 0.0f) {
        // Every coordinate is divided by it: nothing sensible can come of this file.
        report("ptm_ratio must be a positive number");
        return;
    }
    const engine::PlistValue& bodies = dict["bodies"];
    for (const std::string& name : bodies.keys()) {
        shapeObjects_[name] = readBody(bodies[name]);
    }
}

std::unique_ptr<BodyDef> GB2ShapeCache::readBody(const engine::PlistValue& body) const {
    auto bodyDef = std::make_unique<BodyDef>();
    const b2Vec2 anchor = pointFromString(body["anchorpoint"].text());
    bodyDef->anchorPoint = engine::Vec2(anchor.x, anchor.y);
    const engine::PlistValue& fixtures = body["fixtures"];
    std::unique_ptr<FixtureDef>* tail = &bodyDef->fixtures;
    for (size_t i = 0; i < fixtures.size() && fixtures.isArray(); ++i) {
        tail = readFixture(fixtures.at(i), tail);
    }
    return bodyDef;
}

std::unique_ptr<FixtureDef>* GB2ShapeCache::readFixture(const engine::PlistValue& fixture,
                                                        std::unique_ptr<FixtureDef>* tail) const {
    b2FixtureDef material;
    material.filter.categoryBits = static_cast<uint16>(intOf(fixture["filter_categoryBits"]));
    material.filter.maskBits = static_cast<uint16>(intOf(fixture["filter_maskBits"]));
    material.filter.groupIndex = static_cast<int16>(intOf(fixture["filter_groupIndex"]));
    material.friction = materialValue(fixture["friction"]);
    material.density = materialValue(fixture["density"]);
    material.restitution = materialValue(fixture["restitution"]);
    material.isSensor = intOf(fixture["isSensor"]) != 0;
    int callbackData = intOf(fixture["userdataCbValue"]);

    const std::string& type = fixture["fixture_type"].text();
    if (type == "POLYGON") {
        const engine::PlistValue& polygons = fixture["polygons"];
        for (size_t p = 0; p < polygons.size() && polygons.isArray(); ++p) {
            const engine::PlistValue& outline = polygons.at(p);
            std::vector<b2Vec2> vertices;
            // Box2D takes at most b2_maxPolygonVertices points; the rest of an outline is dropped.
            for (size_t v = 0; v < outline.size() && outline.isArray() && v < b2_maxPolygonVertices; ++v) {
                b2Vec2 point = pointFromString(outline.at(v).text());
                vertices.push_back(b2Vec2(point.x / ptmRatio_, point.y / ptmRatio_));
            }
            if (!isUsablePolygon(vertices)) {
                report("Polygon is not a convex outline of at least three points; skipped");
                continue;
            }
            auto polygon = std::make_unique<b2PolygonShape>();
            polygon->Set(vertices.data(), static_cast<int32>(vertices.size()));
            *tail = makeTemplate(material, callbackData, std::move(polygon));
            tail = &(*tail)->next;
        }
    } else if (type == "CIRCLE") {
        const engine::PlistValue& circleData = fixture["circle"];
        float radius = floatOf(circleData["radius"]) / ptmRatio_;
        b2Vec2 centre = pointFromString(circleData["position"].text());
        centre.Set(centre.x / ptmRatio_, centre.y / ptmRatio_);
        if (!isUsableNumber(radius) || radius < 0.0f || !isUsableNumber(centre.x) ||
            !isUsableNumber(centre.y)) {
            report("Circle radius or position is not usable; skipped");
            return tail;
        }
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_radius = radius;
        circle->m_p = centre;
        *tail = makeTemplate(material, callbackData, std::move(circle));
        tail = &(*tail)->next;
    } else {
        report("Unknown fixtureType");
    }
    return tail;
}

void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& shape) {
    if (!body) {
        return;
    }
    auto it = shapeObjects_.find(shape);
    if (it == shapeObjects_.end()) {
        return;
    }
    for (FixtureDef* fixture = it->second->fixtures.get(); fixture; fixture = fixture->next.get()) {
        body->CreateFixture(&fixture->fixture);
    }
}

engine::Vec2 GB2ShapeCache::anchorPointForShape(const std::string& shape) const {
    auto it = shapeObjects_.find(shape);
    return it == shapeObjects_.end() ? engine::Vec2() : it->second->anchorPoint;
}
