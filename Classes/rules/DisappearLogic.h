#pragma once

#include <string>
#include <vector>

#include "board/BoardRules.h"
#include "board/RowCol.h"
#include "board/Shoot.h"
#include "board/TouchListener.h"
#include "data/BumperQiuCSVData.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "rules/ContactSnapshot.h"
#include "rules/FallWatch.h"

class b2Fixture;
class b2World;
class BoardHud;
class BottomField;
class ExhibitionMapLayer;

// The rule engine of one board. Once per frame, after the physics step, its contact step takes
// the contacts the listener recorded and applies the rules: a shot is fixed into the grid or
// acts as a special shot, groups of three or more bubbles of one kind pop, covers, stones and
// gems react, and the bubbles that no longer hang from the top row fall. It also runs the end of
// a level: the wait for a board at rest after the last shot, and the completion sequence with
// its bonus throw once the goal is reached.
//
// It owns no bubbles: it works on the board's grid, bubble list and world.
class DisappearLogic : public engine::Node, public BoardRules {
public:
    static constexpr int kBubbleZ = 5000;
    static constexpr int kMissEffectZ = 5001;
    static constexpr int kEndEffectZ = 6000;
    static constexpr int kGlowTag = 76532;
    static constexpr float kGameOverInterval = 0.5f;
    static constexpr float kCompletionRetry = 0.5f;
    static constexpr float kThrowDelay = 0.2f;
    static constexpr float kThrowInterval = 0.1f;
    static constexpr float kCompletionGravity = -25.0f;
    static constexpr float kFixedRiseSpeed = 30.0f;  // a freshly fixed bubble's push upwards (m/s)
    static constexpr int kRainbowRows = 10;
    static constexpr float kDesignWidth = 720.0f;  // rows above the lowest the rainbow reaches
    static constexpr const char* kGameOverTimer = "check_game_over";
    static constexpr const char* kCheckTimer = "check_throw_start";
    static constexpr const char* kThrowTimer = "check_throw_bubble";

    static DisappearLogic* create(ExhibitionMapLayer* board);
    // Stores the board, its world and its contact listener; the combo count starts at 0.
    virtual bool Init(ExhibitionMapLayer* board);

    void setBottomField(BottomField* field) override { bottomField_ = field; }
    // Width of the playfield in design units (720 unless side bars narrow it); the bonus glow
    // spans it.
    void setPlayfieldWidth(float width) { playfieldWidth_ = width; }
    int getComboCount() const override { return combo_; }
    bool getCompletionStarted() const { return completionStarted_; }

    // --- BoardRules ---
    void contactStep(float dt) override;
    void checkRoundBall(Shoot* bubble) override;
    bool checkLightningBall(Shoot* bubble) override;
    std::vector<RowCol> checkFallBubble() override;
    void FallBall(const std::vector<RowCol>& cells) override;
    void checkGameOver() override;
    void completiong() override;

    // --- shot resolution ---
    Shoot* getBubbleByFixture(b2Fixture* fixture);
    void disposeContactBall();
    Shoot* fixationNewBubble(BUBBLE_DATA data, RowCol cell);
    std::vector<RowCol> findSameBubble(Shoot* bubble);
    std::vector<RowCol> findClearBubble(Shoot* bubble);
    void execClearBubble(Shoot* bubble);
    void clearBall(const std::vector<RowCol>& cells);
    void removeBubble(Shoot* bubble);
    void checkRoundYunDuo(Shoot* bubble);
    void checkGroundGem(Shoot* bubble);

    // --- special bubbles, props and the bottom field ---
    void disposeKongqiBall();
    void disposeGemBall();
    void disposeGemBall(Shoot* gem, Shoot* bubble);
    void disposeShanDianBall();
    bool disposeHeiDongBall();
    void disposeHuoQiuBall();
    void disposeZhaDanBall();
    void disposeCaiQiuBall();
    void disposeGatherBall();
    void disposeMaoQiuBall();
    void disposeMusic();

    // --- end of the level ---
    void clerReadyBubble();
    void throwBubble();

protected:
    DisappearLogic() = default;

private:
    using Parts = ContactSnapshot::Parts;
    using ContactList = TouchListener::ContactList;

    // The recorded parts of each entry of the list, in list order (entries that were not
    // captured left out).
    std::vector<const Parts*> partsOf(const ContactList& list) const;
    // The flying bubble of an entry (row -1) and the settled one it touched, as the special
    // bubbles' lists hold them; false when the entry has no such pair.
    static bool shotAndTarget(const Parts& parts, Shoot** shot, Shoot** target);
    // The prop shot of an entry (row and column -1) and the other bubble.
    static bool propAndTarget(const Parts& parts, Shoot** prop, Shoot** target);
    static bool isInPlay(const Shoot* bubble);
    bool isWaitingAtLauncher(const Shoot* bubble) const;
    bool hasOwnEntry(const Shoot* shot) const;

    void fallPair();
    void attachShot(Shoot* shot);
    void burstAtCeiling(Shoot* shot);
    RowCol landingCellFor(const Shoot* shot) const;
    void reportLowerPiece(RowCol cell);
    void showMissEffect();
    void dropUnresolvedLists();
    void releaseCell(RowCol cell, Shoot* bubble);
    void giveBodyIfConcealed(Shoot* bubble);
    int lowestRow() const;
    static int colourOf(const Shoot* bubble);

    bool boardAtRest(bool waitForPops) const;
    void checkGameOverUpdate(float dt);
    void checkUpdate(float dt);
    void checkThrowBubbleUpdate(float dt);
    void throwOneBubble();
    bool takeOffShotsInFlight();
    void finishBoard();
    void playEffectOnce(const char* armature, const char* movement, engine::Node* parent, int z,
                        const engine::Vec2& at);
    BoardHud* hud() const;

    ExhibitionMapLayer* board_ = nullptr;
    b2World* world_ = nullptr;
    TouchListener* listener_ = nullptr;
    BottomField* bottomField_ = nullptr;
    float playfieldWidth_ = kDesignWidth;
    int combo_ = 0;
    bool completionStarted_ = false;
    bool completionRetryPending_ = false;
    Shoot* lastLookedUp_ = nullptr;
    ContactSnapshot snapshot_;
    FallWatch fallWatch_;
    // Falling bubbles a collector has caught, held until they have left the scene: a bubble
    // that touches two collector fixtures or bounces back in is scored once.
    std::vector<engine::RefPtr<Shoot>> collected_;
};
