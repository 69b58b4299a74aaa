#include "tools/anim/ArmatureTemplates.h"

#include <cmath>
#include <functional>
#include <map>

#include "tools/anim/ArmatureBuilder.h"
#include "tools/art/Colour.h"

namespace anim {

namespace {

using engine::Easing;
constexpr Field X = Field::X, Y = Field::Y, SX = Field::ScaleX, SY = Field::ScaleY, S = Field::Scale,
                R = Field::Rotation, O = Field::Opacity;
constexpr float kPi = 3.14159265f;
constexpr int kFragments = 6;
constexpr int kSparks = 3;

const std::string kSpark = "vfx_effect/fx/spark.png";
const std::string kRing = "vfx_effect/fx/ring.png";
const std::string kFragment = "vfx_effect/fx/fragment.png";
const std::string kGlow = "vfx_effect/fx/glow.png";
const std::string kPuff = "vfx_effect/fx/puff.png";
const std::string kRay = "vfx_effect/fx/ray.png";
const std::string kFlame = "vfx_effect/fx/flame.png";
const std::string kBolt = "vfx_effect/fx/bolt.png";

engine::Color3B colourOf(const std::string& name) {
    art::Colour c = art::paletteColour(name);
    return engine::Color3B(static_cast<uint8_t>(std::lround(c.r * 255)),
                           static_cast<uint8_t>(std::lround(c.g * 255)),
                           static_cast<uint8_t>(std::lround(c.b * 255)));
}

// Light tint: the colour halfway to white, so white particles glow rather than darken.
engine::Color3B pale(engine::Color3B c) {
    return engine::Color3B(static_cast<uint8_t>((c.r + 255) / 2), static_cast<uint8_t>((c.g + 255) / 2),
                           static_cast<uint8_t>((c.b + 255) / 2));
}

float cosDeg(float degrees) {
    return std::cos(degrees * kPi / 180);
}
float sinDeg(float degrees) {
    return std::sin(degrees * kPi / 180);
}

// ---- The pop kit: a body with its glow, shock ring, shards and sparks ---------------------

struct Kit {
    float size = 65;  // the body's picture size; distances scale with it
    float unit() const { return size / 65; }
};

void kitBones(ArmatureBuilder& b, const std::string& body, engine::Color3B colour, const Kit& kit) {
    b.hiddenBone("glow", kGlow, {{S, 0.9f * kit.unit()}});
    b.tint("glow", pale(colour));
    b.bone("body", body);
    b.hiddenBone("ring", kRing, {{S, 0.5f * kit.unit()}});
    b.tint("ring", pale(colour));
    for (int i = 0; i < kFragments; ++i) {
        std::string name = "frag" + std::to_string(i);
        b.hiddenBone(name, kFragment, {{S, 1.3f * kit.unit()}, {R, i * 60.0f}});
        b.tint(name, colour);
    }
    for (int i = 0; i < kSparks; ++i)
        b.hiddenBone("spark" + std::to_string(i), kSpark, {{S, 0.6f}});
}

// Idle: a slow breath, with a glint crossing the highlight near the end of each loop.
void breathe(ArmatureBuilder& b, const std::string& name, const Kit& kit) {
    b.movement(name, 60, true);
    b.key("body", 0, {{S, 1}}, Easing::SineInOut);
    b.key("body", 30, {{SX, 1.035f}, {SY, 1.035f}}, Easing::SineInOut);
    b.key("body", 60, {{S, 1}});
    float gx = -0.3f * kit.size / 2, gy = 0.35f * kit.size / 2;
    b.key("spark0", 0, {{X, gx}, {Y, gy}, {O, 0}, {S, 0.2f}});
    b.key("spark0", 44, {{O, 0}, {S, 0.2f}}, Easing::QuadOut);
    b.key("spark0", 49, {{O, 230}, {S, 0.65f}, {R, 45}}, Easing::QuadIn);
    b.key("spark0", 55, {{O, 0}, {S, 0.2f}, {R, 90}});
}

// Idle of a black hole: a steady swirl (turning anticlockwise) with a faint pulse of its glow.
void swirl(ArmatureBuilder& b, const std::string& name, int frames, float scale, engine::Color3B glow) {
    b.movement(name, frames, true);
    b.key("body", 0, {{R, 0}, {S, scale}});
    b.key("body", frames / 2, {{R, -180}, {S, scale * 1.03f}});
    b.key("body", frames, {{R, -360}, {S, scale}});
    b.key("glow", 0,
          {{O, 40}, {Field::Red, float(glow.r)}, {Field::Green, float(glow.g)}, {Field::Blue, float(glow.b)}},
          Easing::SineInOut);
    b.key("glow", frames / 2, {{O, 110}}, Easing::SineInOut);
    b.key("glow", frames, {{O, 40}});
}

// Round: a quick spin with a squash at the end and a flash of the glow.
void spin(ArmatureBuilder& b, const std::string& name, bool loop) {
    b.movement(name, 15, loop);
    b.key("body", 0, {{R, 0}, {S, 1}}, Easing::CubicInOut);
    b.key("body", 9, {{R, 360}, {S, 1.12f}}, Easing::QuadOut);
    b.key("body", 12, {{R, 360}, {SX, 1.06f}, {SY, 0.94f}}, Easing::QuadOut);
    b.key("body", 15, {{R, 360}, {S, 1}});
    b.key("glow", 0, {{O, 0}}, Easing::QuadOut);
    b.key("glow", 5, {{O, 150}}, Easing::QuadIn);
    b.key("glow", 15, {{O, 0}});
}

// Moving: stretched along the flight with a slight shiver.
void stretch(ArmatureBuilder& b, const std::string& name) {
    b.movement(name, 8, true);
    b.key("body", 0, {{SX, 0.9f}, {SY, 1.14f}}, Easing::SineInOut);
    b.key("body", 4, {{SX, 0.94f}, {SY, 1.07f}}, Easing::SineInOut);
    b.key("body", 8, {{SX, 0.9f}, {SY, 1.14f}});
    b.key("glow", 0, {{O, 70}, {SX, 0.6f}, {SY, 1.1f}, {Y, -10}});
}

// The shards and sparks flying out of a pop, from `from` to `to`.
void scatter(ArmatureBuilder& b, int from, int to, float distance, float turn) {
    for (int i = 0; i < kFragments; ++i) {
        std::string name = "frag" + std::to_string(i);
        float angle = i * 60.0f + 15;
        float reach = distance * (i % 2 ? 1.0f : 0.8f);
        b.key(name, from, {{X, 0}, {Y, 0}, {O, 0}});
        b.key(name, from + 1, {{O, 255}}, Easing::QuadOut);
        b.key(name, to,
              {{X, reach * cosDeg(angle)}, {Y, reach * sinDeg(angle)}, {O, 0}, {R, i * 60.0f + turn}});
    }
    for (int i = 0; i < kSparks; ++i) {
        std::string name = "spark" + std::to_string(i);
        float angle = i * 120.0f + 75;
        b.key(name, from, {{X, 0}, {Y, 0}, {O, 0}, {S, 0.3f}}, Easing::QuadOut);
        b.key(name, from + 2, {{O, 255}, {S, 0.8f}}, Easing::QuadOut);
        b.key(name, to,
              {{X, 0.7f * distance * cosDeg(angle)},
               {Y, 0.7f * distance * sinDeg(angle)},
               {O, 0},
               {S, 0.2f},
               {R, 180}});
    }
}

// Remove: swell, burst (the goal icon sets off at the burst), shards, ring and glow.
void pop(ArmatureBuilder& b, const std::string& name, const Kit& kit, int duration = 12) {
    int burst = duration / 2;
    b.movement(name, duration, false);
    b.key("body", 0, {{S, 1}, {O, 255}}, Easing::QuadOut);
    b.key("body", burst - 2, {{S, 1.25f}}, Easing::QuadIn);
    b.key("body", burst, {{S, 1.1f}, {O, 200}}, Easing::QuadIn, ArmatureTemplates::kPopEvent);
    b.key("body", duration - 2, {{S, 0.3f}, {O, 0}});
    b.key("glow", 0, {{O, 0}}, Easing::QuadOut);
    b.key("glow", burst, {{O, 220}, {S, 1.1f * kit.unit()}}, Easing::QuadIn);
    b.key("glow", duration, {{O, 0}, {S, 1.4f * kit.unit()}});
    b.key("ring", burst - 1, {{O, 0}, {S, 0.4f * kit.unit()}}, Easing::QuadOut);
    b.key("ring", burst, {{O, 255}}, Easing::QuadOut);
    b.key("ring", duration, {{O, 0}, {S, 1.5f * kit.unit()}});
    scatter(b, burst - 1, duration, 62 * kit.unit(), 200);
}

// Add: grows into place with an overshoot.
void appear(ArmatureBuilder& b, const std::string& name) {
    b.movement(name, 10, false);
    b.key("body", 0, {{S, 0.2f}, {O, 0}}, Easing::BackOut);
    b.key("body", 8, {{S, 1.08f}, {O, 255}}, Easing::SineOut);
    b.key("body", 10, {{S, 1}});
    b.key("glow", 0, {{O, 160}}, Easing::QuadIn);
    b.key("glow", 10, {{O, 0}});
}

// Fly (goal icon on its way to the panel): a happy wobble with a trail of sparks.
void fly(ArmatureBuilder& b, const std::string& name) {
    b.movement(name, 20, true);
    b.key("body", 0, {{R, -12}, {S, 1}}, Easing::SineInOut);
    b.key("body", 10, {{R, 12}, {S, 1.08f}}, Easing::SineInOut);
    b.key("body", 20, {{R, -12}, {S, 1}});
    b.key("glow", 0, {{O, 120}}, Easing::SineInOut);
    b.key("glow", 10, {{O, 60}}, Easing::SineInOut);
    b.key("glow", 20, {{O, 120}});
    for (int i = 0; i < kSparks; ++i) {
        std::string spark = "spark" + std::to_string(i);
        int start = i * 4;
        b.key(spark, start, {{X, 10.0f * (i - 1)}, {Y, -26}, {O, 255}, {S, 0.5f}});
        b.key(spark, start + 12, {{X, 16.0f * (i - 1)}, {Y, -52}, {O, 0}, {S, 0.15f}});
    }
}

// Collect: lands in the panel with a flash and vanishes; "end" tells the game to remove it.
void collect(ArmatureBuilder& b, const std::string& name, const Kit& kit) {
    b.movement(name, 12, false);
    b.key("body", 0, {{S, 1}, {O, 255}, {R, 0}}, Easing::QuadOut);
    b.key("body", 4, {{S, 1.4f}}, Easing::QuadIn);
    b.key("body", 10, {{S, 0.5f}, {O, 0}}, Easing::Linear, "end");
    b.key("ring", 2, {{O, 255}, {S, 0.4f * kit.unit()}}, Easing::QuadOut);
    b.key("ring", 11, {{O, 0}, {S, 1.4f * kit.unit()}});
    b.key("glow", 0, {{O, 0}}, Easing::QuadOut);
    b.key("glow", 4, {{O, 230}}, Easing::QuadIn);
    b.key("glow", 12, {{O, 0}});
}

// Hit: a jolt (squash, shake, flash), settling back to rest.
void jolt(ArmatureBuilder& b, const std::string& name, float strength) {
    b.movement(name, 12, false);
    b.key("body", 0, {{S, 1}, {R, 0}, {X, 0}}, Easing::QuadOut);
    b.key("body", 2, {{SX, 1 + 0.25f * strength}, {SY, 1 - 0.2f * strength}, {R, 10 * strength}});
    b.key("body", 5, {{SX, 1 - 0.1f * strength}, {SY, 1 + 0.15f * strength}, {R, -8 * strength}},
          Easing::BackOut);
    b.key("body", 12, {{S, 1}, {R, 0}});
    b.key("glow", 0, {{O, 0}}, Easing::QuadOut);
    b.key("glow", 2, {{O, 230}}, Easing::QuadIn);
    b.key("glow", 12, {{O, 0}});
    b.key("ring", 1, {{O, 200}, {S, 0.5f}}, Easing::QuadOut);
    b.key("ring", 10, {{O, 0}, {S, 1.2f}});
}

// ---- Templates --------------------------------------------------------------------------

using Template = std::function<bool(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error)>;

bool needPicture(const ArmatureSpec& spec, std::string& error) {
    if (spec.param("picture").empty()) {
        error = "template " + spec.templateName + " needs picture=<path>";
        return false;
    }
    return true;
}

// Everything that sits in the grid or the launcher: Static, Round, Moving, Remove, Add; goal
// icons also Fly and Collect.
bool bubbleTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    if (!needPicture(spec, error))
        return false;
    Kit kit{static_cast<float>(spec.number("size", 65))};
    const std::string& n = spec.name;
    kitBones(b, spec.param("picture"), colourOf(spec.param("colour", "white")), kit);
    if (spec.param("idle") == "swirl")
        swirl(b, n + "_Static", 90, 1, colourOf("purple"));
    else
        breathe(b, n + "_Static", kit);
    spin(b, n + "_Round", false);
    stretch(b, n + "_Moving");
    pop(b, n + "_Remove", kit);
    appear(b, n + "_Add");
    if (spec.param("goal") == "yes") {
        fly(b, n + "_Fly");
        collect(b, n + "_Collect", kit);
    }
    return true;
}

// The black hole: the bubble set, plus two hits that leave it weaker and spinning faster.
bool blackHoleTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    ArmatureSpec swirling = spec;
    swirling.params["idle"] = "swirl";
    if (!bubbleTemplate(swirling, b, error))
        return false;
    const std::string& n = spec.name;
    jolt(b, n + "_Hit", 1);
    swirl(b, n + "_Static01", 60, 0.92f, colourOf("pink"));
    jolt(b, n + "_Hit01", 1.4f);
    swirl(b, n + "_Static02", 36, 0.84f, colourOf("red"));
    return true;
}

