#include "engine/platform/SdlBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/platform/FrameTimeReport.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Records the frame times it is updated with; can stall the loop once.
class FrameRecorder : public Node {
public:
    ENGINE_CREATE_FUNC(FrameRecorder)
    bool init() override {
        scheduleUpdate();
        return true;
    }
    void update(float dt) override {
        times.push_back(dt);
        if (stallOnFrame == times.size())
            SDL_Delay(300);
        if (endOnFrame == times.size())
            Director::getInstance()->end();
    }
    std::vector<float> times;
    size_t stallOnFrame = 0;
    size_t endOnFrame = 0;
};

}  // namespace

// A real backend on SDL's dummy video driver (software renderer, no display needed).
class SdlBackendTest : public EngineTest {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        backend = std::make_unique<SdlBackend>();
        SdlBackend::Config config;
        config.hidden = true;
        config.vsync = false;
        ASSERT_TRUE(backend->open(config)) << SDL_GetError();
        recorder = FrameRecorder::create();
        Scene* scene = Scene::create();
        scene->addChild(recorder);
        director()->runWithScene(scene);
    }
    void TearDown() override {
        backend.reset();
        EngineTest::TearDown();
        SDL_setenv("SDL_VIDEODRIVER", "", 1);
    }

    std::unique_ptr<SdlBackend> backend;
    FrameRecorder* recorder = nullptr;
};

// The backend reports the window; which design resolution and policy to fit into it is the
// application's, and a resize keeps them.
TEST_F(SdlBackendTest, TheWindowSizeIsTheFrameSizeAndAResizeRefitsTheChosenDesign) {
    EXPECT_EQ(director()->getFrameSize(), Size(540, 960));
    EXPECT_EQ(director()->getRenderer(), backend->renderer());
    director()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);

    int reportedW = 0, reportedH = 0;
    backend->onFrameResized = [&](int w, int h) {
        reportedW = w;
        reportedH = h;
    };
    SDL_SetWindowSize(backend->window(), 768, 1024);
    backend->run(1);
    EXPECT_EQ(director()->getFrameSize(), Size(768, 1024));
    EXPECT_EQ(director()->getResolutionPolicy(), ResolutionPolicy::FixedWidth);
    EXPECT_EQ(director()->getWinSize(), Size(720, 960));
    EXPECT_EQ(reportedW, 768);
    EXPECT_EQ(reportedH, 1024);
}

TEST_F(SdlBackendTest, FrameTimesAreMeasuredAndClampedAfterAStall) {
    recorder->stallOnFrame = 2;
    EXPECT_EQ(backend->run(4), 4u);
    ASSERT_EQ(recorder->times.size(), 4u);
    // The loop holds about 60 frames a second; the frame after the stall gets the clamp.
    EXPECT_EQ(recorder->times[2], SdlBackend::kMaxFrameTime);
    EXPECT_LT(recorder->times[3], SdlBackend::kMaxFrameTime);
}

TEST_F(SdlBackendTest, EndingTheDirectorOrQuittingStopsTheLoop) {
    recorder->endOnFrame = 3;
    EXPECT_EQ(backend->run(100), 3u);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(backend->run(100), 0u);
}

TEST_F(SdlBackendTest, AStoppedLoopKeepsDrainingThePoolWithoutDrawing) {
    backend->run(1);
    director()->stopAnimation();
    Node::create();  // autoreleased: must go at the next turn even while stopped
    EXPECT_GT(AutoreleasePool::getInstance()->size(), 0u);
    backend->run(2);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
    EXPECT_EQ(recorder->times.size(), 1u);
    EXPECT_FALSE(backend->renderer()->takeFrameDrawn());
}

// A frame that would draw what the last one drew is not presented; the game still runs it. Anything
// that changes what is drawn (movement, a colour, another picture of the same size, a window
// event) is presented, every frame it changes.
TEST_F(SdlBackendTest, AnIdleFrameIsNotPresentedWhileAMovingFrameIs) {
    auto pictureOf = [](Uint32 pixel) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, pixel);
        return Texture2D::createWithSurface(surface);
    };
    LayerColor* still = LayerColor::create(Color4B(40, 40, 40, 255), 100, 100);
    Sprite* picture = Sprite::createWithTexture(pictureOf(0xFF0000FFu));
    picture->setPosition(300, 300);
    recorder->addChild(still);
    recorder->addChild(picture);
    backend->run(2);
    struct Case {
        const char* what;
        std::function<void()> change;
        unsigned presented;  // of 4 frames
    };
    const Case cases[] = {
        {"nothing changes", [] {}, 0},
        {"a node moves every frame",
         [still] { still->runAction(RepeatForever::create(MoveBy::create(1, Vec2(60, 0)))); }, 4},
        {"it stops where it is", [still] { still->stopAllActions(); }, 0},
        {"a colour changes once", [still] { still->setColor(Color3B(200, 10, 10)); }, 1},
        {"another picture of the same size", [&] { picture->setTexture(pictureOf(0x00FF00FFu)); }, 1},
        {"the window is exposed",
         [] {
             SDL_Event event{};
             event.type = SDL_WINDOWEVENT;
             event.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&event);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const unsigned presentedBefore = backend->presentedFrames();
        const size_t framesBefore = recorder->times.size();
        EXPECT_EQ(backend->run(4), 4u);
        EXPECT_EQ(backend->presentedFrames() - presentedBefore, c.presented);
        EXPECT_EQ(recorder->times.size() - framesBefore, 4u) << "the game runs every frame";
    }
}

