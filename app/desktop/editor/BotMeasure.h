#pragma once

#include <sys/types.h>

#include <array>
#include <map>
#include <string>
#include <vector>

// Measures a level as the validator does, in the background: the bot plays it for seeds 1..K at
// each skill, each run a child process of this program (`--headless --level N --seed S --bot
// SKILL`, the level read from a data folder of the caller's first), a few at a time, so that the
// editor stays responsive. The caller polls; the summary gives win rates, stars on wins and the
// suggested star thresholds (the validator's rule).
class BotMeasure {
public:
    static constexpr const char* kSkills[] = {"beginner", "average", "strong"};

    struct Run {
        std::string skill;
        int seed = 0;
        bool ok = false;  // the run printed its result line
        bool won = false;
        bool goalMet = false;
        int stars = 0;
        int score = 0;
    };

    struct SkillSummary {
        int runs = 0;
        int wins = 0;
        std::array<int, 4> starsOnWins{};  // how many wins had 0, 1, 2, 3 stars
        std::vector<int> winScores;
        std::vector<int> goalScores;
        double winRate() const { return runs ? 100.0 * wins / runs : 0; }
    };

    BotMeasure() = default;
    ~BotMeasure();
    BotMeasure(const BotMeasure&) = delete;
    BotMeasure& operator=(const BotMeasure&) = delete;

    // Starts the runs of `level` for seeds 1..seeds at every skill; `dataDir` goes first on the
    // runs' search paths. Runs of an earlier start still going are stopped.
    void start(const std::string& program, int level, int seeds, const std::string& dataDir, int jobs);
    // Collects finished runs and starts waiting ones; cheap, call once a frame.
    void poll();
    void stop();

    bool isRunning() const { return !queue_.empty() || !children_.empty(); }
    int total() const { return total_; }
    int done() const { return static_cast<int>(runs_.size()); }
    const std::vector<Run>& runs() const { return runs_; }

    // Reads one result line of a bot run; false when it is not one.
    static bool parseResult(const std::string& line, Run& run);
    static std::map<std::string, SkillSummary> summarise(const std::vector<Run>& runs);
    // star1 = 0.9 x the lowest goal-met score of any skill, star2 = the average bot's median win,
    // star3 = the strong bot's 80th percentile win, each rounded down to hundreds and kept apart
    // by at least 100; false when no run met the goal.
    static bool suggestStars(const std::map<std::string, SkillSummary>& summary, std::array<int, 3>& stars);

private:
    struct Child {
        pid_t pid = -1;
        int out = -1;
        std::string text;
        Run run;
    };
    void launch(const Run& run);
    void finish(Child& child);

    std::string program_;
    std::string dataDir_;
    int level_ = 0;
    int jobs_ = 1;
    int total_ = 0;
    std::vector<Run> queue_;
    std::vector<Child> children_;
    std::vector<Run> runs_;
};
