/*
 * Queues one bot run per skill and seed, plays each in a child process and turns the result lines
 * into win counts and star thresholds. start() fills the queue, and each poll() first drains the
 * children's pipes, then launches waiting runs into the freed places. Nothing advances between
 * polls, since no thread is used. A run moves from queue_ to children_ to runs_, and one that
 * cannot be launched goes straight to runs_ with ok false, so done() can still reach total().
 */
#include "app/desktop/editor/BotMeasure.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <rapidjson/document.h>

#include "engine/core/Log.h"

extern char** environ;

namespace {

// Needs at least one value, as size() - 1 would wrap on an empty list. With 5 values, 0.5 picks
// index 2 and 0.8 picks index 4.
int percentile(std::vector<int> values, double fraction) {
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[at];
}

int roundDown(int value) {
    return value / 100 * 100;
}

}  // namespace

BotMeasure::~BotMeasure() {
    stop();
}

void BotMeasure::start(const std::string& program, int level, int seeds, const std::string& dataDir, int jobs) {
    stop();
    program_ = program;
    level_ = level;
    dataDir_ = dataDir;
    jobs_ = std::max(1, jobs);
    runs_.clear();
    queue_.clear();
    // Seeds before skills, so that a measurement cut short still has every skill.
    for (int seed = seeds; seed >= 1; --seed)
        for (int s = 2; s >= 0; --s)
            queue_.push_back(Run{kSkills[s], seed});
    // Filled backwards because poll() takes from the back: beginner, average and strong with seed
    // 1 go first, then seed 2.
    total_ = static_cast<int>(queue_.size());
    poll();
}

// Each killed child is also waited for, so that no zombie stays behind. Finished runs are kept.
void BotMeasure::stop() {
    for (Child& child : children_) {
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, nullptr, 0);
        ::close(child.out);
    }
    children_.clear();
    queue_.clear();
}

void BotMeasure::launch(const Run& run) {
    int pipe[2];
    // Close-on-exec keeps children from inheriting each other's pipes; the copy made onto stdout
    // stays open.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        engine::log("measure: no pipe for a bot run: %s", std::strerror(errno));
        runs_.push_back(run);
        return;
    }
    const std::string level = std::to_string(level_), seed = std::to_string(run.seed);
    std::vector<std::string> args = {program_, "--headless", "--level", level, "--seed", seed, "--bot", run.skill};
    if (!dataDir_.empty()) {
        args.push_back("--data-dir");
        args.push_back(dataDir_);
    }
    // These pointers lead into args, which must not change until the spawn is over.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed too, or reading would never come to the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (failed != 0) {
        engine::log("measure: %s cannot be started: %s", program_.c_str(), std::strerror(failed));
        ::close(pipe[0]);
        runs_.push_back(run);
        return;
    }
    ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
    children_.push_back(Child{pid, pipe[0], "", run});
}

void BotMeasure::poll() {
    for (size_t i = 0; i < children_.size();) {
        Child& child = children_[i];
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(child.out, buffer, sizeof buffer)) > 0)
            child.text.append(buffer, static_cast<size_t>(got));
        // Zero means the child closed its output; EAGAIN only means nothing to read yet.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            finish(child);
            // The next child moves into place i, so i stays as it is.
            children_.erase(children_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
    while (static_cast<int>(children_.size()) < jobs_ && !queue_.empty()) {
        const Run run = queue_.back();
        queue_.pop_back();
        launch(run);
    }
}

void BotMeasure::finish(Child& child) {
    ::close(child.out);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    Run run = child.run;
    // The result is the last line that starts with a brace; log lines before it are dropped.
    const size_t line = child.text.rfind("\n{");
    const std::string last = line == std::string::npos ? child.text : child.text.substr(line + 1);
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0 && parseResult(last, run)))
        run.ok = false;
    runs_.push_back(run);
}

// Only "won" is required; other missing or mistyped fields count as false or 0. Clamping keeps
// stars a valid index into starsOnWins.
bool BotMeasure::parseResult(const std::string& line, Run& run) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    if (doc.HasParseError() || !doc.IsObject())
        return false;
    auto boolean = [&](const char* key) { return doc.HasMember(key) && doc[key].IsBool() && doc[key].GetBool(); };
    auto integer = [&](const char* key) { return doc.HasMember(key) && doc[key].IsInt() ? doc[key].GetInt() : 0; };
    if (!doc.HasMember("won") || !doc["won"].IsBool())
        return false;
    run.ok = true;
    run.won = boolean("won");
    run.goalMet = boolean("goal_met");
    run.stars = std::clamp(integer("stars"), 0, 3);
    run.score = integer("score");
    return true;
}

std::map<std::string, BotMeasure::SkillSummary> BotMeasure::summarise(const std::vector<Run>& runs) {
    std::map<std::string, SkillSummary> summary;
    for (const Run& run : runs) {
        SkillSummary& skill = summary[run.skill];
        ++skill.runs;
        // A failed run still counts in runs, so it lowers the win rate.
        if (!run.ok)
            continue;
        if (run.won) {
            ++skill.wins;
            ++skill.starsOnWins[run.stars];
            skill.winScores.push_back(run.score);
        }
        if (run.goalMet)
            skill.goalScores.push_back(run.score);
    }
    return summary;
}

// Lowest goal score 1500 gives 1350, so star one is 1300; an average median of 1380 rounds to 1300
// and is lifted to 1400. Without a win or a goal score, stars is left untouched.
bool BotMeasure::suggestStars(const std::map<std::string, SkillSummary>& summary, std::array<int, 3>& stars) {
    std::vector<int> allWins, goalScores;
    for (const auto& [name, skill] : summary) {
        allWins.insert(allWins.end(), skill.winScores.begin(), skill.winScores.end());
        goalScores.insert(goalScores.end(), skill.goalScores.begin(), skill.goalScores.end());
    }
    if (allWins.empty() || goalScores.empty())
        return false;
    // A skill without wins borrows the wins of all skills, so percentile() never gets an empty
    // list.
    auto winsOf = [&](const char* name) {
        auto found = summary.find(name);
        return found != summary.end() && !found->second.winScores.empty() ? found->second.winScores : allWins;
    };
    stars[0] = std::max(100, roundDown(static_cast<int>(*std::min_element(goalScores.begin(), goalScores.end()) * 0.9)));
    stars[1] = std::max(stars[0] + 100, roundDown(percentile(winsOf("average"), 0.5)));
    stars[2] = std::max(stars[1] + 100, roundDown(percentile(winsOf("strong"), 0.8)));
    return true;
}
