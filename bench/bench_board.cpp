// Costs of the board in play: its whole per-frame step on a full 13-row board with a shot in
// flight, next to the bare physics step of the same world (the board's own share is the
// difference), and the nearest-free-cell search over all 2,100 cells that every contact of a
// flying bubble runs.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board/BoardRules.h"
#include "board/ExhibitionMapLayer.h"
#include "board/ReadyBubbles.h"
#include "board/ScollRollLayer.h"
#include "board/Shoot.h"
#include "board/TouchListener.h"
#include "core/PlayerAbilityScene.h"
#include "data/GameTags.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "hud/PlayerAbilityLayer.h"
#include "screens/TechnologyScene.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kLevel = 1301;
const engine::Vec2 kStraightUp(365, 900);

// Rows 0 to 12 full: 137 bubbles, all of them with bodies once play starts.
std::string fullBoardLevel() {
    std::string bubbles;
    for (int row = 0; row <= 12; ++row) {
        for (int col = 0; col < (row % 2 == 0 ? 11 : 10); ++col) {
            const char* kinds[] = {"red", "yellow", "blue"};
            char entry[160];
            std::snprintf(entry, sizeof entry, R"(%s{"key":"%s","x":%d,"y":%d,"T":0,"I":0,"C":0,"F":"N"})",
                          bubbles.empty() ? "" : ",", kinds[(row + col) % 3], row, col);
            bubbles += entry;
        }
    }
    return R"({"ObjChance":[{"Key":"red","P":33},{"Key":"yellow","P":33},{"Key":"blue","P":33}],"bubble":[)" +
           bubbles +
           R"(],"sub":[],"tile":[],"Star":{"star1":1,"star2":2,"star3":3},)"
           R"("LevelType":{"Type":1,"Number":10,"Key":"red"},"BallNumber":100000})";
}

// Rules that keep the board as it is: a shot that touches it leaves at once, so every flight
// meets the same 13 rows.
class DiscardShots : public BoardRules {
public:
    explicit DiscardShots(ExhibitionMapLayer* board) : board_(board) {}
    void contactStep(float) override {
        board_->getListener()->clearAll();
        if (shot && shot->getIsCollision()) {
            shot->removeBubble2();
            shot = nullptr;
        }
    }
    void checkRoundBall(Shoot*) override {}
    bool checkLightningBall(Shoot*) override { return false; }
    std::vector<RowCol> checkFallBubble() override { return {}; }
    void FallBall(const std::vector<RowCol>&) override {}
    void checkGameOver() override {}

    Shoot* shot = nullptr;

private:
    ExhibitionMapLayer* board_;
};

