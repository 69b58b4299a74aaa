#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class FiniteTimeAction;
class Widget;

// How a layout action moves from one keyframe to the next.
enum class LayoutEasing { Linear, SineIn, SineOut, SineInOut };

// One moment of a widget's timeline: the properties it names are reached at `time`.
struct LayoutKeyframe {
    float time = 0;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;  // x, y
    std::optional<float> rotation;
    std::optional<int> opacity;
    std::optional<bool> visible;
    // Shapes the change from this keyframe to the next one.
    LayoutEasing easing = LayoutEasing::Linear;
};

// The keyframes of one named widget, in time order.
struct LayoutTimeline {
    std::string widgetName;
    std::vector<LayoutKeyframe> frames;
};

// A named animation of a layout file: timed changes of position, scale, rotation, opacity and
// visibility of named widgets. Each property of a timeline jumps to its first keyframe's value at
// that keyframe's time and then moves between keyframes; visibility switches at keyframe times.
class LayoutAction {
public:
    LayoutAction() = default;
    LayoutAction(std::string name, std::vector<LayoutTimeline> timelines);

    const std::string& getName() const { return name_; }
    const std::vector<LayoutTimeline>& getTimelines() const { return timelines_; }
    // The time of the last keyframe of any timeline.
    float getDuration() const { return duration_; }

    // One engine action per animated property of a timeline, to be run on the named widget.
    static std::vector<FiniteTimeAction*> buildPropertyActions(const LayoutTimeline& timeline);

private:
    std::string name_;
    std::vector<LayoutTimeline> timelines_;
    float duration_ = 0;
};

}  // namespace engine
