// The desktop program: a window that stands in for a phone's screen, or a headless run.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/desktop/DesktopHost.h"
#include "app/desktop/DesktopSaveTransfer.h"
#include "app/desktop/demo/DemoScene.h"
#include "app/desktop/demo/MediaDemoScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopOptions.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/HostRenderer.h"
#include "engine/platform/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "screens/DeveloperScreens.h"

namespace {

// Game data: the source tree's Resources/ first (so a developer's edits show at once), then the
// generated pictures and sounds of the build, then Resources/ beside an installed program.
void setUpFiles(const engine::DesktopOptions& options) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = {BUBBLE_SOURCE_DIR "/Resources/"};
#ifdef BUBBLE_GENERATED_DIR
    paths.push_back(BUBBLE_GENERATED_DIR "/");
#endif
    if (char* base = SDL_GetBasePath()) {
        paths.push_back(std::string(base) + "Resources/");
        SDL_free(base);
    }
    files->setSearchPaths(paths);
    if (!options.saveDir.empty())
        files->setWritablePath(options.saveDir);
}

// The real game: the desktop host plug-in and the application, whose start-up runs the first
// scene. The window (or headless screen) size is the phone's screen.
bool runFirstScene(const engine::DesktopOptions& options) {
    if (options.demo || options.mediaDemo) {
        // The engine's demos: pictures, labels, actions and sound without the game, or its
        // layouts and skeletal animations with the game's assets.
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
    if (!options.screen.empty())
        DeveloperScreens::open(options.screen, static_cast<float>(options.mapOffset));
    return true;
}

// Sound on a real mixer when the machine has an output; silent (recording) otherwise.
void setUpAudio() {
    if (auto mixer = engine::MixerAudioDevice::open())
        engine::AudioEngine::getInstance()->setDevice(std::move(mixer));
}

void shutDown() {
    engine::Director::destroyInstance();
    DesktopHost::stopApplication();
    engine::TextureCache::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::LabelTTF::closeFonts();  // and SDL_ttf with them
    IMG_Quit();
    SDL_Quit();
}

int runHeadless(const engine::DesktopOptions& options) {
    int status = 0;
    {
        engine::HeadlessBackend backend(static_cast<float>(options.width),
                                        static_cast<float>(options.height));
        if (runFirstScene(options))
            backend.run(options.frames);
        else
            status = 1;
    }
    shutDown();
    return status;
}

int runWindow(const engine::DesktopOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    int status = 0;
    {
        engine::SdlBackend backend;
        engine::SdlBackend::Config config;
        config.width = options.width;
        config.height = options.height;
        config.hidden = screenshot;
        if (!backend.open(config)) {
            status = 1;
        } else {
            // Minimising stands for the phone's background: the frame loop rests and music pauses.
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
            } else {
                backend.onEnteredBackground = [] { engine::HostRenderer::paused(); };
                backend.onWillEnterForeground = [] { engine::HostRenderer::resumed(); };
            }
            if (!screenshot) {
                setUpAudio();
                // The demo lays itself out for one screen shape: build it again for the new one.
                if (options.demo)
                    backend.onFrameResized = [options](int, int) { runFirstScene(options); };
            }
            if (!runFirstScene(options)) {
                status = 1;
            } else if (screenshot) {
                status = backend.renderScreenshot(options.frames, options.screenshotPath) ? 0 : 1;
            } else {
                backend.run(options.frames);
            }
        }
    }
    shutDown();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    engine::DesktopOptions options;
    std::string error;
    if (!engine::DesktopOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "bubble: %s\n%s", error.c_str(), engine::DesktopOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::DesktopOptions::usage(), stdout);
        return 0;
    }
    // Save transfers run before anything of the game or a window exists.
    if (!options.exportSavePath.empty())
        return DesktopSaveTransfer::exportSave(options.saveDir, options.exportSavePath);
    if (!options.importSavePath.empty())
        return DesktopSaveTransfer::importSave(options.saveDir, options.importSavePath);
    if (options.hasSeed)
        srand48(options.seed);
    setUpFiles(options);
    return options.headless ? runHeadless(options) : runWindow(options);
}
