#pragma once

#include "app/desktop/ButtonFocus.h"
#include "app/desktop/LevelAim.h"
#include "app/desktop/VirtualFinger.h"

// What the keyboard and game controllers can ask of the game, whichever device asks it. Each
// request becomes touches of the virtual finger or the back key, given to the engine's
// dispatchers, so the game's touch rules decide and the input log records it.
//
// Two ways of playing, chosen every frame from the screen shown: in a level whose interface is
// not covered by a dialog, turning aims (the aiming finger rests on the screen and the game's
// guide shows the aim), "press" shoots, and there are swap, props and pause; on every other
// screen, and over a level's dialogs, the directions move the focus between the buttons shown
// and "press" taps the focused one. The mouse takes over at once when it is pressed.
class DesktopControls {
public:
    // Makes the program's one set of controls (once) and schedules its per-frame step.
    static DesktopControls* start();
    // The controls started, or null.
    static DesktopControls* current();
    // Unschedules and destroys them (before the director goes).
    static void stop();
    // One frame: turning, the resting finger, drags, the focus and its frame.
    void step(float dt);

    // --- requests ---
    // Held turning, -1 (left) to 1 (right), 0 for none; `fine` turns slowly.
    void setTurning(float amount, bool fine);
    // Shoots in a level, presses the focused button elsewhere (the first press only shows the
    // focus).
    void press();
    void swap();
    // Prop slot 1 to 3.
    void useProp(int slot);
    // Chooses the next or the previous prop slot (the pad's shoulders); press then uses it.
    void chooseProp(int step);
    // The level's pause (its back key).
    void pause();
    void back();
    // The focus one button that way; at a list's edge the list scrolls instead.
    void moveFocus(int dx, int dy);
    // Scrolls the list shown (positive: further down the list), in design units or pages.
    void scroll(float units);
    void scrollPages(float pages);
    // Held scrolling (the pad's stick), design units per second; 0 stops it.
    void setScrolling(float unitsPerSecond) { scrolling_ = unitsPerSecond; }
    // The mouse was pressed: the keys let go of the finger and hide the focus.
    void mouseTakesOver();

    // Looks at the screen now: the running level, the buttons, which way of playing applies (the
    // step does it every frame while the keys or a pad are in use, each request before it acts).
    void look();
    // As the last look found.
    bool inLevelPlay() const { return levelPlay_; }
    const LevelAim& aim() const { return aim_; }
    const ButtonFocus& focus() const { return focus_; }
    const VirtualFinger& finger() const { return finger_; }

private:
    DesktopControls() = default;
    void stepLevel(float dt);
    void markChoice();
    void letGoOfAim();
    void pressInLevel();
    void showWholly(const engine::TouchTargets::Target* target);

    LevelAim aim_;
    ButtonFocus focus_;
    VirtualFinger finger_;
    bool levelPlay_ = false;
    // The keys or the pad aimed in this level: the finger rests on the aim.
    bool aiming_ = false;
    float turning_ = 0;
    float scrolling_ = 0;
    bool fine_ = false;
    int propChoice_ = 0;   // 0: none chosen
    bool nudged_ = false;  // the guide was asked back once since it went off
};