// Props in the launcher: like a bubble, but their Round loops (the prop keeps showing off
// until it is shot), with a flame, fuse or colour cycle of their own.
bool propTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    if (!bubbleTemplate(spec, b, error))
        return false;
    engine::MovementData* round = nullptr;
    for (engine::MovementData& m : b.data().movements) {
        if (m.name == spec.name + "_Round")
            round = &m;
    }
    if (round) {
        round->loop = true;
        round->duration = 24;
        for (engine::BoneTrack& t : round->tracks) {
            if (t.bone == "glow") {
                t.keys.back().frame = 24;
                t.keys.back().pose.opacity = 60;
                t.keys.front().pose.opacity = 60;
            }
        }
    }
    return true;
}

// A cover (cloud) over a bubble: drifts gently; its removal blows it apart in puffs.
bool coverTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    if (!needPicture(spec, error))
        return false;
    const std::string& n = spec.name;
    b.bone("body", spec.param("picture"));
    for (int i = 0; i < 5; ++i)
        b.hiddenBone("puff" + std::to_string(i), kPuff, {{S, 0.6f}});
    b.movement(n + "_Static", 90, true);
    b.key("body", 0, {{X, 0}, {SX, 1}}, Easing::SineInOut);
    b.key("body", 45, {{X, 3}, {SX, 1.04f}, {SY, 0.98f}}, Easing::SineInOut);
    b.key("body", 90, {{X, 0}, {SX, 1}, {SY, 1}});
    b.movement(n + "_Remove", 15, false);
    b.key("body", 0, {{S, 1}, {O, 255}}, Easing::QuadOut);
    b.key("body", 4, {{SX, 1.2f}, {SY, 1.1f}}, Easing::QuadIn);
    b.key("body", 10, {{S, 1.5f}, {O, 0}});
    for (int i = 0; i < 5; ++i) {
        std::string puff = "puff" + std::to_string(i);
        float angle = i * 72.0f + 20;
        b.key(puff, 2, {{X, 10 * cosDeg(angle)}, {Y, 10 * sinDeg(angle)}, {O, 0}, {S, 0.5f}},
              Easing::QuadOut);
        b.key(puff, 4, {{O, 255}}, Easing::QuadOut);
        b.key(puff, 15, {{X, 55 * cosDeg(angle)}, {Y, 55 * sinDeg(angle) + 10}, {O, 0}, {S, 1.1f}});
    }
    return true;
}

