/*
 * Builds an OpenGL ES 2 context on an offscreen pbuffer in a fixed order: display, configuration,
 * surface, context, then making it current. Each step needs the result of the one before. close()
 * copes with whatever part of that exists, so open() uses it both to drop an earlier context and
 * to clean up after a failed step.
 */
#include "engine/platform/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The surfaceless platform needs no display server; without the extension the default display
// is tried (a machine that has one).
EGLDisplay openDisplay() {
    // Asked without a display, EGL lists its client extensions, or returns null where it has no
    // such list; hence the null check below.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // A non-null address does not prove support, because eglGetProcAddress may return one for a
    // function the driver lacks. The extension string has to agree.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") && getPlatformDisplay) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY)
            return display;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

EglOffscreenContext::~EglOffscreenContext() {
    close();
}

bool EglOffscreenContext::open(int width, int height) {
    close();
    EGLDisplay display = openDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        log("EglOffscreenContext: no EGL display (0x%x)", eglGetError());
        return false;
    }
    // Stored before the remaining steps so that close() can release whatever they leave behind
    // when one fails.
    display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // eglChooseConfig also succeeds when nothing matches, so the count is checked as well.
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(display, configAttributes, &config, 1, &found) ||
        found < 1) {
        // Logged before close(), whose own EGL calls would replace the error code.
        log("EglOffscreenContext: no GL ES 2 pbuffer configuration (0x%x)", eglGetError());
        close();
        return false;
    }
    surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    context_ = surface_ ? eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes) : nullptr;
    if (!surface_ || !context_ || !eglMakeCurrent(display, surface_, surface_, context_)) {
        log("EglOffscreenContext: no GL ES 2 context of %dx%d (0x%x)", width, height, eglGetError());
        close();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool EglOffscreenContext::makeCurrent() {
    if (!isOpen())
        return false;
    eglBindAPI(EGL_OPENGL_ES_API);
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

void EglOffscreenContext::close() {
    if (display_) {
        // EGL puts off destroying a context or surface that is still current, so both are detached
        // first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_)
            eglDestroyContext(display_, context_);
        if (surface_)
            eglDestroySurface(display_, surface_);
        // The display stays initialised: EGL counts no references, and terminating it would take
        // another context on it down too.
    }
    display_ = surface_ = context_ = nullptr;
    width_ = height_ = 0;
}

}  // namespace engine
