#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The time of day in milliseconds. Tests replace the source to drive time-dependent rules.
class Clock {
public:
    using Source = std::function<int64_t()>;

    static int64_t nowMillis();
    // An empty source restores the system clock.
    static void setSource(Source source);
};

}  // namespace engine
