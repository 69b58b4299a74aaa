/*
 * Turns a recorded run of input into text and reads it back. toText() writes the headers, frame
 * time, events and end line in the order parse() expects, and kindName() supplies the event words
 * for both directions. parse() walks the text line by line as a small state machine, from magic
 * line through header and events to the end line, and gives the helpers words already split. It
 * fills a local log and moves it out at the very end, so a failed parse leaves the caller's log
 * untouched.
 */
#include "engine/input/InputLog.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// readEvent() searches this list, so a kind left out of it could be written by toText() but not
// read back.
constexpr InputKind kKinds[] = {InputKind::Began,     InputKind::Moved, InputKind::Ended,
                                InputKind::Cancelled, InputKind::Back,  InputKind::Menu};

// A touch carries a finger id and a place in the text, a key carries neither. Writer and reader
// both ask here, so they agree on how many words an event has.
bool isTouch(InputKind kind) {
    return kind != InputKind::Back && kind != InputKind::Menu;
}

// Widening a float to double is exact and %a writes the binary value without rounding, so reading
// the text gives the same float again; 0.5, for example, can come out as 0x1p-1.
std::string hexFloat(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

// A whole float, finite, in any form strtof reads (the log writes hexadecimal).
bool readFloat(const std::string& text, float& out) {
    if (text.empty())
        return false;
    // strtof sets errno on a range error but does not clear it on success, so an old value must go
    // first.
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // Trailing characters leave end short of the terminator, as in "1.5x"; "inf" and "nan" read
    // whole and are caught by isfinite.
    if (errno != 0 || *end != '\0' || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Digits alone get through, because strtoul itself would take a sign and wrap "-1" round to a huge
// value. Ten characters are enough for 4294967295, the largest limit passed in.
bool readUnsigned(const std::string& text, unsigned long max, unsigned long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10)
        return false;
    unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
    if (value > max)
        return false;
    out = value;
    return true;
}

bool readInt(const std::string& text, int& out) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The first character is tested because strtol also takes a leading plus sign. A lone "-"
    // converts nothing and leaves end pointing at it, so it is refused too.
    if (errno != 0 || *end != '\0' || value < -1000000 || value > 1000000 ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
        return false;
    out = static_cast<int>(value);
    return true;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

// Returns false so that parse() can set the message and leave in one statement.
bool fail(std::string& error, size_t line, const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
}

// Reads "FRAME before|in KIND [ID X Y]".
bool readEvent(const std::vector<std::string>& w, InputLogEvent& event, std::string& why) {
    unsigned long frame = 0;
    // The size is tested first, which makes w[0] to w[2] valid from here on.
    if (w.size() < 3 || !readUnsigned(w[0], 0xFFFFFFFFul, frame)) {
        why = "an event is \"FRAME before|in KIND [ID X Y]\"";
        return false;
    }
    event.frame = static_cast<unsigned>(frame);
    if (w[1] != "before" && w[1] != "in") {
        why = "\"" + w[1] + "\" is neither before nor in";
        return false;
    }
    event.inFrame = w[1] == "in";
    bool known = false;
    for (InputKind kind : kKinds) {
        if (w[2] == InputLog::kindName(kind)) {
            event.kind = kind;
            known = true;
        }
    }
    if (!known) {
        why = "unknown input \"" + w[2] + "\"";
        return false;
    }
    // For a key, id, x and y stay as the caller's event had them; parse() passes a fresh event, so
    // they are 0.
    if (!isTouch(event.kind)) {
        if (w.size() != 3) {
            why = "a key carries no finger or place";
            return false;
        }
        return true;
    }
    if (w.size() != 6 || !readInt(w[3], event.id) || !readFloat(w[4], event.x) || !readFloat(w[5], event.y)) {
        why = "a touch is \"FRAME before|in KIND ID X Y\" with a whole finger id and finite X and Y";
        return false;
    }
    return true;
}

// Before-frame input of a frame comes before its in-frame input, and frames never go back.
bool comesAfter(const InputLogEvent& later, const InputLogEvent& earlier) {
    if (later.frame != earlier.frame)
        return later.frame > earlier.frame;
    // Within one frame a single pairing is refused: a before-frame event after an in-frame one.
    // Two events of the same sort pass, so several fingers may act on one frame.
    return later.inFrame || !earlier.inFrame;
}

}  // namespace

// These words are part of the text format: changing one makes logs already written unreadable.
const char* InputLog::kindName(InputKind kind) {
    switch (kind) {
        case InputKind::Began:
            return "began";
        case InputKind::Moved:
            return "moved";
        case InputKind::Ended:
            return "ended";
        case InputKind::Cancelled:
            return "cancelled";
        case InputKind::Back:
            return "back";
        case InputKind::Menu:
            return "menu";
    }
    return "?";
}

// A replaced key keeps its place, so the lines are written in the order the keys were first set.
void InputLog::setHeader(const std::string& key, const std::string& value) {
    for (auto& entry : headers_) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    headers_.emplace_back(key, value);
}

std::string InputLog::header(const std::string& key) const {
    for (const auto& entry : headers_) {
        if (entry.first == key)
            return entry.second;
    }
    return "";
}

// Tells an absent key from one set to an empty value, for which header() gives the same answer.
bool InputLog::hasHeader(const std::string& key) const {
    for (const auto& entry : headers_) {
        if (entry.first == key)
            return true;
    }
    return false;
}

std::string InputLog::toText() const {
    std::string text = std::string(kMagic) + "\n";
    for (const auto& entry : headers_)
        text += entry.first + " " + entry.second + "\n";
    text += "frame-time " + hexFloat(frameTime) + "\nevents\n";
    for (const InputLogEvent& event : events) {
        text += std::to_string(event.frame) + (event.inFrame ? " in " : " before ") + kindName(event.kind);
        if (isTouch(event.kind))
            text += " " + std::to_string(event.id) + " " + hexFloat(event.x) + " " + hexFloat(event.y);
        text += "\n";
    }
    text += "end " + std::to_string(frames) + "\n";
    return text;
}

bool InputLog::parse(const std::string& text, InputLog& out, std::string& error) {
    InputLog log;
    std::istringstream in(text);
    std::string line;
    size_t number = 0;
    enum class Section { Magic, Header, Events, Done } section = Section::Magic;
    bool frameTimeSeen = false;
    while (std::getline(in, line)) {
        ++number;
        // Windows line ends, and any further carriage returns before them: a header value never
        // ends in one, so the log writes back as it read.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> w = words(line);
        if (w.empty() || line[0] == '#')  // blank lines, even of spaces only, and comments
            continue;
        if (section == Section::Magic) {
            // The whole line is compared, so another format number or a trailing space is refused.
            if (line != kMagic)
                return fail(error, number, std::string("not an input log (it starts \"") + kMagic + "\")");
            section = Section::Header;
        } else if (section == Section::Header) {
            // Because of the size test, a line such as "events 5" is still read as an ordinary
            // header.
            if (w.size() == 1 && w[0] == "events") {
                if (!frameTimeSeen)
                    return fail(error, number, "the header has no frame-time");
                section = Section::Events;
            } else if (w[0] == "frame-time") {
                if (w.size() != 2 || !readFloat(w[1], log.frameTime) || log.frameTime <= 0)
                    return fail(error, number, "frame-time wants one positive number of seconds");
                frameTimeSeen = true;
            } else {
                // The value is cut from the line, not rebuilt from the words, so runs of spaces
                // inside it survive a round trip.
                const size_t space = line.find(' ');
                if (space == std::string::npos || space == 0)
                    return fail(error, number, "a header line is \"key value\"");
                log.setHeader(line.substr(0, space), line.substr(space + 1));
            }
        } else if (section == Section::Events) {
            if (w[0] == "end") {
                unsigned long frames = 0;
                if (w.size() != 2 || !readUnsigned(w[1], kMaxFrames, frames))
                    return fail(error, number,
                                "the end line is \"end FRAMES\" with at most " + std::to_string(kMaxFrames) +
                                    " frames");
                // The events are already known to be in order, so testing the last one covers them
                // all: with "end 600", an event at "600 before" passes and one at "600 in" is
                // refused.
                log.frames = static_cast<unsigned>(frames);
                // Input after the last frame (a window closed while a finger was down) still
                // reached the receivers; input inside a frame that never ran did not.
                if (!log.events.empty() &&
                    (log.events.back().frame > log.frames ||
                     (log.events.back().frame == log.frames && log.events.back().inFrame)))
                    return fail(error, number, "an event lies after the end of the run");
                section = Section::Done;
                continue;
            }
            InputLogEvent event;
            std::string why;
            if (!readEvent(w, event, why))
                return fail(error, number, why);
            if (!log.events.empty() && !comesAfter(event, log.events.back()))
                return fail(error, number, "the event comes before the one above it");
            log.events.push_back(event);
        } else {
            return fail(error, number, "nothing may follow the end line");
        }
    }
    if (section != Section::Done) {
        error = section == Section::Magic ? "the file is empty"
                                          : "the log has no end line (was the recording cut short?)";
        return false;
    }
    out = std::move(log);
    return true;
}

}  // namespace engine
