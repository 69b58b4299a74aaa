/*
 * Moves the bubble grid up or down by shifting the ceiling anchor, and decides which grid bubbles
 * have physics bodies. The scroller starts a move with moveUp, moveDown or initMoveUp and calls
 * both update methods from its own update; they shift the anchor until the lowest bubble reaches
 * the scroller's rest limits. getLowestY also records the lowest row, so showVisibleBubble depends
 * on a fresh measurement before it.
 */
#include "board/RollShow.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "board/ScollRollLayer.h"
#include "board/Shoot.h"
#include "engine/armature/Armature.h"

RollShow* RollShow::create(ExhibitionMapLayer* board, ScollRollLayer* scroller) {
    auto* show = new RollShow();
    return engine::autoreleased(show, show->init(board, scroller));
}

bool RollShow::init(ExhibitionMapLayer* board, ScollRollLayer* scroller) {
    if (!Node::init() || !board || !scroller) {
        return false;
    }
    board_ = board;
    scroller_ = scroller;
    world_ = board->getWorld();
    anchorBody_ = board->getAnchorBody();
    return true;
}

// Grid order (top row first, left to right), so bodies are always made in the same order.
template <class Visit>
void RollShow::forEachGridBubble(Visit visit) const {
    for (int row = 0; row < grid::kRows; ++row) {
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            if (Shoot* bubble = board_->getBubble(row, col)) {
                visit(bubble, row, col);
            }
        }
    }
}

float RollShow::getLowestY() {
    float lowest = kEmptyGridHeight;
    lowestRow_ = 0;
    float offset = board_->getScrollOffset();
    forEachGridBubble([&](Shoot* bubble, int row, int) {
        if (!bubble->getSprite()) {
            return;
        }
        // Sprite positions are relative to the container, so the offset turns them into heights on
        // screen: 700 in the container with an offset of 200 is 900.
        float height = bubble->getSprite()->getPositionY() + offset;
        if (height < lowest) {
            lowest = height;
            lowestRow_ = row;
        }
    });
    return lowest;
}

float RollShow::getHighestY() const {
    float highest = -kEmptyGridHeight;
    float offset = board_->getScrollOffset();
    forEachGridBubble([&](Shoot* bubble, int, int) {
        if (bubble->getSprite())
            highest = std::max(highest, bubble->getSprite()->getPositionY() + offset);
    });
    return highest;
}

void RollShow::initMoveUp() {
    scroller_->setIsScrolling(true);
    movingUp_ = true;
    // Multiplies the current speed; the scroller's hand-over sets the normal speed again and calls
    // showBody to return the bodies taken here.
    scroller_->setSpeed(scroller_->getSpeed() * ScollRollLayer::kScrollInFactor);
    concealBody();
}

void RollShow::moveUp() {
    scroller_->setIsScrolling(true);
    movingUp_ = true;
}

void RollShow::moveDown() {
    scroller_->setIsScrolling(true);
    movingDown_ = true;
}

void RollShow::stopMove() {
    scroller_->setIsScrolling(false);
    movingUp_ = false;
    movingDown_ = false;
    board_->getBubbleContainer()->setPosition(0, board_->getScrollOffset());
}

void RollShow::moveCeiling(float metres) {
    float x = board_->getVisibleSize().width / 2 / grid::kPtm;
    // x is set to the middle of the screen each time, so only the height changes with the step.
    anchorBody_->SetTransform(b2Vec2(x, anchorBody_->GetPosition().y + metres), 0);
    board_->getBubbleContainer()->setPosition(0, board_->getScrollOffset());
}

void RollShow::up_update(float dt) {
    (void)dt;
    if (!movingUp_) {
        return;
    }
    // Tested before the step, so the grid may pass the limit by up to one step before it stops. An
    // empty grid measures 9999, which ends the upward move.
    if (getLowestY() >= scroller_->getRestLower()) {
        stopMove();
        return;
    }
    moveCeiling(scroller_->getSpeed());
}

void RollShow::down_update(float dt) {
    (void)dt;
    if (!movingDown_) {
        return;
    }
    if (getLowestY() <= scroller_->getRestUpper()) {
        stopMove();
        return;
    }
    moveCeiling(-scroller_->getSpeed());
}

void RollShow::showBody() {
    float offset = board_->getScrollOffset();
    forEachGridBubble([&](Shoot* bubble, int row, int col) {
        bubble->showBody();
        if (engine::Armature* sprite = bubble->getSprite()) {
            sprite->setVisible(true);
            // The cell's position is on screen, so the offset is taken off again for the
            // container.
            sprite->setPosition(board_->getPosByRowAndCol(row, col) - engine::Vec2(0, offset));
        }
    });
}

void RollShow::concealBody() {
    forEachGridBubble([](Shoot* bubble, int, int) { bubble->removeBody(); });
}

void RollShow::showVisibleBubble() {
    forEachGridBubble([this](Shoot* bubble, int row, int) {
        // With the lowest row at 20, rows 0 to 7 sleep and rows 8 to 20 keep their bodies; with it
        // at 12 or less none sleeps. The getIsShow tests limit the body changes to bubbles that
        // cross this line.
        if (row < lowestRow_ - kBodyRows) {
            bubble->setIsSleep(true);
            if (bubble->getIsShow()) {
                bubble->concealBody();
            }
        } else {
            bubble->setIsSleep(false);
            if (!bubble->getIsShow()) {
                bubble->showBody();
            }
        }
    });
}
