/*
 * Collects one time per frame and sorts a copy only when a percentile is asked for, so adding a
 * frame stays cheap. With a period and a sink set, addFrame() itself sends the report and clears
 * the figures.
 */
#include "engine/platform/FrameTimeReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace engine {

void FrameTimeReport::addFrame(double seconds, unsigned drawCalls, bool presented) {
    times_.push_back(seconds);
    if (presented) {
        ++presented_;
        presentedDraws_ += drawCalls;
    }
    // With 50 frames already held and a period of 30 set now, the next frame reports all 51.
    if (period_ > 0 && sink_ && times_.size() >= period_) {
        sink_(text());
        clear();
    }
}

void FrameTimeReport::reportEvery(size_t frames, std::function<void(const std::string&)> sink) {
    period_ = frames;
    sink_ = std::move(sink);
}

double FrameTimeReport::percentile(double fraction) const {
    if (times_.empty())
        return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, counted from 1: for 10 frames, 0.95 gives ceil(9.5) = 10, so index 9, and 0.5
    // gives index 4. A fraction of 0 gives rank 0, which is taken as the smallest time.
    const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameTimeReport::text() const {
    char line[256];
    const double drawsPerFrame = presented_ ? static_cast<double>(presentedDraws_) / presented_ : 0;
    std::snprintf(line, sizeof line,
                  "%zu frames, %u presented: frame time median %.2f ms, 95th %.2f ms, 99th %.2f ms, "
                  "worst %.2f ms; %.1f draws per presented frame",
                  times_.size(), presented_, percentile(0.5) * 1000, percentile(0.95) * 1000,
                  percentile(0.99) * 1000, percentile(1) * 1000, drawsPerFrame);
    return line;
}

void FrameTimeReport::clear() {
    times_.clear();
    presented_ = 0;
    presentedDraws_ = 0;
}

}  // namespace engine
