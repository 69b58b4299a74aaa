#pragma once

#include "engine/input/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node that can take touches (as a targeted handler) and the back and menu keys.
// It registers with the dispatchers while it is on the stage and enabled.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Takes effect at the next registration (or at once when registered).
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers this layer as a targeted handler; subclasses may choose another priority.
    virtual void registerWithTouchDispatcher();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Touch handling; a layer claims nothing by default.
    bool onTouchBegan(Touch* touch, Event* event) override {
        (void)touch;
        (void)event;
        return false;
    }

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;

private:
    void unregisterInput();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool swallowsTouches_ = true;
    int touchPriority_ = 0;
};

}  // namespace engine
