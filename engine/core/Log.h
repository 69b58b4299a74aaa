#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style log line to the engine's log: logcat (tag "bubble") on Android, stderr elsewhere,
// unless a sink is set. A trailing newline is added where the output needs one.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where log lines go (tests capture them); an empty function restores the default output.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
