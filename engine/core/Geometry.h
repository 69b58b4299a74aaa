/*
 * Value types for 2D points, sizes, rectangles and affine transforms, in floats. Rectangles are
 * stored as an origin and a size, and their edges are derived on request. Transforms are combined
 * with concat(), applied to points or rectangle bounds, and undone with inverted().
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, without tolerance, so results of different calculations may differ by
    // rounding.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        float l = length();
        // The zero vector has no direction and stays zero instead of dividing by 0. (3, 4) has
        // length 5 and becomes (0.6, 0.8).
        return l > 0 ? Vec2(x / l, y / l) : Vec2();
    }
    // Angle of the vector in radians, counter-clockwise from the x axis.
    float angle() const { return std::atan2(y, x); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges count as inside.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates it, so rectangles that share just an edge or
    // corner do intersect, although intersection() then returns no size.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    // Written as negated tests so that negative and NaN sizes count as empty too.
    constexpr bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }
    // The overlap of two rectangles; a rectangle of no size where they do not overlap.
    Rect intersection(const Rect& r) const;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity. Brace initialisation follows this order, which concat() and
    // inverted() rely on.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // The transform that applies `first`, then this one.
    constexpr AffineTransform concat(const AffineTransform& first) const {
        // The order matters. A scale by 2 concatenated with a first move of (3, 0) has tx = 2 * 3
        // = 6, so the point (1, 0) lands on (8, 0); moving after scaling would give (5, 0).
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }

    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A zero determinant means the transform flattens the plane and cannot be undone. The
        // caller gets the identity, with no other sign of failure.
        if (det == 0)
            return identity();
        float inv = 1.0f / det;
        // The translation is the negated original one passed through the inverse matrix. For a
        // scale by 2 with tx = 6, det is 4 and the new tx is -12 / 4 = -3, which takes x = 8 back
        // to 0.5 * 8 - 3 = 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    // Axis-aligned bounds of a rectangle after the transform.
    Rect applyToRect(const Rect& r) const;
};

// Angles inside the geometry code are radians; 180 degrees becomes pi.
inline float degreesToRadians(float degrees) {
    return degrees * 3.14159265358979323846f / 180.0f;
}
inline float radiansToDegrees(float radians) {
    return radians * 180.0f / 3.14159265358979323846f;
}

}  // namespace engine
