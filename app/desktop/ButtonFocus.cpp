/*
 * Keeps the keyboard's focus on a screen whose buttons come and go, by remembering a node's
 * address and the centre and clip its button last had. refresh() takes a new list of pressable
 * targets, and lookups, moves and focus changes all work on that list, so it has to run before
 * them. Target pointers handed out point into the list and go stale at the next refresh(). Moving
 * the focus draws nothing until mark() is called.
 */
#include "app/desktop/ButtonFocus.h"

#include <cmath>
#include <limits>

#include "app/desktop/FocusMarker.h"
#include "engine/scene/Director.h"

namespace {

// Moving sideways to a button counts this many times more than moving the asked way.
constexpr float kAsideWeight = 3;

engine::Rect screenRect() {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    return engine::Rect(origin.x, origin.y, size.width, size.height);
}

}  // namespace

ButtonFocus::ButtonFocus() {
    marker_ = FocusMarker::create();
    marker_->retain();
    marker_->setVisible(false);
}

ButtonFocus::~ButtonFocus() {
    // The director may already be gone at this point. The overlay is cleared only while it is
    // still this marker, and before the release, so the director keeps no pointer to it.
    if (engine::Director* director = engine::Director::getExistingInstance()) {
        if (director->getOverlay() == marker_)
            director->setOverlay(nullptr);
    }
    marker_->release();
}

void ButtonFocus::refresh() {
    targets_ =
        engine::TouchTargets::reachable(*engine::Director::getInstance()->getTouchDispatcher(), screenRect());
    // The same button may have scrolled, so its place is noted again: the search below starts
    // there once the button is gone.
    if (const engine::TouchTargets::Target* same = focused()) {
        lastCentre_ = same->centre;
        lastClip_ = same->clip;
        return;
    }
    if (!focused_) {
        if (shown_)
            focusMiddle();  // a new screen while the keys are in use
        return;
    }
    // A button scrolled out of its list hands the focus on to the nearest one in the same list,
    // or, when the list shows none that can be pressed, to the nearest one on the screen.
    const engine::TouchTargets::Target* next = lastClip_ ? nearest(lastCentre_, lastClip_) : nullptr;
    // With no target left this clears the focus, and a later refresh() starts again from the
    // middle if the focus is shown.
    take(next ? next : nearest(lastCentre_));
}

void ButtonFocus::take(const engine::TouchTargets::Target* target) {
    focused_ = target ? target->node : nullptr;
    if (!target)
        return;
    lastCentre_ = target->centre;
    lastClip_ = target->clip;
}

const engine::TouchTargets::Target* ButtonFocus::find(const engine::Node* node) const {
    for (const engine::TouchTargets::Target& target : targets_) {
        // The null test makes focused() return null when nothing has the focus.
        if (node && target.node == node)
            return &target;
    }
    return nullptr;
}

const engine::TouchTargets::Target* ButtonFocus::at(const engine::Vec2& point) const {
    for (const engine::TouchTargets::Target& target : targets_) {
        if (target.shown.containsPoint(point))
            return &target;
    }
    return nullptr;
}

const engine::TouchTargets::Target* ButtonFocus::focused() const {
    return find(focused_);
}

const engine::TouchTargets::Target* ButtonFocus::nearest(const engine::Vec2& point,
                                                         const engine::Node* clip) const {
    const engine::TouchTargets::Target* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const engine::TouchTargets::Target& target : targets_) {
        if (clip && target.clip != clip)
            continue;
        const engine::Vec2 d = target.centre - point;
        const float distance = d.x * d.x + d.y * d.y;
        // Squared distances order the same as real ones; on a tie the earlier target stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &target;
        }
    }
    return best;
}

void ButtonFocus::show() {
    shown_ = true;
    if (!focused())
        focusMiddle();
}

void ButtonFocus::focusMiddle() {
    const engine::Rect screen = screenRect();
    const engine::TouchTargets::Target* middle = nearest(
        engine::Vec2(screen.origin.x + screen.size.width / 2, screen.origin.y + screen.size.height / 2));
    take(middle);
}

void ButtonFocus::hide() {
    // The focused node is kept, so show() returns to it while it can still be pressed.
    shown_ = false;
}

bool ButtonFocus::move(int dx, int dy) {
    if (!shown_ || !focused()) {
        show();
        return focused() != nullptr;
    }
    const engine::Vec2 from = focused()->centre;
    const engine::TouchTargets::Target* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const engine::TouchTargets::Target& target : targets_) {
        const engine::Vec2 d = target.centre - from;
        const float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
        const float aside = std::fabs(d.x * static_cast<float>(dy) - d.y * static_cast<float>(dx));
        // Drops the focused button itself (along is 0) and those level with it or behind.
        if (along < 1)
            continue;
        // Moving right, a button 100 across and 20 up scores 100 + 3 * 20 = 160, so one 150
        // straight across wins with 150.
        const float score = along + kAsideWeight * aside;
        if (score < bestScore) {
            bestScore = score;
            best = &target;
        }
    }
    if (!best)
        return false;
    take(best);
    return true;
}

void ButtonFocus::focusOn(const engine::Node* node) {
    // A button that can't be pressed leaves both the focus and its visibility as they were.
    if (!canPress(node))
        return;
    take(find(node));
    shown_ = true;
}

void ButtonFocus::mark(const engine::TouchTargets::Target* target) {
    engine::Director* director = engine::Director::getInstance();
    if (!target) {
        marker_->setVisible(false);
        return;
    }
    if (director->getOverlay() != marker_)
        director->setOverlay(marker_);
    marker_->frame(target->shown);
    marker_->setVisible(true);
}
