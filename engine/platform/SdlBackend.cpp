/*
 * Runs the engine on the desktop: opens an SDL window, draws into it with either SDL's own
 * renderer or OpenGL ES 2, and drives the director frame by frame. open() builds the window and
 * one of the two renderers and gives it to the director; run() and renderScreenshot() return at
 * once without a window. Both take turns pumping events and calling the director's main loop, but
 * run() presents the frames while renderScreenshot() reads them back. Window events return through
 * the translator's callbacks, and close() takes everything down, also after a failed open().
 */
#include "engine/platform/SdlBackend.h"

#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FrameTimeReport.h"
#include "engine/platform/GlesRenderer.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// A fixed step makes the pictures independent of how fast the machine draws.
constexpr float kScreenshotFrameTime = 1.0f / 60;
// While the loop is stopped (in the background) nothing is drawn: look for events this often.
constexpr Uint32 kStoppedPollMs = 50;

// Each try asks for less: acceleration is given up first, then vsync and render-to-texture too.
// The index -1 lets SDL take the first driver that supports the flags.
SDL_Renderer* createRenderer(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, 0);
    return renderer;
}

// A screen has no transparency; blending leaves the target's alpha a little below full on some
// renderers, which would make the picture faintly see-through.
void makeOpaque(SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are pitch bytes apart, which may exceed four times the width. In RGBA32 the bytes
        // lie in the order R, G, B, A, so the alpha of pixel 2 is byte 2 * 4 + 3 = 11.
        Uint8* row = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            row[x * 4 + 3] = 255;
    }
}

}  // namespace

SdlBackend::SdlBackend()
    : director_(Director::getInstance()), events_(std::make_unique<SdlEventTranslator>(director_)) {
    // The size in the event is ignored: updateFrameSize() asks the window itself, as it needs
    // pixels as well as window units.
    events_->onResized = [this](int, int) { updateFrameSize(); };
    events_->onEnteredBackground = [this] {
        if (onEnteredBackground)
            onEnteredBackground();
    };
    events_->onWillEnterForeground = [this] {
        if (onWillEnterForeground)
            onWillEnterForeground();
    };
    events_->onToggleFullScreen = [this] { toggleFullScreen(); };
    events_->onRenderDeviceReset = [this] {
        if (renderer_)  // a GL ES context is not reset under a running program
            renderer_->releaseUploadedTextures();
    };
}

SdlBackend::~SdlBackend() {
    close();
}

// open() fills at most one of the two; null means that no renderer is open.
Renderer* SdlBackend::activeRenderer() const {
    if (gles_)
        return gles_.get();
    return renderer_.get();
}

