/*
 * Reads timed input events from an environment variable and pushes each into SDL's queue ahead of
 * its frame. startFromEnvironment() parses the text and registers a scheduler callback, which has
 * pushFor() pick out the events of an upcoming frame on each run. Parsing is all or nothing: one
 * item that does not read rejects the script and leaves the caller's list unchanged.
 */
#include "app/desktop/KeyScript.h"

#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace {

bool readFrame(const std::string& text, unsigned& out) {
    // strtoul would skip leading blanks and accept a sign, so "-5" or " 5" has to be turned away
    // by its first character.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // The upper limit also catches numbers too large for strtoul, which returns its maximum for
    // them, and leaves room for the `from + 1` in readItem().
    if (*end != '\0' || value < 1 || value > 100000000)
        return false;
    out = static_cast<unsigned>(value);
    return true;
}

SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

SDL_Event wheelEvent(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = -notches;  // SDL's y is positive away from the player
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

bool readItem(const std::string& item, std::vector<KeyScript::Event>& out) {
    const size_t colon = item.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string frames = item.substr(0, colon);
    std::string what = item.substr(colon + 1);
    unsigned from = 0, to = 0;
    // "12:P" has no dash and gives a press on frame 12 and a release on 13. "10-25:Left_Shift"
    // gives 10 and 25; "25-10:P" is refused, since the release must come after the press.
    const size_t dash = frames.find('-');
    if (dash == std::string::npos) {
        if (!readFrame(frames, from))
            return false;
        to = from + 1;
    } else if (!readFrame(frames.substr(0, dash), from) || !readFrame(frames.substr(dash + 1), to) ||
               to <= from) {
        return false;
    }
    if (what.rfind("wheel:", 0) == 0) {
        char* end = nullptr;
        const long notches = std::strtol(what.c_str() + 6, &end, 10);
        // A wheel turn has no duration, so a frame range such as "5-9:wheel:2" is refused. An
        // empty number reads as 0 and fails along with a written 0.
        if (*end != '\0' || notches == 0 || notches < -100 || notches > 100 || dash != std::string::npos)
            return false;
        out.push_back({from, wheelEvent(static_cast<int>(notches))});
        return true;
    }
    for (char& c : what) {
        if (c == '_')
            c = ' ';
    }
    const SDL_Keycode key = SDL_GetKeyFromName(what.c_str());
    if (key == SDLK_UNKNOWN)
        return false;
    out.push_back({from, keyEvent(key, true)});
    out.push_back({to, keyEvent(key, false)});
    return true;
}

}  // namespace

bool KeyScript::parse(const std::string& text, std::vector<Event>& out, std::string& error) {
    // Items are gathered in a local list so that a failure halfway leaves `out` as it was.
    std::vector<Event> events;
    std::istringstream items(text);
    std::string item;
    while (items >> item) {
        if (!readItem(item, events)) {
            error = "\"" + item + "\" does not read (F:KEY, F-G:KEY or F:wheel:N)";
            return false;
        }
    }
    out = std::move(events);
    return true;
}

void KeyScript::pushFor(const std::vector<Event>& events, unsigned frame) {
    for (const Event& scripted : events) {
        if (scripted.frame == frame) {
            // SDL_PushEvent takes a non-const pointer and copies what it points to, so a local
            // copy is enough.
            SDL_Event event = scripted.event;
            SDL_PushEvent(&event);
        }
    }
}

void KeyScript::startFromEnvironment() {
    const char* text = std::getenv(kVariable);
    if (!text || !*text)
        return;
    // Static, because the scheduled callback goes on reading the list after this function has
    // returned.
    static std::vector<Event> events;
    std::string error;
    if (!parse(text, events, error)) {
        engine::log("bubble: %s is not used: %s", kVariable, error.c_str());
        return;
    }
    // Pushed during the frame before, so that the window's event pump hands them to the game
    // just before their frame, as a person's keys come.
    static int target = 0;
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(&target, 0, false, [](float) {
        KeyScript::pushFor(events, engine::Director::getInstance()->getTotalFrames() + 2);
    });
}
