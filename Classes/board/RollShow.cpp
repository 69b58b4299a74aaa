#include "board/RollShow.h"

RollShow* RollShow::create(ExhibitionMapLayer* board, ScollRollLayer* scroller) {
    auto* r = new RollShow();
    return engine::autoreleased(r, r->init(board, scroller));
}  // replaced by the board-play branch
bool RollShow::init(ExhibitionMapLayer* board, ScollRollLayer* scroller) {
    return board_ = board, scroller_ = scroller, true;
}  // replaced by the board-play branch
float RollShow::getLowestY() {
    return 9999.0f;
}  // replaced by the board-play branch
void RollShow::initMoveUp() {}  // replaced by the board-play branch
void RollShow::moveUp() {}      // replaced by the board-play branch
void RollShow::moveDown() {}    // replaced by the board-play branch
void RollShow::stopMove() {}    // replaced by the board-play branch
void RollShow::up_update(float dt) {
    (void)dt;
}  // replaced by the board-play branch
void RollShow::down_update(float dt) {
    (void)dt;
}  // replaced by the board-play branch
void RollShow::showBody() {}           // replaced by the board-play branch
void RollShow::concealBody() {}        // replaced by the board-play branch
void RollShow::showVisibleBubble() {}  // replaced by the board-play branch
