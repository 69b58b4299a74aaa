/*
 * Turns a running level into a LevelRunResult: the outcome and counts read from the HUD, plus a
 * hash of the board's state. The hash feeds numbers, texts and the bodies' positions and speeds
 * into one running digest, so equal states give equal text and a small drift in the physics shows.
 * runningHud finds the HUD in the running scene, and ofRunningLevel still gives a result when
 * there is none.
 */
#include "core/LevelRunReport.h"

#include <box2d/box2d.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "board/ReadyBubbles.h"
#include "board/Shoot.h"
#include "core/PlayerAbilityScene.h"
#include "data/GameTags.h"
#include "data/GlobalData.h"
#include "data/LevelFileVersion.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "hud/PlayerAbilityLayer.h"

namespace {

// Limits of the scan in boardHash: rows 0 to 199 and columns 0 to 10. Cells that IsValidPos
// refuses are skipped, so the limits only have to be large enough.
constexpr int kRows = 200;
constexpr int kWidestRow = 11;

// Feeds values into an FNV-1a hash byte by byte, floats by their exact bits.
class Digest {
public:
    void add(int value) { addBytes(&value, sizeof value); }
    void add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        addBytes(&bits, sizeof bits);
    }
    void add(const std::string& text) {
        // The length goes in first to keep neighbouring texts apart: "ab", "c" and "a", "bc" would
        // otherwise feed the same bytes.
        add(static_cast<int>(text.size()));
        hash_ = LevelFileVersion::fnv1a64(text, hash_);
    }
    uint64_t value() const { return hash_; }

private:
    void addBytes(const void* data, size_t size) {
        hash_ = LevelFileVersion::fnv1a64(data, size, hash_);
    }
    uint64_t hash_ = LevelFileVersion::kFnvOffset;
};

void addBubble(Digest& digest, const Shoot* bubble) {
    if (!bubble) {
        // Marks an empty place. A bubble starts with the length of its key, which is not negative,
        // so the two cannot be confused.
        digest.add(-1);
        return;
    }
    digest.add(bubble->getBubbleData().key);
    digest.add(bubble->getArmatureName());
    digest.add(bubble->getRowIndex());
    digest.add(bubble->getColumnIndex());
    digest.add(bubble->getCover() ? 1 : 0);
    if (const b2Body* body = bubble->GetBody()) {
        digest.add(body->GetPosition().x);
        digest.add(body->GetPosition().y);
        digest.add(body->GetLinearVelocity().x);
        digest.add(body->GetLinearVelocity().y);
    }
}

std::string hexHash(uint64_t hash) {
    // Sixteen digits and the closing zero need 17 characters. Leading zeros are kept: 255 becomes
    // 00000000000000ff.
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

// The order of the values is part of the hash: moving, adding or dropping one changes the result
// for the same board.
uint64_t LevelRunReport::boardHash(const ExhibitionMapLayer& board, int score, int shotsLeft) {
    Digest digest;
    digest.add(board.getLevel());
    digest.add(score);
    digest.add(shotsLeft);
    digest.add(board.getScrollOffset());
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kWidestRow; ++col) {
            if (!IsValidPos(row, col))
                continue;
            // Only records whether the cell is occupied; the details of the bubbles follow from
            // the bubble list.
            digest.add(board.getBubble(row, col) ? 1 : 0);
            digest.add(board.getDownPiece(row, col) ? 1 : 0);
        }
    }
    for (const Shoot* bubble : board.getBubbleList())
        addBubble(digest, bubble);
    if (const ReadyBubbles* ready = board.getReadyBubbles()) {
        addBubble(digest, ready->getFirstBubble());
        addBubble(digest, ready->getSecondBubble());
    }
    return digest.value();
}

// Leaves the hash unset, which spares callers that need only the outcome the walk over the board.
LevelRunResult LevelRunReport::summaryOf(const PlayerAbilityLayer& hud) {
    LevelRunResult result;
    result.inLevel = true;
    // Ended: the end was handled, or its dialog is up (the revive offer clears the flag while it
    // asks; a revive then plays on and the level is no longer ended).
    result.ended = hud.getProgress().usedGameOver || hud.hasEndDialog();
    // The end of the level tells the global state whether it was won (goal met, one star).
    result.won = result.ended && GlobalData::sharedGlobalData()->getGameWin();
    result.goalMet = hud.isGoalReached();
    result.score = hud.getScore();
    result.stars = hud.getStarNum();
    result.shotsUsed = hud.getShotsFired();
    // The shots left when the goal was met: the completion's bonus throws used them up.
    result.shotsLeft = hud.getLaveBubbleNum() + hud.getBonusThrows();
    if (const ExhibitionMapLayer* board = hud.getBoard())
        result.level = board->getLevel();
    return result;
}

// The hash takes the shots left at this moment, without the bonus throws added back in the
// summary.
LevelRunResult LevelRunReport::of(const PlayerAbilityLayer& hud) {
    LevelRunResult result = summaryOf(hud);
    if (const ExhibitionMapLayer* board = hud.getBoard())
        result.hash = hexHash(boardHash(*board, result.score, hud.getLaveBubbleNum()));
    return result;
}

bool LevelRunReport::mayBeLeft(const PlayerAbilityLayer& hud) {
    return hud.getProgress().usedGameOver || hud.hasEndDialog() || hud.getPauseDialog() ||
           engine::Director::getInstance()->getNextScene();
}

// Returns null at the first step that fails: no running scene, no game layer of this class, no
// HUD, or a HUD without a board. Callers may therefore use the board of the result directly.
PlayerAbilityLayer* LevelRunReport::runningHud() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* game =
        running ? dynamic_cast<PlayerAbilityScene*>(running->getChildByTag(GameTags::kGameLayer)) : nullptr;
    PlayerAbilityLayer* hud = game ? game->getHud() : nullptr;
    return hud && hud->getBoard() ? hud : nullptr;
}

LevelRunResult LevelRunReport::ofRunningLevel() {
    if (const PlayerAbilityLayer* hud = runningHud())
        return of(*hud);
    LevelRunResult none;
    // The hash of an empty digest, so the text has the same form as that of a level.
    none.hash = hexHash(Digest().value());
    return none;
}
