#pragma once

// The desktop program's --drop N: once the running level is in play, its bottom field gets its
// six fuzzballs (grown a little) and the board's N lowest bubbles are let go two at a time, every
// quarter of a second, as if they had lost their hold. A developer shortcut for looking at the
// bottom field (in a screenshot, say); the draws come from the game's seeded random source.
class DesktopDrop {
public:
    static void start(int count);

private:
    explicit DesktopDrop(int count) : left_(count) {}
    void step(float dt);

    int left_;
    bool fieldReady_ = false;
    float sinceWave_ = 0;
};
