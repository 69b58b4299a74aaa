#pragma once

namespace engine {

// An OpenGL ES 2 context with nothing on screen: Mesa's surfaceless EGL platform and a pbuffer of
// the size asked for, current on the thread that opened it. It stands in for a phone's GL surface
// where there is no display (tests, the JVM run of the Android library).
class EglOffscreenContext {
public:
    EglOffscreenContext() = default;
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    // False (with a log line) when EGL gives no such context; nothing is left open then.
    bool open(int width, int height);
    // Destroys the context and its surface: every GL object of it is gone.
    void close();
    // Makes it current on the calling thread again (after another context was).
    bool makeCurrent();
    bool isOpen() const { return context_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
