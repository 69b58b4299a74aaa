#include "board/ScollRollLayer.h"

ScollRollLayer* ScollRollLayer::create(ExhibitionMapLayer* board) {
    auto* s = new ScollRollLayer();
    return engine::autoreleased(s, s->init(board));
}  // replaced by the board-play branch
bool ScollRollLayer::init(ExhibitionMapLayer* board) {
    return board_ = board, true;
}  // replaced by the board-play branch
void ScollRollLayer::update(float dt) {
    (void)dt;
}  // replaced by the board-play branch
void ScollRollLayer::initEnd() {}  // replaced by the board-play branch
