#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Frame times and draws of a window's frames, for the developer who measures the program: the
// median, 95th and 99th percentile and worst time of the frames given since the last clear(), how
// many of them were presented (an unchanged frame is not), and the draw calls per presented
// frame.
class FrameTimeReport {
public:
    // `seconds`: what the frame cost (the game's frame, drawing, presenting).
    void addFrame(double seconds, unsigned drawCalls, bool presented);
    size_t frameCount() const { return times_.size(); }
    // The time below which `fraction` (0..1) of the frames lie (nearest rank); 0 without frames.
    double percentile(double fraction) const;
    // One line: "120 frames, 3 presented: frame time median 0.41 ms, 95th 0.90 ms, 99th 1.30 ms,
    // worst 2.04 ms; 23.0 draws per presented frame".
    std::string text() const;
    void clear();
    // Every `frames` frames (0: never), hands text() to `sink` and starts over: a running report.
    void reportEvery(size_t frames, std::function<void(const std::string&)> sink);

private:
    size_t period_ = 0;
    std::function<void(const std::string&)> sink_;
    std::vector<double> times_;
    unsigned presented_ = 0;
    unsigned long long presentedDraws_ = 0;
};

}  // namespace engine
