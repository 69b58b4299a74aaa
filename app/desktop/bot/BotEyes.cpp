/*
 * Takes a snapshot of what the screen shows and turns it into the BotView the bot thinks with.
 * look() reads the board, the hud and the ready bubbles without changing them, and leaves out
 * bubbles that are hidden, being removed or falling. The grid bubbles come first, then the goal
 * pieces, then the current and next shot, whose fields keep their defaults when there is nothing
 * to show.
 */
#include "app/desktop/bot/BotEyes.h"

#include <cstdlib>

#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "board/ReadyBubbles.h"
#include "board/Shoot.h"
#include "engine/armature/Armature.h"
#include "hud/PlayerAbilityLayer.h"

namespace {

constexpr int kAirBubble = 1;
constexpr int kGem = 6;
constexpr int kGoalPieces = 0;  // goal type: uncover the lower pieces
constexpr int kGoalGems = 2;    // goal type: break gems
constexpr int kBombSlot = 1;
constexpr int kRainbowSlot = 3;

// atoi gives 0 for a text that does not start with a number, so a bubble without a colour number
// reads as colour 0.
int colourOf(const Shoot* bubble) {
    return std::atoi(bubble->getBubbleData().colorNum.c_str());
}

// Accepts null and answers false, which lets look() pass on a missing shot bubble; the null test
// has to stay first.
bool shows(const Shoot* bubble) {
    return bubble && bubble->getSprite() && bubble->getSprite()->isVisible() && bubble->getIsShow();
}

bool isProp(const Shoot* bubble) {
    return bubble->getIsHuoQiu() || bubble->getIsZhaDan() || bubble->getIsCaiQiu();
}

}  // namespace

BotView BotEyes::look(const ExhibitionMapLayer& board, const PlayerAbilityLayer& hud) {
    BotView view;
    view.windowHeight = board.getWinHeight();
    view.scrollOffset = board.getScrollOffset();
    // The upper panel hides the top of the view: with a height of 1000 and a panel of 120, the
    // limit is 880.
    view.topLimit = board.getVisibleSize().height - hud.getUpPannelSize().height;
    view.launch = board.getReadyPos(ReadyBubbles::kLaunchIndex);
    view.shotsLeft = hud.getLaveBubbleNum();
    view.bombs = hud.getSlotCount(kBombSlot);
    view.rainbows = hud.getSlotCount(kRainbowSlot);
    // Any goal type besides pieces and gems is taken as a goal to collect one kind of bubble,
    // recognised by its picture.
    const bool goalIsKind = hud.getGoalType() != kGoalPieces && hud.getGoalType() != kGoalGems;
    // The goal panel shows the goal's picture: bubbles with that picture count towards it.
    const std::string& goalPicture = hud.getGoalArmature();
    for (const Shoot* bubble : board.getBubbleList()) {
        if (!bubble->isInGrid() || !shows(bubble) || bubble->getIsRemoving() || bubble->getIsfall()) {
            continue;
        }
        BotView::Bubble seen;
        // The sprite sits in the bubble container, which is drawn at the scroll offset.
        seen.position = bubble->getSprite()->getPosition() + engine::Vec2(0, view.scrollOffset);
        seen.kind = bubble->getBubbleData().key;
        seen.blocksAim = bubble->getBubbleData().funcType != kAirBubble;
        seen.reachesAround =
            bubble->getBubbleData().armFileNum > 0 || bubble->getBubbleData().funcType == kGem;
        seen.isGem = bubble->getBubbleData().funcType == kGem;
        // A gem keeps its colour in a field of its own, so colorNum is not consulted for it.
        seen.colour = seen.isGem ? bubble->getBubbleData().gemColor : colourOf(bubble);
        // A gem counts when gems are the goal, another bubble when its picture is the goal's. The
        // test for an empty picture keeps bubbles without an armature name from all counting as
        // goals.
        seen.isGoal = (seen.isGem && hud.getGoalType() == kGoalGems) ||
                      (goalIsKind && !goalPicture.empty() && bubble->getBubbleData().armName == goalPicture);
        view.bubbles.push_back(seen);
    }
    // For other goal types goalPieces gets no entries.
    if (hud.getGoalType() == kGoalPieces) {
        for (int row = 0; row < grid::kRows; ++row) {
            for (int col = 0; col < grid::colsInRow(row); ++col) {
                if (board.getDownPiece(row, col)) {
                    view.goalPieces.push_back(board.getPosByRowAndCol(row, col));
                }
            }
        }
    }
    const ReadyBubbles* ready = board.getReadyBubbles();
    const Shoot* current = ready ? ready->getCurrentBubble() : nullptr;
    if (shows(current)) {
        view.currentKind = current->getBubbleData().key;
        view.currentIsProp = isProp(current);
        // The first flag that is set wins, bomb before fireball before rainbow. These are the
        // three flags isProp() tests, so currentIsProp and currentProp agree; a new prop has to be
        // added in both places.
        view.currentProp = current->getIsZhaDan()   ? BotView::Prop::Bomb
                           : current->getIsHuoQiu() ? BotView::Prop::Fireball
                           : current->getIsCaiQiu() ? BotView::Prop::Rainbow
                                                    : BotView::Prop::None;
        view.currentColour = colourOf(current);
    }
    const Shoot* next = ready ? ready->getSecondBubble() : nullptr;
    // The second bubble can be the same object as the current one; it is then not reported as a
    // further shot.
    if (shows(next) && next != current) {
        view.nextKind = next->getBubbleData().key;
        view.nextColour = colourOf(next);
    }
    return view;
}
