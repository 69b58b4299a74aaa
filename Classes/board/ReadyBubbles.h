#pragma once

#include <cmath>

#include "engine/core/Geometry.h"

class ExhibitionMapLayer;
class Shoot;

namespace engine {
class Touch;
}

// The two bubbles waiting at the launcher and the aiming touches: firing, the next bubble
// sliding up, the kind check and the swap. Owned by the board layer, which forwards its ready
// operations and touches here.
class ReadyBubbles {
public:
    static constexpr float kShotSpeed = 50;        // metres per second
    static constexpr float kLevelLimit = 0.97f;    // |dx| / d at or above this is too flat to aim
    static constexpr float kGuideHeight = 30;      // a move this far above the launch shows the guide
    static constexpr float kFireHeight = 50;       // a release must be more than this above it
    static constexpr float kScrollInBoost = 5.5f;  // a finger on the screen speeds up the scroll-in
    static constexpr float kMoveTime = 0.2f;       // slide or swap to the other position
    static constexpr float kGrowTime = 0.3f;       // the slid-up bubble grows to full size
    static constexpr float kSettleTime = 0.2f;     // the sprite rests after arriving
    static constexpr float kSwapLockTime = 0.5f;   // no swap right after the first bubbles appear
    static constexpr float kNextScale = 0.8f;
    static constexpr int kLaunchIndex = 1;
    static constexpr int kNextIndex = 2;
    static constexpr int kCounterIndex = 10;

    explicit ReadyBubbles(ExhibitionMapLayer* board);
    ~ReadyBubbles();

    // Launcher positions: 1 launch, 2 next bubble, 10 the HUD's shot counter; (0, 0) otherwise.
    engine::Vec2 getReadyPos(int index) const;
    // The first two ready bubbles, at the start of play (and after a revive).
    void initReadyBubble();
    // After a shot: the next bubble starts sliding up.
    void createReadyBubble();
    // Finishes the slide, checks the kind, makes a new next bubble.
    void upReadyBubble(float dt);
    // Starts a swap of the two ready bubbles.
    void exchangeReadyBubble();
    // Runs and finishes a swap; otherwise pins the ready sprites.
    void upExchangeReadyBubble(float dt);

    // Touches as the dispatcher delivers them; the side bars' margin is taken off here, so the
    // aiming works in the board's layer coordinates.
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    Shoot* getCurrentBubble() const { return current_; }
    // The bubble waits at the launcher (or slides or swaps there): it has not been fired, so it
    // is no shot, whatever it touches.
    bool isWaiting(const Shoot* bubble) const {
        return bubble && (bubble == first_ || bubble == second_);
    }
    Shoot* getFirstBubble() const { return first_; }
    Shoot* getSecondBubble() const { return second_; }
    Shoot* getSwapPartner() const { return partner_; }
    bool isBusy() const { return busy_; }
    bool isSwapping() const { return swapping_; }
    bool isPending() const { return pending_; }
    bool isSliding() const { return sliding_; }
    bool canPlay() const { return play1_ && play2_; }
    // Both play flags, set by the scroller's hand-over.
    void setPlay(bool on) { play1_ = play2_ = on; }
    // The bubbles are gone (the completion sequence removed them): forget them.
    void forgetBubbles();

private:
    // A new ready bubble at launcher position `index`, a child of the board.
    Shoot* makeReadyBubble(int index);
    // Where the touch points from the current bubble: d, dx, dy as the aiming rules use them.
    struct Aim {
        float dx = 0;
        float dy = 0;
        float d = 0;
        // Aimed upwards and steeper than the limit.
        bool upwards() const { return d > 0 && std::abs(dx) / d < kLevelLimit && dy < 0; }
    };
    Aim aimAt(const engine::Vec2& point) const;
    static engine::Vec2 layerPoint(const engine::Touch* touch);
    bool mayAim() const;
    void aimGuide(const engine::Vec2& point);
    void recolourGuide(Shoot* bubble);
    void fire(const Aim& aim);
    bool onLauncher(const engine::Vec2& point) const;
    bool maySwap() const;
    // Moves the sprite to a launcher position under the action the board leaves alone.
    void moveSpriteTo(Shoot* bubble, int index);
    void settle(Shoot* bubble);
    void finishSwap();
    void pinAt(Shoot* bubble, int index);
    void replaceVanishedKind();

    // What the HUD says; a board without a HUD has no limits.
    int shotsLeft() const;
    bool gameWon() const;
    bool goalReached() const;

    ExhibitionMapLayer* board_;
    Shoot* current_ = nullptr;
    Shoot* first_ = nullptr;
    Shoot* second_ = nullptr;
    Shoot* partner_ = nullptr;
    bool busy_ = false;
    bool swapping_ = false;
    bool pending_ = false;
    bool sliding_ = false;
    bool play1_ = false;
    bool play2_ = false;
};