// A lower piece (the star): twinkles while it waits, jumps when the bubble over it pops, and
// serves as its own goal icon.
bool pieceTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    if (!needPicture(spec, error))
        return false;
    Kit kit{static_cast<float>(spec.number("size", 60))};
    const std::string& n = spec.name;
    kitBones(b, spec.param("picture"), colourOf(spec.param("colour", "gold")), kit);
    b.movement(n + "_Static", 60, true);
    b.key("body", 0, {{R, -6}, {S, 1}}, Easing::SineInOut);
    b.key("body", 30, {{R, 6}, {S, 1.06f}}, Easing::SineInOut);
    b.key("body", 60, {{R, -6}, {S, 1}});
    b.key("glow", 0, {{O, 50}}, Easing::SineInOut);
    b.key("glow", 30, {{O, 120}}, Easing::SineInOut);
    b.key("glow", 60, {{O, 50}});
    jolt(b, n + "_Hit", 1.2f);
    fly(b, n + "_Fly");
    collect(b, n + "_Collect", kit);
    pop(b, n + "_Remove", kit);
    return true;
}

// Fuzzballs: bounce in when they appear or change colour, bounce idly, wince when hit, and
// burst into tufts when removed.
bool fuzzballTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    if (!needPicture(spec, error))
        return false;
    Kit kit{90};
    const std::string& n = spec.name;
    kitBones(b, spec.param("picture"), colourOf(spec.param("colour", "white")), kit);
    b.movement(n + "_Static", 40, true);
    b.key("body", 0, {{Y, 0}, {SX, 1.06f}, {SY, 0.94f}}, Easing::QuadOut);
    b.key("body", 8, {{Y, 10}, {SX, 0.97f}, {SY, 1.04f}}, Easing::SineInOut);
    b.key("body", 20, {{Y, 14}, {SX, 1}, {SY, 1}}, Easing::QuadIn);
    b.key("body", 34, {{Y, 0}, {SX, 0.98f}, {SY, 1.03f}}, Easing::QuadOut);
    b.key("body", 40, {{Y, 0}, {SX, 1.06f}, {SY, 0.94f}});
    b.movement(n + "_Add", 15, false);
    b.key("body", 0, {{S, 0.1f}, {Y, 30}, {O, 0}}, Easing::BackOut);
    b.key("body", 10, {{S, 1.1f}, {Y, 0}, {O, 255}}, Easing::QuadOut);
    b.key("body", 15, {{S, 1}});
    b.key("ring", 6, {{O, 220}, {S, 0.5f}}, Easing::QuadOut);
    b.key("ring", 15, {{O, 0}, {S, 1.5f}});
    b.movement(n + "_Add02", 18, false);
    b.key("body", 0, {{S, 1}, {R, 0}}, Easing::QuadIn);
    b.key("body", 6, {{S, 0.7f}, {R, 180}}, Easing::BackOut);
    b.key("body", 14, {{S, 1.15f}, {R, 360}}, Easing::QuadOut);
    b.key("body", 18, {{S, 1}, {R, 360}});
    b.key("glow", 0, {{O, 0}}, Easing::QuadOut);
    b.key("glow", 6, {{O, 255}, {S, 1.4f}}, Easing::QuadIn);
    b.key("glow", 18, {{O, 0}});
    scatter(b, 6, 18, 50, 90);
    jolt(b, n + "_Hit", 1.3f);
    pop(b, n + "_Remove", kit, 14);
    return true;
}

