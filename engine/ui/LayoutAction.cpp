/*
 * Turns keyframe timelines into engine actions. The constructor puts each timeline's frames in
 * time order and records the latest time as the duration. buildPropertyActions() then makes a
 * separate track for each property, skipping the frames that do not name it. The tracks are
 * returned as a list rather than one sequence, and each counts its own time from zero, so they are
 * meant to be started together on the widget.
 */
#include "engine/ui/LayoutAction.h"

#include <algorithm>
#include <functional>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace engine {

LayoutAction::LayoutAction(std::string name, std::vector<LayoutTimeline> timelines)
    : name_(std::move(name)), timelines_(std::move(timelines)) {
    for (LayoutTimeline& timeline : timelines_) {
        // The sort is stable, so frames with equal times keep their given order and the later one
        // in the list is applied last.
        std::stable_sort(timeline.frames.begin(), timeline.frames.end(),
                         [](const LayoutKeyframe& a, const LayoutKeyframe& b) { return a.time < b.time; });
        if (!timeline.frames.empty())
            duration_ = std::max(duration_, timeline.frames.back().time);
    }
}

namespace {

ActionInterval* eased(ActionInterval* action, LayoutEasing easing) {
    switch (easing) {
        case LayoutEasing::SineIn:
            return EaseSineIn::create(action);
        case LayoutEasing::SineOut:
            return EaseSineOut::create(action);
        case LayoutEasing::SineInOut:
            return EaseSineInOut::create(action);
        case LayoutEasing::Linear:
            break;
    }
    return action;
}

// Builds one property's track: a jump to the first value at its time, then a change per
// following keyframe. `jump` sets a value; `change` makes an interval towards the keyframe
// (from the previous one) or returns null for properties that only switch.
template <typename Value>
FiniteTimeAction* buildTrack(
    const std::vector<LayoutKeyframe>& frames, std::optional<Value> LayoutKeyframe::*property,
    const std::function<void(Node*, const Value&)>& jump,
    const std::function<ActionInterval*(float, const Value&, const Value&)>& change) {
    std::vector<FiniteTimeAction*> steps;
    const LayoutKeyframe* previous = nullptr;
    float clock = 0;
    for (const LayoutKeyframe& frame : frames) {
        if (!(frame.*property))
            continue;
        const Value value = *(frame.*property);
        // This is the time since the last keyframe that named this property, because skipped
        // frames do not move the clock. With frames at 0, 0.5 and 2 and a position only in the
        // first and last, the result is one move of 2 seconds. Frames are expected in time order;
        // one that is out of order gets a wait of 0.
        float wait = std::max(0.0f, frame.time - clock);
        // The first keyframe has nothing to move from and visibility passes a null change, so both
        // take the jump branch.
        ActionInterval* interval = previous && change ? change(wait, *(previous->*property), value) : nullptr;
        if (interval) {
            // The easing comes from the keyframe being left, not from the one being reached.
            steps.push_back(eased(interval, previous->easing));
        } else {
            // A first keyframe at 1.5 becomes a delay of 1.5 seconds followed by the jump. The
            // callback holds copies of the value and the setter because it runs long after this
            // loop has ended.
            if (wait > 0)
                steps.push_back(DelayTime::create(wait));
            steps.push_back(CallFuncN::create([jump, value](Node* node) { jump(node, value); }));
        }
        clock = std::max(clock, frame.time);
        previous = &frame;
    }
    // Null marks a property that no keyframe names; buildPropertyActions() takes it out of its
    // list.
    if (steps.empty())
        return nullptr;
    return Sequence::create(steps);
}

}  // namespace

std::vector<FiniteTimeAction*> LayoutAction::buildPropertyActions(const LayoutTimeline& timeline) {
    const auto& frames = timeline.frames;
    std::vector<FiniteTimeAction*> tracks = {
        buildTrack<Vec2>(
            frames, &LayoutKeyframe::position, [](Node* n, const Vec2& p) { n->setPosition(p); },
            [](float d, const Vec2&, const Vec2& to) { return MoveTo::create(d, to); }),
        buildTrack<Vec2>(
            frames, &LayoutKeyframe::scale,
            [](Node* n, const Vec2& s) {
                n->setScaleX(s.x);
                n->setScaleY(s.y);
            },
            [](float d, const Vec2&, const Vec2& to) { return ScaleTo::create(d, to.x, to.y); }),
        // Rotations turn by the difference, so a keyframe of 360 after 0 spins once.
        buildTrack<float>(
            frames, &LayoutKeyframe::rotation, [](Node* n, const float& r) { n->setRotation(r); },
            [](float d, const float& from, const float& to) { return RotateBy::create(d, to - from); }),
        buildTrack<int>(
            frames, &LayoutKeyframe::opacity,
            [](Node* n, const int& o) { n->setOpacity(static_cast<uint8_t>(std::clamp(o, 0, 255))); },
            [](float d, const int&, const int& to) {
                // The clamp comes before the cast because a uint8_t wraps: 256 would turn into 0.
                return FadeTo::create(d, static_cast<uint8_t>(std::clamp(to, 0, 255)));
            }),
        buildTrack<bool>(
            frames, &LayoutKeyframe::visible, [](Node* n, const bool& v) { n->setVisible(v); }, nullptr),
    };
    tracks.erase(std::remove(tracks.begin(), tracks.end(), nullptr), tracks.end());
    return tracks;
}

}  // namespace engine
