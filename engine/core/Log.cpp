#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}

// Where a line goes when no sink is set: logcat on Android (the device has no terminal),
// stderr everywhere else.
void writeDefault(const std::string& line) {
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_INFO, "bubble", "%s", line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}
}  // namespace

void setLogSink(LogSink s) {
    sink() = std::move(s);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (size > 0) {
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(size));
    }
    va_end(args);
    if (sink()) {
        sink()(line);
    } else {
        writeDefault(line);
    }
}

}  // namespace engine