// The flash where a shot landed next to too few of its kind: a quick ring and spark.
bool lightballTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string&) {
    b.hiddenBone("glow", kGlow, {{S, 0.5f}});
    b.hiddenBone("ring", kRing, {{S, 0.3f}});
    b.hiddenBone("spark", kSpark);
    b.movement(spec.name, 12, false);
    b.key("glow", 0, {{O, 230}, {S, 0.3f}}, Easing::QuadOut);
    b.key("glow", 12, {{O, 0}, {S, 0.8f}});
    b.key("ring", 0, {{O, 255}, {S, 0.3f}}, Easing::QuadOut);
    b.key("ring", 12, {{O, 0}, {S, 1.1f}});
    b.key("spark", 0, {{O, 255}, {S, 1.2f}, {R, 0}}, Easing::QuadIn);
    b.key("spark", 9, {{O, 0}, {S, 0.3f}, {R, 90}});
    return true;
}

// The lightning strike across the top row: bolts fall along the row, a flash, then nothing.
bool strikeTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string&) {
    const std::string& n = spec.name;
    const float xs[] = {-300, -150, 0, 150, 300};
    b.hiddenBone("glow", kGlow, {{SX, 6}, {SY, 1.2f}});
    b.tint("glow", colourOf("yellow"));
    for (int i = 0; i < 5; ++i)
        b.hiddenBone("bolt" + std::to_string(i), kBolt, {{X, xs[i]}, {R, i % 2 ? 8.0f : -8.0f}});
    b.movement(n + "_Add", 20, false);
    b.key("glow", 0, {{O, 0}}, Easing::QuadOut);
    b.key("glow", 4, {{O, 230}}, Easing::QuadIn);
    b.key("glow", 20, {{O, 0}});
    for (int i = 0; i < 5; ++i) {
        std::string bolt = "bolt" + std::to_string(i);
        int start = (i == 2 ? 0 : (i == 1 || i == 3 ? 2 : 4));
        b.key(bolt, start, {{O, 0}, {SY, 0.3f}, {Y, 40}}, Easing::QuadOut);
        b.key(bolt, start + 2, {{O, 255}, {SY, 1.1f}, {Y, 0}}, Easing::Step);
        b.key(bolt, start + 5, {{O, 120}}, Easing::Step);
        b.key(bolt, start + 7, {{O, 255}}, Easing::QuadIn);
        b.key(bolt, start + 14, {{O, 0}, {SY, 1}});
    }
    return true;
}

