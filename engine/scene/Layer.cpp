/*
 * Connects a node's time on the stage with the touch and keypad dispatchers. The enable flags
 * record what is wanted: onEnter registers according to them, onExit and the destructor
 * unregister, and the setters touch the dispatchers at once only while the layer is running. The
 * flags outlive an exit, so a layer that enters again is registered again.
 */
#include "engine/scene/Layer.h"

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

bool Layer::init() {
    // The position now places the lower left corner, so a layer at (0, 0) covers the screen, while
    // scaling and rotation still turn about its centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() {
    unregisterInput();
}

void Layer::unregisterInput() {
    // Also runs from the destructor, which may come after the director's teardown.
    Director* director = Director::getExistingInstance();
    if (!director)
        return;
    director->getTouchDispatcher()->removeDelegate(this);
    director->getKeypadDispatcher()->removeDelegate(this);
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_,
                                                                       swallowsTouches_);
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled)
        return;
    touchEnabled_ = enabled;
    // Off the stage the flag is enough; onEnter reads it later.
    if (!isRunning())
        return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    }
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (dispatcher->hasDelegate(this))
        dispatcher->setPriority(priority, this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled)
        return;
    keypadEnabled_ = enabled;
    if (!isRunning())
        return;
    KeypadDispatcher* dispatcher = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        dispatcher->addDelegate(this);
    } else {
        dispatcher->removeDelegate(this);
    }
}

void Layer::onEnter() {
    // Registration precedes Node::onEnter, so this layer is registered before child layers that
    // register as they enter.
    if (touchEnabled_)
        registerWithTouchDispatcher();
    if (keypadEnabled_)
        Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Input is cut off before the children begin to exit.
    unregisterInput();
    Node::onExit();
}

}  // namespace engine
