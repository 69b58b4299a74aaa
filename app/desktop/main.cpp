// The desktop program: a window that stands in for a phone's screen, or a headless run.
#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/DesktopAim.h"
#include "app/desktop/DesktopDrop.h"
#include "app/desktop/DesktopHost.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/DesktopLint.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DesktopReplay.h"
#include "app/desktop/DesktopSaveTransfer.h"
#include "app/desktop/DesktopScratchSave.h"
#include "app/desktop/WindowSettings.h"
#include "app/desktop/bot/BotPlayer.h"
#include "app/desktop/editor/EditorLauncher.h"
#include "app/desktop/editor/LevelPreview.h"
#include "app/desktop/editor/LevelReloader.h"
#include "app/desktop/editor/RunWatcher.h"
#include "app/desktop/demo/DemoScene.h"
#include "app/desktop/demo/MediaDemoScene.h"
#include "core/LevelRunResult.h"
#include "core/ScreenPolicy.h"
#include "data/CustomsJsonData.h"
#include "data/LevelFileVersion.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/platform/FrameTimeReport.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/ZipArchive.h"
#include "screens/DeveloperScreens.h"

namespace {

// A level the bot has not ended in this many frames (15 minutes of play) is reported unfinished.
constexpr unsigned kBotFrameCap = 60 * 60 * 15;
// --fps prints a line every 5 seconds of frames at 60 frames a second.
constexpr size_t kFrameTimeLines = 300;

// The folder an installed program keeps its game data in, beside its own folder (bin/ and
// share/bubble/ under one prefix, wherever that prefix was put), or "" when the program is not an
// installed one.
std::string installedDataFolder() {
    std::string folder;
#ifdef BUBBLE_INSTALLED_DATA
    if (char* base = SDL_GetBasePath()) {
        folder = std::string(base) + BUBBLE_INSTALLED_DATA;
        SDL_free(base);
    }
    struct stat info;
    if (!folder.empty() && (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
        folder.clear();
#endif
    return folder;
}

// Game data: an installed program reads only its installed copy, so that it runs the same from
// any working directory and no source tree nearby can change it. A program in the build tree
// reads the source tree's Resources/ first (so a developer's edits show at once), then the
// generated pictures and sounds of the build.
//
// With --assets the game data comes from that zip file alone, as the Android library reads it
// from its APK. False when the archive cannot be opened.
bool setUpFiles(const DesktopOptions& options) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string installed = installedDataFolder();
    if (!options.saveDir.empty())
        files->setWritablePath(options.saveDir);
    if (!options.assetsArchive.empty()) {
        std::shared_ptr<engine::ZipArchive> archive = engine::ZipArchive::open(options.assetsArchive);
        if (!archive)
            return false;
        files->setSearchPaths({});
        files->addSearchArchive(archive);
    } else if (!installed.empty()) {
        files->setSearchPaths({installed});
    } else {
        std::vector<std::string> paths = {BUBBLE_SOURCE_DIR "/Resources/"};
#ifdef BUBBLE_GENERATED_DIR
        paths.push_back(BUBBLE_GENERATED_DIR "/");
#endif
        files->setSearchPaths(paths);
    }
    if (!options.dataDir.empty())
        files->addSearchPath(options.dataDir + "/", /*front=*/true);
    return true;
}

// The demos have no application to choose the design resolution: they take the game's rule for
// the director's frame size each time they are built.
void fitDemoToScreen() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size& frame = director->getFrameSize();
    director->setDesignResolutionSize(ScreenPolicy::kDesignWidth, ScreenPolicy::kDesignHeight,
                                      ScreenPolicy::choose(frame.width, frame.height).policy);
}

// The real game: the desktop host plug-in and the application, whose start-up runs the first
// scene. The window (or headless screen) size is the phone's screen.
bool runFirstScene(const DesktopOptions& options) {
    if (options.demo || options.mediaDemo) {
        // The engine's demos: pictures, labels, actions and sound without the game, or its
        // layouts and skeletal animations with the game's assets. They are laid out for the game's
        // design resolution, fitted the way the game fits it.
        fitDemoToScreen();
        engine::Scene* scene = options.mediaDemo ? demo::MediaDemoScene::scene() : demo::DemoScene::scene();
        if (!scene) {
            engine::log("bubble: the demo scene cannot be built");
            return false;
        }
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    DesktopHostOptions host;
    host.width = options.width;
    host.height = options.height;
    if (!DesktopHost::startApplication(host))
        return false;
    if (options.edit > 0)
        return EditorLauncher::open(options.edit);
    if (options.preview > 0) {
        engine::Scene* preview = LevelPreview::scene(options.preview);
        if (preview)
            engine::Director::getInstance()->replaceScene(preview);
        return preview != nullptr;
    }
    if (options.level > 0) {
        DeveloperScreens::openLevel(options.level);
        if (options.drop > 0)
            DesktopDrop::start(options.drop);
        if (options.hasAim)
            DesktopAim::hold(
                engine::Vec2(static_cast<float>(options.aimX), static_cast<float>(options.aimY)));
    } else if (!options.screen.empty()) {
        DeveloperScreens::open(options.screen, static_cast<float>(options.mapOffset));
    }
    return true;
}

// Sound on a real mixer when the machine has an output; silent (recording) otherwise.
void setUpAudio() {
    if (auto mixer = engine::MixerAudioDevice::open())
        engine::AudioEngine::getInstance()->setDevice(std::move(mixer));
}

void shutDown() {
    // The editor's session and the level watcher hold scenes' schedules: gone before the engine.
    EditorLauncher::close();
    LevelReloader::stopWatching();
    DesktopHost::stopApplication();
    engine::LabelTTF::closeFonts();
    IMG_Quit();
    SDL_Quit();
}

int runHeadless(const DesktopOptions& options) {
    int status = 0;
    {
        engine::HeadlessBackend backend(static_cast<float>(options.width),
                                        static_cast<float>(options.height));
        if (runFirstScene(options)) {
            const bool replay = DesktopReplay::isAsked(options);
            if (replay)
                DesktopReplay::start(options, &backend);
            const unsigned frames = backend.run(options.frames);
            if (replay && !DesktopReplay::finish(options, frames))
                status = 1;
        } else {
            status = 1;
        }
    }
    shutDown();
    return status;
}

// A bot's level run: headless, to the end of the level or the frame cap, then its JSON line.
// The bot's hand strays by its own generator, seeded from the same --seed as the game's source.
bool openWindow(engine::SdlBackend& backend, const DesktopOptions& options, const WindowSettings& remembered);

// A window the player plays in opens as he left it. Screenshots, recorded, replayed and bot runs
// take their size from the command line or their log alone, so that they come out the same
// everywhere (the screen's size shapes a level run); the editor and previews choose their own.
bool remembersWindow(const DesktopOptions& options) {
    return options.screenshotPath.empty() && options.recordPath.empty() && options.replayPath.empty() &&
           options.bot.empty() && options.edit == 0 && options.preview == 0;
}

// A run a person watches in the window (a replay, the bot) or pictures with --screenshot: frame
// for frame as the headless run plays it, so the result line and hash are the same.
unsigned watchFrames(engine::SdlBackend& window, const DesktopOptions& options, unsigned frames,
                     const std::function<void()>& beforeFrame) {
    if (options.screenshotPath.empty())
        return RunWatcher::run(window, frames, beforeFrame);
    engine::Director* director = engine::Director::getInstance();
    const unsigned before = director->getTotalFrames();
    // A run that goes on past its level (through the result dialog to the map) is pictured at its
    // level's last frame, which shows how it ended; --frames F pictures frame F whatever it shows.
    std::function<bool()> inLevel;
    if (!options.framesGiven)
        inLevel = [] { return RunWatcher::levelShown(); };
    if (!window.renderScreenshot(frames, options.screenshotPath, beforeFrame, inLevel))
        std::fprintf(stderr, "bubble: the picture of the run cannot be written to %s\n", options.screenshotPath.c_str());
    return director->getTotalFrames() - before;
}

int runBot(const DesktopOptions& options) {
    BotSkill skill;
    BotSkill::byName(options.bot, skill);
    const bool record = !options.recordPath.empty();
    LevelRunResult result;
    unsigned frames = 0;
    bool started = false;
    bool written = true;
    {
        // Headless as fast as the machine goes, or in the window for a person to watch.
        std::unique_ptr<engine::HeadlessBackend> headless;
        std::unique_ptr<engine::SdlBackend> window;
        bool open = true;
        if (options.headless) {
            headless = std::make_unique<engine::HeadlessBackend>(static_cast<float>(options.width),
                                                                 static_cast<float>(options.height));
        } else {
            window = std::make_unique<engine::SdlBackend>();
            open = openWindow(*window, options, WindowSettings());
            if (open && options.screenshotPath.empty())
                setUpAudio();
        }
        if (open && runFirstScene(options)) {
            started = true;
            // Recorded, the bot's touches go into the log like a person's, and the log's end
            // prints the line.
            if (record)
                DesktopReplay::start(options, headless.get());
            BotPlayer* bot =
                BotPlayer::start(skill, static_cast<unsigned>(options.seed),
                                 [](const LevelRunResult&) { engine::Director::getInstance()->end(); });
            // --frames caps the run (and picks the frame a --screenshot shows); else the bot plays on
            // to the end of the level.
            const unsigned cap = options.framesGiven && options.frames > 0 ? options.frames : kBotFrameCap;
            frames = headless ? headless->run(cap) : watchFrames(*window, options, cap, DesktopReplay::beforeFrame());
            result = bot->isDone() ? bot->result() : bot->resultSoFar();
            if (record)
                written = DesktopReplay::finish(options, frames, skill.name);
        }
    }
    shutDown();
    DesktopReplay::cleanUp();
    if (!started || !written)
        return 1;
    if (!record) {
        if (!result.inLevel)
            result.level = options.level;
        std::printf("%s\n", result.toJson(options.seed, skill.name, frames).c_str());
    }
    return 0;
}

// A bot's run starts from a fresh save (no props, coins or tutorials of the player's own), so
// that it is the same on every machine; it is thrown away afterwards unless --save-dir names one.
int runBotOnFreshSave(DesktopOptions options) {
    DesktopScratchSave scratch;
    if (options.saveDir.empty()) {
        if (!scratch.make("bot"))
            return 1;
        options.saveDir = scratch.folder();
    }
    if (!options.recordPath.empty())
        DesktopReplay::takeSave();
    return runBot(options);
}

// --level N names a level that can be played: a missing file, or one whose board could never
// end, is refused before anything starts (exit 2).
bool levelCanStart(const DesktopOptions& options) {
    if (options.level <= 0)
        return true;
    const std::string why = CustomsJsonData::whyUnplayable(options.level);
    if (why.empty())
        return true;
    std::fprintf(stderr, "bubble: level %d cannot be played: %s\n", options.level, why.c_str());
    return false;
}

// Developer screens that play the game (the editor's play-tests, previews) run on a throwaway
// save unless --save-dir names one, so that they never touch the player's.
bool useThrowawaySave(DesktopOptions& options) {
    if (!options.saveDir.empty())
        return true;
    // Removed at exit, with the program's other statics.
    static DesktopScratchSave scratch;
    if (!scratch.make("editor-save"))
        return false;
    options.saveDir = scratch.folder();
    return true;
}

// The editor opens wide, so that the palette and the settings have the side bars beside the board.
bool prepareEditor(DesktopOptions& options) {
    if (!options.sizeGiven) {
        options.width = 1280;
        options.height = 960;
    }
    return useThrowawaySave(options);
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// A display server to open the window on, or a video driver the user chose himself (a console
// driver, SDL's dummy one). Without either, SDL would only probe its drivers noisily and fail.
bool hasDisplay() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER");
}

// The one line that says what the window lacks.
void reportNoWindow(const engine::SdlBackend& backend) {
    const char* detail = backend.failureDetail().c_str();
    switch (backend.failure()) {
        case engine::SdlBackend::Failure::NoVideoDevice:
            std::fprintf(stderr, "bubble: the display cannot be opened (%s)\n", detail);
            break;
        case engine::SdlBackend::Failure::NoRenderer:
            std::fprintf(stderr, "bubble: the display has no usable renderer for the window (%s)\n", detail);
            break;
        default:
            std::fprintf(stderr, "bubble: the window cannot be opened (%s)\n", detail);
            break;
    }
}


// Opens the window; a screenshot needs no display and draws with SDL's off-screen driver then.
bool openWindow(engine::SdlBackend& backend, const DesktopOptions& options,
                const WindowSettings& remembered) {
    const bool screenshot = !options.screenshotPath.empty();
    if (!hasDisplay()) {
        if (!screenshot) {
            std::fprintf(stderr,
                         "bubble: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
                         "set); --headless and --screenshot run without one\n");
            return false;
        }
        // SDL's dummy driver has no OpenGL; its off-screen one has GL ES through EGL.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.gles ? "offscreen" : "dummy", SDL_HINT_OVERRIDE);
    }
    engine::SdlBackend::Config config;
    const bool useRemembered = remembersWindow(options) && remembered.known();
    config.width = useRemembered && !options.sizeGiven ? remembered.width : options.width;
    config.height = useRemembered && !options.sizeGiven ? remembered.height : options.height;
    config.hidden = screenshot;
    config.gles = options.gles;
    config.logFailure = false;
    config.iconPath = engine::FileUtils::getInstance()->fullPathForFilename("desktop/bubble_64.png");
    if (!options.recordPath.empty())
        config.fixedFrameTime = DesktopReplay::kFrameTime;  // a recorded run replays exactly
    if (backend.open(config)) {
        if (useRemembered) {
            remembered.placeWindow(backend.window());
            if (remembered.fullScreen)
                backend.toggleFullScreen();
        }
        return true;
    }
    reportNoWindow(backend);
    return false;
}

void printFrameTimes(const std::string& line) {
    std::fprintf(stderr, "bubble: %s\n", line.c_str());
}

// --fps: a line of the window's frame times every kFrameTimeLines frames, the rest at the end.
void reportFrameTimes(engine::SdlBackend& backend, engine::FrameTimeReport& report) {
    report.reportEvery(kFrameTimeLines, printFrameTimes);
    backend.setFrameTimeReport(&report);
}

int runWindow(const DesktopOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    const bool record = !options.recordPath.empty();
    int status = 0;
    const std::string settingsPath = remembersWindow(options) ? WindowSettings::defaultPath() : "";
    WindowSettings window;
    if (!settingsPath.empty())
        window.load(settingsPath);
    {
        engine::SdlBackend backend;
        if (!openWindow(backend, options, window)) {
            status = 1;
        } else {
            // Minimising or leaving the window stands for the phone's background: the frame loop
            // rests and music pauses.
            if (options.demo || options.mediaDemo) {
                engine::Director* director = engine::Director::getInstance();
                backend.onEnteredBackground = [director] {
                    director->stopAnimation();
                    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
                };
                backend.onWillEnterForeground = [director] {
                    director->startAnimation();
                    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
                };
                // The demo lays itself out for one screen shape: build it again for the new one.
                if (options.demo)
                    backend.onFrameResized = [options](int, int) { runFirstScene(options); };
            } else {
                DesktopHost::followWindow(backend);
            }
            if (!screenshot)
                setUpAudio();
            // Keys and game controllers play through the same touches, from here to the end.
            DesktopInput input(backend, settingsPath.empty() ? nullptr : &window);
            if (!runFirstScene(options)) {
                status = 1;
            } else if (!options.replayPath.empty()) {
                // A replay watched (or pictured): the log's input at its frames, nobody else's.
                DesktopReplay::start(options, nullptr);
                const unsigned frames = watchFrames(backend, options, options.frames, DesktopReplay::beforeFrame());
                if (!DesktopReplay::finish(options, frames))
                    status = 1;
            } else if (screenshot) {
                status = backend.renderScreenshot(options.frames, options.screenshotPath) ? 0 : 1;
            } else {
                if (record)
                    DesktopReplay::start(options, nullptr);
                else if (options.level > 0 && options.replayPath.empty())
                    // A designer's edit of the level on disk plays from its next start.
                    LevelReloader::startWatching(BUBBLE_SOURCE_DIR "/assets-src/levels");
                engine::FrameTimeReport frameTimes;
                if (options.fps)
                    reportFrameTimes(backend, frameTimes);
                const unsigned frames = backend.run(options.frames);
                backend.setFrameTimeReport(nullptr);
                if (options.fps && frameTimes.frameCount() > 0)
                    printFrameTimes(frameTimes.text());
                if (record && !DesktopReplay::finish(options, frames))
                    status = 1;
            }
            window.follow(backend.window());
        }
    }
    if (!settingsPath.empty())
        window.save(settingsPath);
    shutDown();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    std::string error;
    if (!DesktopOptions::parse(argc, argv, options, error)) {
        std::fputs(DesktopOptions::errorLine(error).c_str(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(DesktopOptions::helpText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("bubble %s\n", BUBBLE_VERSION);
        return 0;
    }
    // Save transfers run before anything of the game or a window exists.
    if (!options.exportSavePath.empty())
        return DesktopSaveTransfer::exportSave(options.saveDir, options.exportSavePath);
    if (!options.importSavePath.empty())
        return DesktopSaveTransfer::importSave(options.saveDir, options.importSavePath);
    if (!options.lintLevelPath.empty() || options.lintLevels) {
        if (!setUpFiles(options))
            return 2;
        const int status = options.lintLevels ? DesktopLint::lintShippedLevels()
                                              : DesktopLint::lintFile(options.lintLevelPath);
        engine::EngineLifetimes::destroyAll();
        return status;
    }
    if (!options.bot.empty()) {
        // A bot's run is seeded always, so that it is the same every time.
        srand48(options.seed);
        if (!setUpFiles(options) || !levelCanStart(options))
            return 2;
        // The sound guard's clock follows the frames, as in a recorded run.
        DesktopReplay::useFrameClock();
        return runBotOnFreshSave(options);
    }
    if (!options.replayPath.empty() && !DesktopReplay::load(options))
        return 2;
    // The developer screens fill in sample coins and scores: they play on a save of their own
    // unless --save-dir names one.
    DesktopScratchSave scratch;
    if (!options.screen.empty() && options.saveDir.empty()) {
        if (!scratch.make("screen"))
            return 1;
        options.saveDir = scratch.folder();
    }
    if (!setUpFiles(options)) {
        DesktopReplay::cleanUp();
        return 2;
    }
    if ((!options.replayPath.empty() && !DesktopReplay::checkLevelFile()) || !levelCanStart(options)) {
        DesktopReplay::cleanUp();
        return 2;
    }
    if (!options.recordPath.empty() && options.replayPath.empty())
        DesktopReplay::takeSave();
    if (DesktopReplay::isAsked(options))
        DesktopReplay::useFrameClock();
    if (options.hasSeed)
        srand48(options.seed);
    if (options.edit > 0 && !prepareEditor(options))
        return 1;
    if (options.preview > 0 && !engine::FileUtils::getInstance()->isFileExist(LevelFileVersion::fileName(options.preview))) {
        std::fprintf(stderr, "bubble: level %d has no level file (%s); no preview\n", options.preview,
                     LevelFileVersion::fileName(options.preview).c_str());
        return 2;
    }
    if (options.preview > 0) {
        // As tall as the whole board, on a throwaway save: a picture, not a game.
        options.width = LevelPreview::kWidth;
        options.height = LevelPreview::screenHeightFor(options.preview);
        if (!useThrowawaySave(options))
            return 1;
    }
    const int status = options.headless ? runHeadless(options) : runWindow(options);
    DesktopReplay::cleanUp();
    return status;
}
