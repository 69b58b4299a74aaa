#pragma once

namespace engine {

class Event;
class Touch;

// Receiver of targeted touches: a handler claims a touch by answering true on touch-down and
// then receives its moves and its end or cancellation.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch* touch, Event* event) = 0;
    virtual void onTouchMoved(Touch* touch, Event* event) {
        (void)touch;
        (void)event;
    }
    virtual void onTouchEnded(Touch* touch, Event* event) {
        (void)touch;
        (void)event;
    }
    virtual void onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }
};

// Receiver of the back and menu keys.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine
