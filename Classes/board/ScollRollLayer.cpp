#include "board/ScollRollLayer.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "board/BoardHud.h"
#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "board/ReadyBubbles.h"
#include "board/RollShow.h"
#include "board/Shoot.h"
#include "bottom/BumperQiuDown.h"
#include "data/CustomsJsonData.h"
#include "engine/core/Log.h"

namespace {
const char* const kHandOverKey = "scroller_init_end";
}

ScollRollLayer* ScollRollLayer::create(ExhibitionMapLayer* board) {
    auto* scroller = new ScollRollLayer();
    return engine::autoreleased(scroller, scroller->init(board));
}

bool ScollRollLayer::init(ExhibitionMapLayer* board) {
    if (!Node::init() || !board) {
        return false;
    }
    board_ = board;
    world_ = board->getWorld();
    anchorBody_ = board->getAnchorBody();
    speed_ = kSpeed;
    computeBand();
    buildBubbles();
    buildDownPieces();
    rollShow_ = RollShow::create(board, this);
    if (!rollShow_) {
        return false;
    }
    addChild(rollShow_);
    lowestHeight_ = rollShow_->getLowestY();
    if (lowestHeight_ < lowerThreshold_) {
        rollShow_->initMoveUp();
    }
    return true;
}

// Tall screens keep the lowest bubble at mid-height; squarer ones a little higher, so that the
// launcher keeps its room.
void ScollRollLayer::computeBand() {
    engine::Size visible = board_->getVisibleSize();
    float factor = visible.height / visible.width > 1.4f ? 0.5f : 0.6f;
    upperThreshold_ = static_cast<int>(visible.height * factor + kBandHalfWidth);
    lowerThreshold_ = static_cast<int>(visible.height * factor - kBandHalfWidth);
    restUpper_ = upperThreshold_;
    restLower_ = lowerThreshold_;
}

// The band keeps a short board's lowest bubble high on squarer screens (and a board of nine or
// so rows on tall ones), which pushes its top rows under the HUD's top bar. A board that can lie
// under the bar with its lowest bubble no lower than the tall screens' band allows (half the
// height, less the band's half width) rests lower instead: the band's top comes down to where
// its highest bubble stays the panel margin under the bar, or to that floor, and the band's
// bottom keeps the band's width below it. A taller board keeps the band as it is: it scrolls.
void ScollRollLayer::restBand() {
    restUpper_ = upperThreshold_;
    restLower_ = lowerThreshold_;
    BoardHud* hud = board_->getHud();
    if (!hud || board_->getBubbleList().empty()) {
        return;
    }
    const float visibleHeight = board_->getVisibleSize().height;
    const float barBottom = visibleHeight - hud->getUpPannelSize().height;
    const float span = rollShow_->getHighestY() - rollShow_->getLowestY();
    const float lowestUnderBar = barBottom - static_cast<float>(grid::kBubbleRadius) - span;
    const float floor = static_cast<int>(visibleHeight * 0.5f - kBandHalfWidth);
    if (lowestUnderBar < floor || lowestUnderBar - kPanelMargin >= upperThreshold_) {
        return;
    }
    restUpper_ = std::max(floor, lowestUnderBar - kPanelMargin);
    restLower_ = std::min<float>(lowerThreshold_, restUpper_ - 2 * kBandHalfWidth);
}

// The level's bubbles in file order. The board refuses (and logs) an entry outside the grid or
// on a cell an earlier entry took, so no slot is overwritten and no bubble is left orphaned.
void ScollRollLayer::buildBubbles() {
    for (const LEVELDATA& entry : CustomsJsonData::getInstance()->bubbleList) {
        Shoot* bubble = Shoot::create(entry, board_);
        if (!bubble) {
            engine::log(
                "ScollRollLayer: level %d: the bubble \"%s\" at cell (%d, %d) cannot be made; "
                "the level's later bubbles are left out",
                board_->getLevel(), entry.key.c_str(), entry.x, entry.y);
            return;
        }
        if (!board_->placeBubble(entry.x, entry.y, bubble)) {
            continue;
        }
        bubble->initBody(world_, anchorBody_, RowCol(entry.x, entry.y), true, kGridBodyIndex);
        board_->getBubbleContainer()->addChild(bubble, kBubbleZ);
        bubble->setRowColIndex(entry.x, entry.y);
        board_->addBubbleToList(bubble);
    }
}

