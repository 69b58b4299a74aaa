/*
 * Maps linear progress between two keys to eased progress, and converts curves to and from their
 * file names. Both name lookups scan one table, so a name that is read is written back the same. A
 * new curve needs a table entry as well as a case in applyEasing().
 */
#include "engine/armature/ArmatureEasing.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The usual overshoot of back curves (about 10 %).
constexpr float kBack = 1.70158f;

struct EasingName {
    Easing easing;
    const char* name;
};

constexpr EasingName kNames[] = {
    {Easing::Linear, "linear"},         {Easing::Step, "step"},
    {Easing::SineIn, "sineIn"},         {Easing::SineOut, "sineOut"},
    {Easing::SineInOut, "sineInOut"},   {Easing::QuadIn, "quadIn"},
    {Easing::QuadOut, "quadOut"},       {Easing::QuadInOut, "quadInOut"},
    {Easing::CubicIn, "cubicIn"},       {Easing::CubicOut, "cubicOut"},
    {Easing::CubicInOut, "cubicInOut"}, {Easing::BackIn, "backIn"},
    {Easing::BackOut, "backOut"},       {Easing::BackInOut, "backInOut"},
};

// Ends at exactly 1 in theory, since (kBack + 1) - kBack is 1, but is negative until t is about
// 0.63: at 0.5 it gives about -0.088.
float backIn(float t) {
    return t * t * ((kBack + 1) * t - kBack);
}

}  // namespace

float applyEasing(Easing easing, float t) {
    // The ends are fixed before the switch, so rounding in a curve cannot miss a key's values, and
    // Step still reaches 1.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::Step:
            return 0;
        case Easing::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case Easing::SineOut:
            return std::sin(t * kPi / 2);
        case Easing::SineInOut:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Easing::QuadIn:
            return t * t;
        case Easing::QuadOut:
            return t * (2 - t);
        case Easing::QuadInOut:
            // The halves meet at 0.5: 2 * 0.25 on the left and 1 - 2 * 0.25 on the right.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::CubicIn:
            return t * t * t;
        case Easing::CubicOut:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Easing::CubicInOut:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Easing::BackIn:
            return backIn(t);
        case Easing::BackOut:
            // The in curve mirrored, so it overshoots at the far end: 0.5 gives about 1.088.
            return 1 - backIn(1 - t);
        case Easing::BackInOut:
            return t < 0.5f ? backIn(2 * t) / 2 : 1 - backIn(2 - 2 * t) / 2;
    }
    return t;
}

// The match is case-sensitive, and out keeps its value when the name is unknown.
bool easingFromName(const std::string& name, Easing& out) {
    for (const EasingName& entry : kNames) {
        if (name == entry.name) {
            out = entry.easing;
            return true;
        }
    }
    return false;
}

const char* easingName(Easing easing) {
    for (const EasingName& entry : kNames) {
        if (entry.easing == easing)
            return entry.name;
    }
    // Reached only for a value without a table entry; applyEasing() likewise falls back to linear
    // progress.
    return "linear";
}

}  // namespace engine