// The band of light over the launcher during the bonus throw: a breathing glow with rising
// sparks, looping until the game takes it away.
bool glowBandTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string&) {
    b.bone("glow", kGlow, {{SX, 5.6f}, {SY, 1.4f}, {O, 150}});
    b.tint("glow", colourOf("gold"));
    for (int i = 0; i < 4; ++i)
        b.hiddenBone("spark" + std::to_string(i), kSpark, {{X, -270.0f + 180 * i}, {S, 0.6f}});
    b.movement(spec.name + "_run", 40, true);
    b.key("glow", 0, {{O, 110}, {SY, 1.3f}}, Easing::SineInOut);
    b.key("glow", 20, {{O, 190}, {SY, 1.6f}}, Easing::SineInOut);
    b.key("glow", 40, {{O, 110}, {SY, 1.3f}});
    for (int i = 0; i < 4; ++i) {
        std::string spark = "spark" + std::to_string(i);
        int start = (i * 10) % 40;
        b.key(spark, start, {{Y, -20}, {O, 0}});
        if (start + 2 < 40)
            b.key(spark, start + 2, {{O, 255}});
        b.key(spark, std::min(start + 26, 40), {{Y, 70}, {O, 0}, {R, 120}});
    }
    return true;
}

// A collector's tube: nothing at rest; a bubble caught sends a glow and sparks up out of it.
bool tubeTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string&) {
    b.hiddenBone("glow", kGlow, {{SX, 1.2f}, {SY, 0.7f}});
    b.tint("glow", colourOf("gold"));
    b.hiddenBone("ray", kRay, {{SX, 2.5f}, {SY, 0.6f}, {Y, 40}});
    for (int i = 0; i < kSparks; ++i)
        b.hiddenBone("spark" + std::to_string(i), kSpark, {{X, -30.0f + 30 * i}, {S, 0.5f}});
    b.movement(spec.name + "_emit", 18, false);
    b.key("glow", 0, {{O, 0}}, Easing::QuadOut);
    b.key("glow", 4, {{O, 230}}, Easing::QuadIn);
    b.key("glow", 18, {{O, 0}});
    b.key("ray", 0, {{O, 0}, {SY, 0.3f}}, Easing::QuadOut);
    b.key("ray", 5, {{O, 200}, {SY, 0.8f}}, Easing::QuadIn);
    b.key("ray", 18, {{O, 0}, {SY, 1}});
    for (int i = 0; i < kSparks; ++i) {
        std::string spark = "spark" + std::to_string(i);
        b.key(spark, i * 2, {{Y, 0}, {O, 255}}, Easing::QuadOut);
        b.key(spark, 14 + i, {{Y, 110.0f - 15 * i}, {O, 0}, {R, 180}});
    }
    return true;
}