// A headless game scene of the full board, on a 720 x 1280 screen, with the shipped data.
class BoardBench {
public:
    BoardBench() {
        engine::setLogSink([](const std::string&) {});
        char pattern[] = "/tmp/bench_board_XXXXXX";
        folder_ = mkdtemp(pattern);
        mkdir((folder_ + "/EmigratedLeve").c_str(), 0755);
        levelFile_ = folder_ + "/EmigratedLeve/Level_" + std::to_string(kLevel) + ".json";
        std::ofstream(levelFile_) << fullBoardLevel();
        engine::FileUtils::getInstance()->setSearchPaths(
            {folder_ + "/", BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
        engine::FileUtils::getInstance()->setWritablePath(folder_ + "/");
        engine::KeyValueStore::destroyInstance();
        engine::KeyValueStore::setDefaultPath(folder_ + "/UserDefault.sqlite");
        srand48(1);

        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(720, 1280);
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        for (const std::string& file : TechnologyScene::armatureFilesToLoad())
            engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
        UserData::sharedUserData()->currentLevel = kLevel;
        engine::Scene* scene = PlayerAbilityScene::scene();
        director->runWithScene(scene);
        director->mainLoop(0);
        auto* game = dynamic_cast<PlayerAbilityScene*>(scene->getChildByTag(GameTags::kGameLayer));
        board_ = game->getHud()->getBoard();
        rules_ = new DiscardShots(board_);
        board_->setRules(rules_);
    }

    ~BoardBench() {
        engine::Director::destroyInstance();
        delete rules_;
        unlink(levelFile_.c_str());
        rmdir((folder_ + "/EmigratedLeve").c_str());
        unlink((folder_ + "/UserDefault.sqlite").c_str());
        rmdir(folder_.c_str());
        engine::setLogSink({});
    }

    ExhibitionMapLayer* board() const { return board_; }
    b2World* world() const { return board_->getWorld(); }
    bool inFlight() const { return rules_->shot && !rules_->shot->getIsCollision(); }

    // Whole frames (scheduler, actions, the board) until the launcher is free, then a touch
    // straight up fires the next shot: it is in the air from the next step on.
    void fire() {
        engine::Director* director = engine::Director::getInstance();
        for (int frame = 0; frame < 600 && !readyToShoot(); ++frame)
            director->mainLoop(kFrame);
        rules_->shot = board_->getReadyBubbles()->getCurrentBubble();
        director->getTouchDispatcher()->touchBegan(0, kStraightUp);
        director->getTouchDispatcher()->touchEnded(0, kStraightUp);
    }

    int gridBodies() const {
        int bodies = 0;
        for (int row = 0; row < 200; ++row)
            for (int col = 0; col < 11; ++col)
                bodies += board_->getBubble(row, col) && board_->getBubble(row, col)->GetBody();
        return bodies;
    }

private:
    bool readyToShoot() const {
        const ReadyBubbles* ready = board_->getReadyBubbles();
        return ready->canPlay() && !ready->isBusy() && ready->getCurrentBubble() &&
               !board_->getScroller()->getIsScrolling();
    }

    std::string folder_;
    std::string levelFile_;
    ExhibitionMapLayer* board_ = nullptr;
    DiscardShots* rules_ = nullptr;
};

BoardBench* bench = nullptr;

template <class Frame>
void runFlightFrames(benchmark::State& state, Frame frame) {
    int flights = 0;
    for (auto _ : state) {
        if (!bench->inFlight()) {
            state.PauseTiming();
            bench->fire();
            ++flights;
            state.ResumeTiming();
        }
        frame();
    }
    state.counters["flights"] = flights;
    state.counters["bodies"] = bench->world()->GetBodyCount();
    state.counters["grid_bodies"] = bench->gridBodies();
}

// The board's per-frame step: world step, sprites onto bodies, the shot's speed, scroller,
// rules, guide and ready bubbles.
void BM_BoardFrame(benchmark::State& state) {
    runFlightFrames(state, [] { bench->board()->update(kFrame); });
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

// Box2D alone on the same world, shot in flight, contact listener recording.
void BM_BareWorldStep(benchmark::State& state) {
    runFlightFrames(state, [] { bench->world()->Step(kFrame, 12, 1); });
}
BENCHMARK(BM_BareWorldStep)->Unit(benchmark::kMicrosecond);

// The two side by side, frame by frame, so that both meet the same load on a shared machine:
// even frames run the board's step, odd frames the bare physics step; the counters give the
// mean of each and their ratio.
void BM_BoardFrameNextToBareStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double boardSeconds = 0, stepSeconds = 0;
    long boardFrames = 0, stepFrames = 0;
    bool boardTurn = true;
    for (auto _ : state) {
        if (!bench->inFlight()) {
            state.PauseTiming();
            bench->fire();
            state.ResumeTiming();
        }
        Clock::time_point start = Clock::now();
        if (boardTurn)
            bench->board()->update(kFrame);
        else
            bench->world()->Step(kFrame, 12, 1);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        (boardTurn ? boardSeconds : stepSeconds) += seconds;
        ++(boardTurn ? boardFrames : stepFrames);
        boardTurn = !boardTurn;
    }
    double board = boardFrames ? boardSeconds / boardFrames : 0;
    double step = stepFrames ? stepSeconds / stepFrames : 0;
    state.counters["board_us"] = board * 1e6;
    state.counters["step_us"] = step * 1e6;
    state.counters["ratio"] = step > 0 ? board / step : 0;
}
BENCHMARK(BM_BoardFrameNextToBareStep)->Unit(benchmark::kMicrosecond);

// The nearest free cell: every one of the 2,100 cells is visited and its centre computed.
void BM_GetRowColByPos(benchmark::State& state) {
    const int points[][2] = {{365, 600}, {40, 300}, {690, 1200}, {360, 20}};
    size_t i = 0;
    for (auto _ : state) {
        const int* p = points[i++ % 4];
        benchmark::DoNotOptimize(bench->board()->GetRowColByPos(p[0], p[1]));
    }
}
BENCHMARK(BM_GetRowColByPos)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench = new BoardBench();
    benchmark::RunSpecifiedBenchmarks();
    delete bench;
    benchmark::Shutdown();
    return 0;
}
