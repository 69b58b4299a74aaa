/*
 * Returns the installed source's time, or the system's when none is set.
 */
#include "engine/core/Clock.h"

#include <sys/time.h>

namespace engine {

namespace {
Clock::Source& source() {
    static Clock::Source s;
    return s;
}
}  // namespace

int64_t Clock::nowMillis() {
    if (source()) {
        return source()();
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    // Widening before multiplying avoids overflow; 12 s and 345678 us give 12345.
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

void Clock::setSource(Source s) {
    source() = std::move(s);
}

}  // namespace engine
