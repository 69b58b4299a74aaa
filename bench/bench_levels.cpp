// Whole levels as the bot plays them headless (seed 1, average skill), as `bubble --headless
// --level N --seed 1 --bot average` runs them: the cost of a frame of the level in play split
// into Box2D's step (as the world measures it, contact callbacks included) and everything else
// the game, the bot and the engine do, and their ratio. Each run prints the bot's result line on stderr, so a figure can be
// checked against the program's own run of the same level.
//
//     build/bench/bench_levels [--benchmark_filter=BM_BotLevel/20]
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "DesktopHost.h"
#include "app/desktop/bot/BotPlayer.h"
#include "app/desktop/bot/BotSkill.h"
#include "board/ExhibitionMapLayer.h"
#include "core/LevelRunReport.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "hud/PlayerAbilityLayer.h"
#include "screens/DeveloperScreens.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr unsigned kFrameCap = 60 * 60 * 15;  // the program's cap for a bot's run
constexpr long kSeed = 1;

// The program's set-up for a bot's run: the source tree's data, a fresh save in a folder of its
// own, the game's random source seeded, the sound guard's clock on the frames.
class BotRun {
public:
    explicit BotRun(int level) {
        engine::setLogSink([](const std::string&) {});
        char pattern[] = "/tmp/bench_levels_XXXXXX";
        folder_ = mkdtemp(pattern);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setSearchPaths({BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
        files->setWritablePath(folder_ + "/");
        engine::Clock::setSource([] {
            const engine::Director* director = engine::Director::getExistingInstance();
            return static_cast<int64_t>((director ? director->getTotalFrames() : 0) * kFrame * 1000.0);
        });
        srand48(kSeed);
        backend_ = new engine::HeadlessBackend(720, 1280);
        DesktopHostOptions host;
        started_ = DesktopHost::startApplication(host);
        if (started_)
            DeveloperScreens::openLevel(level);
        BotSkill skill;
        BotSkill::byName("average", skill);
        bot_ = BotPlayer::start(skill, static_cast<unsigned>(kSeed), nullptr);
    }

    ~BotRun() {
        delete backend_;
        DesktopHost::stopApplication();  // the engine's services, in their order
        engine::Clock::setSource(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        engine::setLogSink({});
    }

    bool started() const { return started_; }
    bool done() const { return bot_->isDone() || engine::Director::getInstance()->isEndRequested(); }

    // One frame; adds its whole time and its physics step's time to the level's frames, or its
    // time to `otherSeconds` when no level ran at its start (the loading screen, the level's
    // scene being built, the frames after the level was left).
    void frame(double& frameSeconds, double& stepSeconds, double& otherSeconds, unsigned& levelFrames) {
        using Clock = std::chrono::steady_clock;
        const bool inLevel = LevelRunReport::runningHud() && !engine::Director::getInstance()->getNextScene();
        const Clock::time_point start = Clock::now();
        backend_->run(1, kFrame);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!inLevel) {
            otherSeconds += seconds;
            return;
        }
        frameSeconds += seconds;
        ++levelFrames;
        // The world of the level that ran this frame (leaving the level replaces it). A frame in
        // which the world did not step (a paused board) leaves its profile as it was.
        if (const PlayerAbilityLayer* hud = LevelRunReport::runningHud()) {
            const b2Profile& profile = hud->getBoard()->getWorld()->GetProfile();
            if (std::memcmp(&profile, &lastProfile_, sizeof profile) != 0)
                stepSeconds += profile.step / 1000.0;
            lastProfile_ = profile;
        }
    }

    std::string resultLine(unsigned frames) {
        const LevelRunResult result = bot_->isDone() ? bot_->result() : bot_->resultSoFar();
        return result.toJson(kSeed, "average", frames);
    }

private:
    std::string folder_;
    engine::HeadlessBackend* backend_ = nullptr;
    BotPlayer* bot_ = nullptr;
    bool started_ = false;
    b2Profile lastProfile_{};
};

// Counters: the level's frames and the per-frame cost of the frames in which it ran (frame_us),
// split into the physics step (physics_us) and the rest (rest_us), their ratio
// (frame_per_physics), and the time of the frames around it (loading and leaving, other_ms).
void BM_BotLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double frameSeconds = 0, stepSeconds = 0, otherSeconds = 0;
    unsigned levelFrames = 0;
    std::string line;
    for (auto _ : state) {
        BotRun run(level);
        if (!run.started()) {
            state.SkipWithError("the application did not start");
            return;
        }
        unsigned frames = 0;
        for (; frames < kFrameCap && !run.done(); ++frames)
            run.frame(frameSeconds, stepSeconds, otherSeconds, levelFrames);
        line = run.resultLine(frames);
    }
    const double runs = static_cast<double>(state.iterations());
    const double perFrame = levelFrames ? frameSeconds / levelFrames : 0;
    const double stepPerFrame = levelFrames ? stepSeconds / levelFrames : 0;
    state.counters["frames"] = static_cast<double>(levelFrames) / runs;
    state.counters["frame_us"] = perFrame * 1e6;
    state.counters["physics_us"] = stepPerFrame * 1e6;
    state.counters["rest_us"] = (perFrame - stepPerFrame) * 1e6;
    state.counters["frame_per_physics"] = stepPerFrame > 0 ? perFrame / stepPerFrame : 0;
    state.counters["other_ms"] = otherSeconds / runs * 1e3;
    std::fprintf(stderr, "%s\n", line.c_str());
}
BENCHMARK(BM_BotLevel)->Arg(1)->Arg(12)->Arg(20)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