// Each handle is tested and then cleared, so this works after a half-finished open() and when
// called twice. The director lets go first, and just when it still holds this backend's renderer.
void SdlBackend::close() {
    if (activeRenderer() && director_->getRenderer() == activeRenderer())
        director_->setRenderer(nullptr);
    renderer_.reset();  // frees the uploads while their SDL_Renderer still exists
    gles_.reset();      // and these while their context is current
    if (glContext_)
        SDL_GL_DeleteContext(glContext_);
    glContext_ = nullptr;
    if (sdlRenderer_)
        SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

bool SdlBackend::fail(Failure failure, const char* what, bool logIt) {
    failure_ = failure;
    // Copied before close(), whose SDL calls may replace the error text.
    failureDetail_ = SDL_GetError();
    if (logIt)
        log("SdlBackend: %s: %s", what, failureDetail_.c_str());
    close();
    return false;
}

bool SdlBackend::open(const Config& config) {
    close();
    fixedFrameTime_ = config.fixedFrameTime;
    failure_ = Failure::None;
    failureDetail_.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(Failure::NoVideoDevice, "no video device", config.logFailure);
    videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (config.gles) {
        // SDL uses these attributes when it creates the window and the context, so they have to be
        // set before SDL_CreateWindow().
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        flags |= SDL_WINDOW_OPENGL;
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (!window_)
        return fail(Failure::NoWindow, "the window cannot be opened", config.logFailure);
    if (config.gles) {
        // openGles() has already recorded the failure and closed everything.
        if (!openGles(config.vsync, config.logFailure))
            return false;
    } else {
        sdlRenderer_ = createRenderer(window_, config.vsync);
        if (!sdlRenderer_)
            return fail(Failure::NoRenderer, "no renderer for the window", config.logFailure);
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    }
    if (!config.iconPath.empty())
        setIcon(config.iconPath);
    // The renderer is in place before updateFrameSize(), which returns early without one and may
    // call onFrameResized from inside open().
    director_->setRenderer(activeRenderer());
    updateFrameSize();
    return true;
}

bool SdlBackend::openGles(bool vsync, bool logFailure) {
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_)
        return fail(Failure::NoRenderer, "no OpenGL ES 2 context for the window", logFailure);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    gles_ = std::make_unique<GlesRenderer>();
    if (!gles_->initialise()) {
        // fail() takes its detail from SDL_GetError(), so the reason is put there first.
        SDL_SetError("the OpenGL ES 2 shaders cannot be built");
        return fail(Failure::NoRenderer, "no OpenGL ES 2 renderer", logFailure);
    }
    return true;
}

// Leaves the window's last picture standing when the renderer reports no drawn frame, and counts
// only frames that were presented.
bool SdlBackend::presentIfDrawn() {
    if (!activeRenderer() || !activeRenderer()->takeFrameDrawn())
        return false;
    if (gles_)
        SDL_GL_SwapWindow(window_);
    else
        SDL_RenderPresent(sdlRenderer_);
    ++presentedFrames_;
    return true;
}

void SdlBackend::setIcon(const std::string& pngPath) {
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) {
        log("SdlBackend: no window icon from \"%s\": %s", pngPath.c_str(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

bool SdlBackend::isFullScreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so the test also
    // catches the mode that toggleFullScreen() uses.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::toggleFullScreen() {
    if (!window_)
        return;
    // The desktop's own mode: no mode switch, the window just covers its display.
    const bool entering = !isFullScreen();
    // Taken before the switch, since afterwards the window reports its full-screen size.
    if (entering)
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, entering ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("SdlBackend: full screen cannot be %s: %s", entering ? "entered" : "left", SDL_GetError());
        return;
    }
    // Not every video driver gives the window its old size back by itself.
    if (!entering && windowedWidth_ > 0 && windowedHeight_ > 0)
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    // The size event follows later on some systems; the game takes the new size at once.
    updateFrameSize();
}

void SdlBackend::updateFrameSize() {
    if (!window_ || (!sdlRenderer_ && !gles_))
        return;
    int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    if (gles_)
        SDL_GL_GetDrawableSize(window_, &pixelW, &pixelH);
    else if (SDL_GetRendererOutputSize(sdlRenderer_, &pixelW, &pixelH) != 0)
        pixelW = pixelH = 0;
    // With no usable pixel size, window units stand in for pixels and the ratio becomes 1.
    if (pixelW <= 0 || pixelH <= 0) {
        pixelW = windowW;
        pixelH = windowH;
    }
    if (pixelW <= 0 || pixelH <= 0)
        return;  // minimised to nothing: keep the last mapping
    // SDL reports the mouse in window units while the director works in pixels: a window of 800 x
    // 600 with a 1600 x 1200 drawable gives a ratio of 2 on both axes.
    if (windowW > 0 && windowH > 0)
        events_->setPixelRatio(static_cast<float>(pixelW) / windowW, static_cast<float>(pixelH) / windowH);
    director_->setFrameSize(static_cast<float>(pixelW), static_cast<float>(pixelH));
    if (onFrameResized)
        onFrameResized(pixelW, pixelH);
}

bool SdlBackend::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Shown, exposed, resized, restored: what the window shows may be gone, so the next
        // frame is drawn even if nothing in the game changed.
        if (event.type == SDL_WINDOWEVENT && renderer_)
            renderer_->invalidate();
        events_->handle(event);
    }
    return !events_->isQuitRequested();
}

void SdlBackend::waitForNextFrame(Uint64 frameStart) const {
    const double interval =
        director_->isAnimating() ? director_->getAnimationInterval() : kStoppedPollMs / 1000.0;
    const double elapsed =
        static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / SDL_GetPerformanceFrequency();
    // Only the rest of the interval is slept, cut to whole milliseconds: with 1/60 s and 10 ms
    // spent, 6.67 becomes 6. A frame that took longer does not sleep.
    if (elapsed < interval)
        SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000));
}

