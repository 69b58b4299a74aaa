#include "board/Radial.h"

Radial* Radial::create() {
    auto* radial = new Radial();
    return engine::autoreleased(radial, radial->init());
}  // replaced by the board-play branch
bool Radial::init() {
    return true;
}  // replaced by the board-play branch
void Radial::SetMapLayer(ExhibitionMapLayer* board) {
    board_ = board;
}  // replaced by the board-play branch
void Radial::changeColor(Shoot* bubble) {
    (void)bubble;
}  // replaced by the board-play branch
void Radial::upLine() {}  // replaced by the board-play branch
engine::Vec2 Radial::getLinePos(int i) const {
    return (void)i, ballPoint_;
}  // replaced by the board-play branch
