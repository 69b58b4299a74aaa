#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style log line to the engine's log (stderr by default). A trailing newline is added.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where log lines go (tests capture them); an empty function restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
