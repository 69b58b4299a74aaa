#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputObserver.h"

namespace engine {

// One input given to the dispatchers from outside: on which frame (Director::getTotalFrames()
// at the time), whether before that frame's mainLoop or inside it, what, which finger and where
// (design coordinates, exactly as given).
struct InputLogEvent {
    unsigned frame = 0;
    bool inFrame = false;
    InputKind kind = InputKind::Began;
    int id = 0;
    float x = 0;
    float y = 0;

    bool operator==(const InputLogEvent& other) const {
        return frame == other.frame && inFrame == other.inFrame && kind == other.kind && id == other.id &&
               x == other.x && y == other.y;
    }
};

// The input of a whole run as a text file, so that the run can be played again exactly. Floats
// are written as C hexadecimal floats ("%a"), which read back to the same bits:
//
//   bubble-input-log 1
//   level 3                      <- header: "key value" lines, in the order they were set
//   frame-time 0x1.111112p-6     <- the fixed frame time every frame ran with
//   events
//   130 before began 0 0x1.68p+8 0x1.c2p+9
//   131 in moved 0 0x1.68p+8 0x1.c2p+9
//   200 before back
//   end 600                      <- the number of frames the run lasted; input "before"
//                                   frame 600 came after the last frame, as the run ended
//
// `before` input came between frames (a backend's event pump), `in` input from inside a frame
// (a per-frame update). Lines starting with '#' are comments.
class InputLog {
public:
    static constexpr const char* kMagic = "bubble-input-log 1";
    // The longest run a log may describe (about 19 days at 60 frames a second), as many frames as
    // the program's --frames accepts: a replay never runs for billions of frames.
    static constexpr unsigned long kMaxFrames = 100000000;

    // Sets or replaces a header value; keys are single words.
    void setHeader(const std::string& key, const std::string& value);
    // "" when the key is absent.
    std::string header(const std::string& key) const;
    bool hasHeader(const std::string& key) const;
    const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }

    float frameTime = 1.0f / 60;
    unsigned frames = 0;
    std::vector<InputLogEvent> events;

    std::string toText() const;
    // False with `error` ("line N: ...") when the text is not a whole, well-formed log: events out
    // of order, an event at or after the end, a missing end line, a number that does not read.
    static bool parse(const std::string& text, InputLog& out, std::string& error);

    static const char* kindName(InputKind kind);

private:
    std::vector<std::pair<std::string, std::string>> headers_;
};

}  // namespace engine
