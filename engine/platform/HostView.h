#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// The drawing surface the host hands over: its size in pixels. It exists from the host's first
// renderer initialisation on; a later initialisation (a recreated drawing context) finds it.
class HostView {
public:
    // Null until the host has reported its first surface.
    static HostView* getInstance();
    static HostView* createWithFrameSize(float width, float height);
    static void destroyInstance();

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    // Makes the director draw into this view: the window's pixels become its frame size.
    void attachToDirector() const;

private:
    HostView() = default;

    Size frameSize_;
};

}  // namespace engine
