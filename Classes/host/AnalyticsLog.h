#pragma once

#include <string>
#include <variant>
#include <vector>

// The analytics record a designer reads: one JSON line per analytics call, appended to
// "analytics.jsonl" in the save folder, for example
//   {"time":"2026-12-23T05:10:12.345Z","call":"startLevel","args":["01"]}
// Each line is written and flushed when the call is made, so a crash loses nothing before it.
class AnalyticsLog {
public:
    using Value = std::variant<int, double, std::string>;

    static constexpr const char* kFileName = "analytics.jsonl";

    static AnalyticsLog* getInstance();
    static void destroyInstance();

    void append(const std::string& call, const std::vector<Value>& args);
    // The file lines go to: the save folder's "analytics.jsonl" unless another path is set.
    std::string path() const;
    void setPath(const std::string& path) { path_ = path; }

    // The line append() writes, without its newline.
    static std::string formatLine(long long millis, const std::string& call, const std::vector<Value>& args);

private:
    AnalyticsLog() = default;

    std::string path_;
    bool reportedFailure_ = false;
};