// A maxFrames of 0 means no limit. The loop ends on a quit event, on the director's end request or
// at the limit, and the result counts main loop turns, whether or not they drew.
unsigned SdlBackend::run(unsigned maxFrames) {
    if (!window_)
        return 0;
    unsigned frames = 0;
    // GL ES draws every frame: only SDL's renderer skips the unchanged ones.
    if (renderer_)
        renderer_->setSkipsUnchangedFrames(true);
    Uint64 last = SDL_GetPerformanceCounter();
    while (maxFrames == 0 || frames < maxFrames) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        if (!pumpEvents() || director_->isEndRequested())
            break;
        float dt = static_cast<float>(static_cast<double>(frameStart - last) / SDL_GetPerformanceFrequency());
        last = frameStart;
        // A long stall reaches the game as one step of at most kMaxFrameTime. A fixed frame time
        // replaces the result afterwards and is not capped.
        if (dt > kMaxFrameTime)
            dt = kMaxFrameTime;
        if (fixedFrameTime_ > 0)
            dt = fixedFrameTime_;
        // A stopped director only drains its pool; it is still called every turn.
        director_->mainLoop(dt);
        const bool drawn = presentIfDrawn();
        // Measured before waitForNextFrame(), so the report shows the work of a frame and not the
        // sleep that paces it; time spent blocked on vsync while presenting is included.
        if (frameTimes_)
            frameTimes_->addFrame(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                                      SDL_GetPerformanceFrequency(),
                                  activeRenderer()->drawCalls(), drawn);
        ++frames;
        if (director_->isEndRequested())
            break;
        waitForNextFrame(frameStart);
    }
    return frames;
}

bool SdlBackend::readBack(int width, int height, SDL_Surface* into) {
    if (gles_) {
        // Frames went to the back buffer, never swapped: read them there.
        std::vector<uint8_t> pixels = GlesRenderer::readPixels(width, height);
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<Uint8*>(into->pixels) + y * into->pitch, &pixels[static_cast<size_t>(y) * width * 4],
                        static_cast<size_t>(width) * 4);
        return !pixels.empty();
    }
    // SDL reads from the current render target, so the caller's texture has to be bound still. The
    // format is the one the caller gave its surface.
    return SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, into->pixels, into->pitch) == 0;
}

bool SdlBackend::renderScreenshot(unsigned frames, const std::string& pngPath,
                                  const std::function<void()>& beforeFrame, const std::function<bool()>& keepFrame) {
    if (!window_)
        return false;
    int width = 0, height = 0;
    SDL_Texture* target = nullptr;
    if (gles_) {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    } else {
        SDL_GetRendererOutputSize(sdlRenderer_, &width, &height);
        target = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // GL ES needs the surface alone; SDL's renderer also needs the texture, bound as its target
    // before the first frame.
    if ((!gles_ && (!target || SDL_SetRenderTarget(sdlRenderer_, target) != 0)) || !shot) {
        log("SdlBackend: no off-screen picture for the screenshot: %s", SDL_GetError());
        if (target)
            SDL_DestroyTexture(target);
        if (shot)
            SDL_FreeSurface(shot);
        return false;
    }
    auto readShot = [&] {
        if (readBack(width, height, shot))
            return true;
        log("SdlBackend: the screenshot cannot be read back: %s", SDL_GetError());
        return false;
    };
    bool kept = false;
    // Every frame goes into the picture, the same as the window's last one or not.
    if (renderer_)
        renderer_->setSkipsUnchangedFrames(false);
    for (unsigned i = 0; i < frames && pumpEvents() && !director_->isEndRequested(); ++i) {
        if (beforeFrame)
            beforeFrame();
        director_->mainLoop(kScreenshotFrameTime);
        // Each accepted frame overwrites the picture, so the last one wins: if keepFrame accepts
        // frames 0 and 2 of 5, frame 2 is saved. When none is kept, the picture is read after the
        // loop instead.
        if (keepFrame && keepFrame())
            kept = readShot();
    }
    const bool drawn = activeRenderer()->takeFrameDrawn();
    if (renderer_)
        renderer_->invalidate();  // the window did not get these frames
    bool saved = false;
    if (!kept && !drawn) {
        log("SdlBackend: no frame was drawn for the screenshot");
    } else if (kept || readShot()) {
        makeOpaque(shot);
        saved = IMG_SavePNG(shot, pngPath.c_str()) == 0;
        if (!saved)
            log("SdlBackend: the screenshot cannot be written to \"%s\": %s", pngPath.c_str(),
                IMG_GetError());
    }
    SDL_FreeSurface(shot);
    if (target) {
        // The window becomes the target again before the texture goes.
        SDL_SetRenderTarget(sdlRenderer_, nullptr);
        SDL_DestroyTexture(target);
    }
    return saved;
}

}  // namespace engine
