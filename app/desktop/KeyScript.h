#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// A developer's scripted keys: SDL events pushed into SDL's own queue on chosen frames, as if a
// person pressed them, so that a screenshot (or a test) can show what keys do. Read from the
// environment variable BUBBLE_KEY_SCRIPT, items separated by blanks:
//   F:KEY       KEY pressed on frame F and let go on the next
//   F-G:KEY     KEY held from frame F to frame G
//   F:wheel:N   the wheel turned N notches on frame F (positive: towards the player)
// KEY is an SDL key name ("Left", "Return", "Space", "PageDown", "P", "1"), with "_" for a blank
// ("Left_Shift"). Frames count from 1, the first frame of the run.
class KeyScript {
public:
    static constexpr const char* kVariable = "BUBBLE_KEY_SCRIPT";

    struct Event {
        unsigned frame;
        SDL_Event event;
    };

    // False with `error` when an item does not read.
    static bool parse(const std::string& text, std::vector<Event>& out, std::string& error);
    // Starts the script of the environment, if any (a bad one is logged and not started).
    static void startFromEnvironment();
    // Pushes into SDL's queue, before frame `frame`, what the script has for it.
    static void pushFor(const std::vector<Event>& events, unsigned frame);
};