// The goal star of the HUD: appears ("to_fly" once it has grown), flies spinning, and lights up
// in its slot, where it stays.
bool goalStarTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    if (!needPicture(spec, error))
        return false;
    Kit kit{60};
    kitBones(b, spec.param("picture"), colourOf("gold"), kit);
    b.movement("vfx_goalStar_add", 18, false);
    b.key("body", 0, {{S, 0}, {R, -90}}, Easing::BackOut);
    b.key("body", 12, {{S, 1.3f}, {R, 0}}, Easing::SineInOut, "to_fly");
    b.key("body", 18, {{S, 1.2f}});
    b.key("glow", 0, {{O, 0}}, Easing::QuadOut);
    b.key("glow", 10, {{O, 220}}, Easing::QuadIn);
    b.key("glow", 18, {{O, 90}});
    b.movement("vfx_goalStar_fly", 15, true);
    b.key("body", 0, {{R, 0}, {S, 1.2f}});
    b.key("body", 15, {{R, 360}, {S, 1.2f}});
    b.key("glow", 0, {{O, 110}});
    for (int i = 0; i < kSparks; ++i) {
        std::string spark = "spark" + std::to_string(i);
        b.key(spark, i * 5, {{X, 0}, {Y, 0}, {O, 255}, {S, 0.6f}});
        b.key(spark, std::min(15, i * 5 + 10), {{X, -20.0f + 20 * i}, {Y, -35}, {O, 0}, {S, 0.2f}});
    }
    b.movement("vfx_goalStar_get", 15, false);
    b.key("body", 0, {{S, 1.2f}, {R, 0}}, Easing::QuadOut);
    b.key("body", 4, {{S, 1.5f}}, Easing::BackOut);
    b.key("body", 15, {{S, 1}});
    b.key("ring", 2, {{O, 255}, {S, 0.4f}}, Easing::QuadOut);
    b.key("ring", 14, {{O, 0}, {S, 1.6f}});
    b.key("glow", 0, {{O, 255}}, Easing::QuadIn);
    b.key("glow", 15, {{O, 0}});
    scatter(b, 2, 15, 55, 120);
    return true;
}

// The stars of the win dialog: slow turning rays behind a twinkle, looping.
bool winStarTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string&) {
    b.bone("rays", "", {});
    for (int i = 0; i < 8; ++i)
        b.bone("ray" + std::to_string(i), kRay, {{R, i * 45.0f}, {O, 150}, {SX, 1.4f}, {SY, 0.7f}}, "rays");
    b.bone("glow", kGlow, {{O, 150}});
    b.tint("glow", colourOf("gold"));
    for (int i = 0; i < kSparks; ++i)
        b.hiddenBone("spark" + std::to_string(i), kSpark);
    // Rays point outwards: each sits on a child offset along its own direction.
    auto& data = b.data();
    for (engine::BoneData& bone : data.bones) {
        if (bone.name.rfind("ray", 0) == 0 && bone.name != "rays") {
            bone.displays[0].offset.y = 56;
        }
    }
    b.movement(spec.name + "_Light", 90, true);
    b.key("rays", 0, {{R, 0}});
    b.key("rays", 90, {{R, 90}});
    b.key("glow", 0, {{O, 120}, {S, 0.9f}}, Easing::SineInOut);
    b.key("glow", 45, {{O, 200}, {S, 1.05f}}, Easing::SineInOut);
    b.key("glow", 90, {{O, 120}, {S, 0.9f}});
    const float spots[][2] = {{-40, 30}, {35, 40}, {10, -45}};
    for (int i = 0; i < kSparks; ++i) {
        std::string spark = "spark" + std::to_string(i);
        int start = i * 28;
        b.key(spark, start, {{X, spots[i][0]}, {Y, spots[i][1]}, {O, 0}, {S, 0.2f}}, Easing::QuadOut);
        b.key(spark, start + 8, {{O, 255}, {S, 0.8f}, {R, 45}}, Easing::QuadIn);
        b.key(spark, start + 16, {{O, 0}, {S, 0.2f}, {R, 90}});
    }
    return true;
}

// The combo label holder: the bone `bone` (the game puts the number label into it, at half the
// bone's size, turned by 90 degrees) pops in and floats away; hidden at rest.
bool comboLabelTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string&) {
    std::string bone = spec.param("bone", "num");
    b.hiddenBone("glow", kGlow, {{SX, 2.2f}, {SY, 1.1f}});
    b.tint("glow", colourOf("orange"));
    b.bone("holder", "", {});
    // The label is turned by +90 degrees inside the bone, so the bone turns by -90 to keep it
    // upright, and sits so that the middle of its blank picture is the armature's origin.
    engine::BonePose turned;
    turned.rotation = -90;
    engine::Vec2 middle = turned.toTransform().apply(engine::Vec2(60, 60));
    b.bone(bone, "", {{R, -90}, {X, -middle.x}, {Y, -middle.y}}, "holder");
    auto& data = b.data();
    engine::DisplayData display;
    display.type = engine::DisplayData::Type::Picture;
    display.picture = b.picture("vfx_effect/fx/blank.png", engine::Vec2(0, 0));
    data.bones.back().displays.push_back(display);
    data.bones.back().displayIndex = 0;
    data.bones.back().setup.opacity = 0;
    for (int i = 0; i < kSparks; ++i)
        b.hiddenBone("spark" + std::to_string(i), kSpark);
    struct Style {
        const char* suffix;
        float peak;
        int duration;
    };
    for (const Style& style : {Style{"_show", 1.3f, 24}, Style{"_big", 1.7f, 30}}) {
        b.movement(spec.name + style.suffix, style.duration, false);
        int d = style.duration;
        b.key("holder", 0, {{S, 0.2f}, {Y, 0}}, Easing::BackOut);
        b.key("holder", 6, {{S, style.peak}}, Easing::SineOut);
        b.key("holder", 10, {{S, 1}}, Easing::Linear);
        b.key("holder", d - 6, {{Y, 30}}, Easing::QuadIn);
        b.key("holder", d, {{Y, 60}, {S, 0.9f}});
        b.key(bone, 0, {{O, 255}});
        b.key(bone, d - 6, {{O, 255}}, Easing::QuadIn);
        b.key(bone, d, {{O, 0}});
        b.key("glow", 0, {{O, 0}}, Easing::QuadOut);
        b.key("glow", 5, {{O, 200}}, Easing::QuadIn);
        b.key("glow", d - 4, {{O, 0}});
        for (int i = 0; i < kSparks; ++i) {
            std::string spark = "spark" + std::to_string(i);
            float angle = 30.0f + i * 60;
            b.key(spark, 3, {{X, 0}, {Y, 0}, {O, 0}, {S, 0.4f}}, Easing::QuadOut);
            b.key(spark, 5, {{O, 255}, {S, 0.9f}}, Easing::QuadOut);
            b.key(spark, 18, {{X, 110 * cosDeg(angle)}, {Y, 60 * sinDeg(angle)}, {O, 0}, {S, 0.3f}});
        }
    }
    return true;
}

