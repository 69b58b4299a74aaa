#pragma once

#include <vector>

#include "engine/ui/TouchTargets.h"

class FocusMarker;

// The keyboard's focus on the screen shown: one of the buttons a finger could press now
// (engine::TouchTargets), moved by direction, pressed by a tap at its centre, and framed on the
// screen while it is shown. When its button goes (a dialog closes, a list scrolls it away) the
// focus moves to the nearest button left.
class ButtonFocus {
public:
    ButtonFocus();
    ~ButtonFocus();
    ButtonFocus(const ButtonFocus&) = delete;
    ButtonFocus& operator=(const ButtonFocus&) = delete;

    // Asks the screen again for its buttons; keeps the focus on its button while that one can
    // still be pressed, else on the nearest one.
    void refresh();
    const std::vector<engine::TouchTargets::Target>& targets() const { return targets_; }
    // The button as it can be pressed now, or null when it cannot.
    const engine::TouchTargets::Target* find(const engine::Node* node) const;
    bool canPress(const engine::Node* node) const { return find(node) != nullptr; }
    // The button a tap at this world point would press, or null.
    const engine::TouchTargets::Target* at(const engine::Vec2& point) const;

    // Whether the focus is shown (a key or the pad moved it); the first move only shows it, on
    // the button nearest the middle of the screen.
    bool isShown() const { return shown_; }
    void show();
    void hide();
    // Moves the focus to the nearest button that way (dx, dy: -1, 0 or 1; y up). False when none
    // lies that way.
    bool move(int dx, int dy);
    // Puts the focus on this button (when it can be pressed) and shows it there.
    void focusOn(const engine::Node* node);
    // The focused button, or null.
    const engine::TouchTargets::Target* focused() const;

    // Frames `target` on the screen, or nothing (null).
    void mark(const engine::TouchTargets::Target* target);

private:
    // The button nearest the point; with a clip, only among the buttons inside it.
    const engine::TouchTargets::Target* nearest(const engine::Vec2& point,
                                                const engine::Node* clip = nullptr) const;
    void take(const engine::TouchTargets::Target* target);
    void focusMiddle();

    std::vector<engine::TouchTargets::Target> targets_;
    const engine::Node* focused_ = nullptr;  // only compared, never followed
    engine::Vec2 lastCentre_;
    const engine::Node* lastClip_ = nullptr;  // only compared, never followed
    bool shown_ = false;
    FocusMarker* marker_ = nullptr;  // retained
};
