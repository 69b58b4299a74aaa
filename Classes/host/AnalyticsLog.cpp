/*
 * Turns analytics calls into lines of JSON and appends them to a file. append() stamps the call
 * with the engine clock, lets formatLine() build the text, then opens, writes and closes the file
 * that path() gives, so no file handle is kept between calls. The shared instance is made by the
 * first getInstance() and lives until destroyInstance(); one made after that starts with an empty
 * path_ and may report a write failure again.
 */
#include "host/AnalyticsLog.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

namespace {

AnalyticsLog* g_log = nullptr;

// UTC time with milliseconds, ISO 8601.
std::string isoTime(long long millis) {
    // Whole seconds fill the calendar fields and the remainder becomes the fraction: 1500 gives
    // 1970-01-01T00:00:01.500Z.
    time_t seconds = static_cast<time_t>(millis / 1000);
    struct tm utc {};
    gmtime_r(&seconds, &utc);
    char text[64];
    snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
             utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));
    return text;
}

}  // namespace

AnalyticsLog* AnalyticsLog::getInstance() {
    if (!g_log)
        g_log = new AnalyticsLog();
    return g_log;
}

void AnalyticsLog::destroyInstance() {
    delete g_log;
    g_log = nullptr;
}

std::string AnalyticsLog::path() const {
    if (!path_.empty())
        return path_;
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

std::string AnalyticsLog::formatLine(long long millis, const std::string& call,
                                     const std::vector<Value>& args) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    std::string time = isoTime(millis);
    writer.String(time.c_str(), static_cast<rapidjson::SizeType>(time.size()));
    writer.Key("call");
    writer.String(call.c_str(), static_cast<rapidjson::SizeType>(call.size()));
    writer.Key("args");
    writer.StartArray();
    for (const Value& arg : args) {
        if (const int* number = std::get_if<int>(&arg)) {
            writer.Int(*number);
        } else if (const double* real = std::get_if<double>(&arg)) {
            writer.Double(*real);
        } else {
            // Value holds an int, a double or a string, so after the two failed tests only the
            // string is left and std::get finds it.
            const std::string& text = std::get<std::string>(arg);
            writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
        }
    }
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

void AnalyticsLog::append(const std::string& call, const std::vector<Value>& args) {
    std::string line = formatLine(engine::Clock::nowMillis(), call, args) + "\n";
    std::string file = path();
    FILE* out = fopen(file.c_str(), "a");
    // A null `out` ends the test before fwrite is reached, and a line written only in part counts
    // as a failure.
    bool written = out && fwrite(line.data(), 1, line.size(), out) == line.size();
    // fclose writes out what is still buffered, so a full disk may first show up here; that is why
    // its result counts as well.
    if (out && fclose(out) != 0)
        written = false;
    if (!written && !reportedFailure_) {
        // Analytics must never stop the game; say once that the record is incomplete.
        engine::log("analytics: cannot append to %s", file.c_str());
        reportedFailure_ = true;
    }
}