// Combo effects: "_show" (a burst; for glow and fire a loop while the combo lasts) and the
// idle "_add", which fades whatever was showing to nothing.
bool comboEffectTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    std::string style = spec.param("style");
    const std::string& n = spec.name;
    if (style == "pop") {
        b.hiddenBone("glow", kGlow, {{S, 1.5f}});
        b.tint("glow", colourOf("gold"));
        b.hiddenBone("ring", kRing, {{S, 0.5f}});
        b.tint("ring", colourOf("gold"));
        for (int i = 0; i < kFragments; ++i)
            b.hiddenBone("frag" + std::to_string(i), kSpark);
        for (int i = 0; i < kSparks; ++i)
            b.hiddenBone("spark" + std::to_string(i), kSpark);
        b.movement(n + "_show", 18, false);
        b.key("glow", 0, {{O, 0}, {S, 1}}, Easing::QuadOut);
        b.key("glow", 4, {{O, 200}, {S, 2}}, Easing::QuadIn);
        b.key("glow", 18, {{O, 0}, {S, 2.5f}});
        b.key("ring", 0, {{O, 255}, {S, 0.5f}}, Easing::QuadOut);
        b.key("ring", 16, {{O, 0}, {S, 3.5f}});
        scatter(b, 0, 18, 170, 180);
    } else if (style == "glow" || style == "fire") {
        bool fire = style == "fire";
        b.hiddenBone("glow", kGlow, {{SX, 6}, {SY, 1.5f}});
        b.tint("glow", colourOf(fire ? "orange" : "sky"));
        for (int i = 0; i < 5; ++i) {
            std::string name = "lick" + std::to_string(i);
            if (fire)
                b.hiddenBone(name, kFlame, {{X, -280.0f + 140 * i}, {S, 1.3f}});
            else
                b.hiddenBone(name, kSpark, {{X, -280.0f + 140 * i}, {S, 0.8f}});
        }
        b.movement(n + "_show", 30, true);
        b.key("glow", 0, {{O, 140}}, Easing::SineInOut);
        b.key("glow", 15, {{O, 220}}, Easing::SineInOut);
        b.key("glow", 30, {{O, 140}});
        for (int i = 0; i < 5; ++i) {
            std::string name = "lick" + std::to_string(i);
            int phase = (i * 7) % 15;
            b.key(name, 0, {{O, 220}, {SY, 1.2f}, {Y, 0}}, Easing::SineInOut);
            b.key(name, 15 + phase / 3, {{O, 255}, {SY, fire ? 1.6f : 0.9f}, {Y, fire ? 12.0f : 20.0f}},
                  Easing::SineInOut);
            b.key(name, 30, {{O, 220}, {SY, 1.2f}, {Y, 0}});
        }
    } else {
        error = "combo_effect needs style=pop, glow or fire";
        return false;
    }
    // "_add": the rest pose, nothing showing. It is played at creation (nothing to fade) and
    // to end a display movement, which its blend then fades out.
    b.movement(n + "_add", 8, false);
    b.data().movements.back().blendFrames = 6;
    b.key("glow", 0, {{O, 0}});
    return true;
}

