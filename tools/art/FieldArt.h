#pragma once

#include <string>

#include "tools/art/Painter.h"

namespace art {

// The bottom field's collectors and rims. A collector is a jar seen slightly from above; its
// picture is the back (inside and back lip) and sits behind the falling bubbles, its rim's
// picture is the front (front lip and the front face with the value) and sits in front of
// them, so a caught bubble drops into the jar. Both pictures of a pair have the same size and
// share the jar's geometry, described by JarShape.
class FieldArt {
public:
    struct JarShape {
        double w, h;
        double cx, lipY, lipRx, lipRy;  // the opening: an ellipse
        double bottomHalfWidth, bottomY, corner;
        static JarShape forSize(double w, double h);
    };
    static void collector(Painter& p, double w, double h, const Colour& base);
    static void rim(Painter& p, double w, double h, const Colour& base, const std::string& value);
};

}  // namespace art