// The developer's frame-time report: percentiles by nearest rank over the frames given, the
// frames presented and the draws per presented frame.
TEST(FrameTimeReportTest, PrintsItsPercentilesPresentedFramesAndDraws) {
    FrameTimeReport report;
    EXPECT_EQ(report.percentile(0.5), 0);
    for (int ms = 1; ms <= 100; ++ms)
        report.addFrame(ms / 1000.0, 10, ms % 10 == 0);  // 10 presented, 10 draws each
    EXPECT_DOUBLE_EQ(report.percentile(0.5), 0.050);
    EXPECT_DOUBLE_EQ(report.percentile(0.95), 0.095);
    EXPECT_DOUBLE_EQ(report.percentile(0.99), 0.099);
    EXPECT_DOUBLE_EQ(report.percentile(1), 0.100);
    EXPECT_EQ(report.text(),
              "100 frames, 10 presented: frame time median 50.00 ms, 95th 95.00 ms, 99th 99.00 ms, "
              "worst 100.00 ms; 10.0 draws per presented frame");
    report.clear();
    EXPECT_EQ(report.frameCount(), 0u);
    EXPECT_EQ(report.text().substr(0, 22), "0 frames, 0 presented:");

    // A running report: a line every 3 frames, each over its own frames.
    std::vector<std::string> lines;
    report.reportEvery(3, [&lines](const std::string& line) { lines.push_back(line); });
    for (int i = 1; i <= 7; ++i)
        report.addFrame(i / 1000.0, 2, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, lines[1].find(';')),
              "3 frames, 3 presented: frame time median 5.00 ms, 95th 6.00 ms, 99th 6.00 ms, worst 6.00 ms");
    EXPECT_EQ(report.frameCount(), 1u);
}

// The window's loop hands the frames to the report it is given.
TEST_F(SdlBackendTest, TheLoopReportsEveryFramesTime) {
    FrameTimeReport report;
    backend->setFrameTimeReport(&report);
    backend->run(3);
    backend->setFrameTimeReport(nullptr);
    backend->run(2);
    EXPECT_EQ(report.frameCount(), 3u);
    EXPECT_GT(report.percentile(1), 0);
}

TEST_F(SdlBackendTest, MinimisingCallsTheBackgroundHooks) {
    int backgrounds = 0, foregrounds = 0;
    backend->onEnteredBackground = [&] { ++backgrounds; };
    backend->onWillEnterForeground = [&] { ++foregrounds; };
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    backend->events().handle(event);
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    backend->events().handle(event);
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(foregrounds, 1);
}

// F11 through SDL's own queue: the window covers its display and the director's frame follows,
// as for a resize; a second F11 brings the window back to its size.
TEST_F(SdlBackendTest, F11TogglesFullScreenAndTheFrameSizeFollows) {
    std::vector<Size> reported;
    backend->onFrameResized = [&](int w, int h) {
        reported.emplace_back(static_cast<float>(w), static_cast<float>(h));
    };
    SDL_ShowWindow(backend->window());  // SDL keeps a hidden window's size
    backend->run(1);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(backend->window()), &display), 0);
    auto pressF11 = [this] {
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.windowID = SDL_GetWindowID(backend->window());
        press.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&press);
        backend->run(2);  // the window's size events come in the frame after the key
    };

    pressF11();
    EXPECT_TRUE(backend->isFullScreen());
    EXPECT_EQ(director()->getFrameSize(), Size(static_cast<float>(display.w), static_cast<float>(display.h)));
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), director()->getFrameSize());

    pressF11();
    EXPECT_FALSE(backend->isFullScreen());
    EXPECT_EQ(director()->getFrameSize(), Size(540, 960));
    EXPECT_EQ(reported.back(), Size(540, 960));
}

class HeadlessBackendTest : public EngineTest {};

TEST_F(HeadlessBackendTest, RunsFixedFramesSilentlyAndStopsWhenAskedToEnd) {
    AudioEngine::destroyInstance();
    HeadlessBackend backend(768, 1024);
    EXPECT_EQ(director()->getFrameSize(), Size(768, 1024));
    EXPECT_NE(dynamic_cast<RecordingAudioDevice*>(AudioEngine::getInstance()->device()), nullptr);
    FrameRecorder* recorder = FrameRecorder::create();
    Scene* scene = Scene::create();
    scene->addChild(recorder);
    director()->runWithScene(scene);
    EXPECT_EQ(backend.run(5, 0.5f), 5u);
    EXPECT_EQ(recorder->times, std::vector<float>(5, 0.5f));
    recorder->endOnFrame = 7;
    EXPECT_EQ(backend.run(10), 2u);
    AudioEngine::destroyInstance();
}

// Headless frames walk nothing for drawing unless a test asks them to count what would be drawn.
TEST_F(HeadlessBackendTest, CountsDrawsOnlyWhenAskedTo) {
    HeadlessBackend backend(720, 1280);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(10, 20, 30, 255)));
    director()->runWithScene(scene);
    backend.run(2);
    EXPECT_FALSE(backend.isCountingDraws());
    EXPECT_EQ(director()->getRenderer(), nullptr);
    EXPECT_EQ(backend.renderer().drawCalls(), 0u);
    backend.setCountingDraws(true);
    backend.run(1);
    EXPECT_EQ(backend.renderer().drawCalls(), 1u);
    backend.setCountingDraws(false);
    EXPECT_EQ(director()->getRenderer(), nullptr);
    AudioEngine::destroyInstance();
}