// The gift box: rocks while it waits; "_Lizi" a burst of sparks as it opens; "_Shuaxin" a
// shine sweeping over the gift.
bool giftTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    if (!needPicture(spec, error))
        return false;
    Kit kit{160};
    const std::string& n = spec.name;
    kitBones(b, spec.param("picture"), colourOf("gold"), kit);
    b.movement(n + "_Static", 60, true);
    b.key("body", 0, {{R, 0}, {S, 1}}, Easing::SineInOut);
    b.key("body", 8, {{R, -6}, {S, 1.03f}}, Easing::SineInOut);
    b.key("body", 16, {{R, 6}}, Easing::SineInOut);
    b.key("body", 24, {{R, 0}, {S, 1}}, Easing::SineInOut);
    b.key("body", 60, {{R, 0}, {S, 1}});
    b.key("glow", 0, {{O, 60}}, Easing::SineInOut);
    b.key("glow", 30, {{O, 140}}, Easing::SineInOut);
    b.key("glow", 60, {{O, 60}});
    b.movement(n + "_Lizi", 24, false);
    b.key("body", 0, {{O, 0}});
    b.key("glow", 0, {{O, 255}, {S, 1.5f}}, Easing::QuadIn);
    b.key("glow", 24, {{O, 0}, {S, 3}});
    b.key("ring", 0, {{O, 255}, {S, 0.8f}}, Easing::QuadOut);
    b.key("ring", 20, {{O, 0}, {S, 4}});
    scatter(b, 0, 24, 200, 270);
    b.movement(n + "_Shuaxin", 40, true);
    b.key("body", 0, {{O, 0}});
    for (int i = 0; i < kSparks; ++i) {
        std::string spark = "spark" + std::to_string(i);
        int start = i * 12;
        b.key(spark, start, {{X, -20.0f + 20 * i}, {Y, -10.0f + 12 * i}, {O, 0}, {S, 0.2f}}, Easing::QuadOut);
        b.key(spark, start + 6, {{O, 255}, {S, 1.6f}, {R, 45}}, Easing::QuadIn);
        b.key(spark, start + 12, {{O, 0}, {S, 0.2f}, {R, 90}});
    }
    return true;
}

// Coins raining down from the top of the screen (the armature sits at the top edge), looping.
bool coinRainTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    if (!needPicture(spec, error))
        return false;
    const float xs[] = {-240, -120, 0, 120, 240, -180, 60, 180};
    for (int i = 0; i < 8; ++i)
        b.hiddenBone("coin" + std::to_string(i), spec.param("picture"), {{X, xs[i]}});
    b.movement(spec.name, 45, true);
    for (int i = 0; i < 8; ++i) {
        std::string coin = "coin" + std::to_string(i);
        int start = (i * 11) % 30;
        b.key(coin, start, {{Y, 20}, {O, 0}, {SX, 1}, {R, 0}}, Easing::QuadIn);
        b.key(coin, start + 3, {{O, 255}, {SX, 0.3f}}, Easing::QuadIn);
        b.key(coin, start + 8, {{SX, 1}}, Easing::QuadIn);
        b.key(coin, start + 15,
              {{Y, -500.0f - 40 * (i % 3)}, {O, 0}, {SX, 0.4f}, {R, 30.0f * (i % 2 ? 1 : -1)}});
    }
    return true;
}

// The tutorial's hand: taps and glows, looping.
bool leadTemplate(const ArmatureSpec& spec, ArmatureBuilder& b, std::string& error) {
    if (!needPicture(spec, error))
        return false;
    b.hiddenBone("ring", kRing, {{S, 0.4f}});
    // The fingertip (the top middle of the picture) touches the armature's origin at the tap.
    b.bone("body", spec.param("picture"), {{X, 0}, {Y, -44}});
    b.movement(spec.name + "_animation", 40, true);
    b.key("body", 0, {{X, 12}, {Y, -62}, {S, 1}}, Easing::QuadInOut);
    b.key("body", 12, {{X, 0}, {Y, -44}, {S, 0.92f}}, Easing::QuadOut);
    b.key("body", 18, {{S, 0.92f}}, Easing::QuadInOut);
    b.key("body", 40, {{X, 12}, {Y, -62}, {S, 1}});
    b.key("ring", 12, {{O, 0}, {S, 0.3f}}, Easing::QuadOut);
    b.key("ring", 14, {{O, 255}}, Easing::QuadOut);
    b.key("ring", 30, {{O, 0}, {S, 1.1f}});
    return true;
}

const std::map<std::string, Template>& templates() {
    static const std::map<std::string, Template> table = {
        {"bubble", bubbleTemplate},
        {"black_hole", blackHoleTemplate},
        {"prop", propTemplate},
        {"cover", coverTemplate},
        {"piece", pieceTemplate},
        {"fuzzball", fuzzballTemplate},
        {"lightball", lightballTemplate},
        {"strike", strikeTemplate},
        {"glow_band", glowBandTemplate},
        {"tube", tubeTemplate},
        {"goal_star", goalStarTemplate},
        {"win_star", winStarTemplate},
        {"combo_label", comboLabelTemplate},
        {"combo_effect", comboEffectTemplate},
        {"gift", giftTemplate},
        {"coin_rain", coinRainTemplate},
        {"lead", leadTemplate},
    };
    return table;
}

}  // namespace

bool ArmatureTemplates::knows(const std::string& templateName) {
    return templates().count(templateName) != 0;
}

bool ArmatureTemplates::build(const ArmatureSpec& spec, engine::ArmatureFileData& file, std::string& error) {
    auto it = templates().find(spec.templateName);
    if (it == templates().end()) {
        error = "unknown template '" + spec.templateName + "'";
        return false;
    }
    if (spec.params.count("colour") && !art::isPaletteColour(spec.param("colour"))) {
        error = "unknown colour '" + spec.param("colour") + "'";
        return false;
    }
    ArmatureBuilder builder(file, spec.name);
    if (!it->second(spec, builder, error))
        return false;
    if (!builder.error().empty()) {
        error = builder.error();
        return false;
    }
    return true;
}

}  // namespace anim