void ScollRollLayer::buildDownPieces() {
    for (const DOWNDATA& entry : CustomsJsonData::getInstance()->tileList) {
        BumperQiuDown* piece = BumperQiuDown::create(entry, board_);
        if (!piece || !board_->placeDownPiece(entry.x, entry.y, piece)) {
            continue;
        }
        piece->setPosition(board_->getPosByRowAndCol(entry.x, entry.y));
        board_->addChild(piece, ExhibitionMapLayer::kDownPieceZ);
        piece->setRowColIndex(entry.x, entry.y);
        if (engine::Node* hint = piece->makeCoverHint())
            board_->addChild(hint, ExhibitionMapLayer::kCoverHintZ);
    }
}

void ScollRollLayer::updateScrollOffset() {
    float halfHeight = board_->getVisibleSize().height / 2;
    board_->setScrollOffset(anchorBody_->GetPosition().y * grid::kPtm - halfHeight);
}

void ScollRollLayer::update(float dt) {
    if (held_) {
        return;
    }
    updateScrollOffset();
    lowestRow_ = rollShow_->getLowestRow();
    // A shot on its way: the grid holds still until the next ready bubble is up.
    if (board_->getIsMoving() && board_->getReadyBubbles()->isPending()) {
        return;
    }
    bandCheck();
    placeDownPieces();
    rollShow_->up_update(dt);
    rollShow_->down_update(dt);
}

bool ScollRollLayer::popIsRunning() const {
    for (Shoot* bubble : board_->getBubbleList()) {
        if (bubble->getIsShanDianRemoving() || bubble->getIsWaitRemove()) {
            return true;
        }
    }
    return false;
}

void ScollRollLayer::bandCheck() {
    // The lowest bubble is about to change while pops run: measure once they are over.
    if (popIsRunning()) {
        return;
    }
    restBand();
    lowestHeight_ = rollShow_->getLowestY();
    if (!started_) {
        if (lowestHeight_ >= restLower_) {
            handOver();
        }
        return;
    }
    rollShow_->showVisibleBubble();
    if (lowestHeight_ < restLower_) {
        movingUp_ = true;
        rollShow_->moveUp();
    }
    if (movingUp_ && lowestHeight_ >= restLower_) {
        movingUp_ = false;
        updateScrollOffset();
        rollShow_->stopMove();
        return;
    }
    if (lowestHeight_ > restUpper_ && !movingDown_) {
        movingDown_ = true;
        rollShow_->moveDown();
    }
    if (movingDown_ && lowestHeight_ <= restUpper_) {
        movingDown_ = false;
        updateScrollOffset();
        rollShow_->stopMove();
        return;
    }
    updateScrollOffset();
    // Moving down never takes the top row below the upper panel.
    float panelHeight = board_->getHud() ? board_->getHud()->getUpPannelSize().height : 0;
    if (movingDown_ && board_->getScrollOffset() + panelHeight + kPanelMargin <= 0) {
        movingDown_ = false;
        updateScrollOffset();
        rollShow_->stopMove();
    }
}

// The grid has scrolled in: walls, bottom field and bodies appear; shooting starts a little later.
void ScollRollLayer::handOver() {
    started_ = true;
    rollShow_->stopMove();
    board_->setBroundBox();
    board_->initDownLayer();
    rollShow_->showBody();
    speed_ = kSpeed;
    scheduleOnce([this](float) { initEnd(); }, kHandOverKey, kHandOverDelay);
}

void ScollRollLayer::initEnd() {
    board_->initReadyBubble();
    board_->getReadyBubbles()->setPlay(true);
}

void ScollRollLayer::placeDownPieces() {
    for (int row = 0; row < grid::kRows; ++row) {
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            if (BumperQiuDown* piece = board_->getDownPiece(row, col)) {
                piece->setPosition(board_->getPosByRowAndCol(row, col));
                piece->placeCoverHint(board_->getBubble(row, col) != nullptr);
            }
        }
    }
}
