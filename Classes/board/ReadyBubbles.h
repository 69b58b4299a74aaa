#pragma once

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

    // Touches in layer coordinates of the board (already corrected for side bars).
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    Shoot* getCurrentBubble() const { return current_; }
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

private:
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
