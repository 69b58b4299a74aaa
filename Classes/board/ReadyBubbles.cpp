#include "board/ReadyBubbles.h"

ReadyBubbles::ReadyBubbles(ExhibitionMapLayer* board) : board_(board) {}  // replaced by the board-play branch
ReadyBubbles::~ReadyBubbles() = default;                                  // replaced by the board-play branch
engine::Vec2 ReadyBubbles::getReadyPos(int index) const {
    return (void)index, engine::Vec2();
}  // replaced by the board-play branch
void ReadyBubbles::initReadyBubble() {}    // replaced by the board-play branch
void ReadyBubbles::createReadyBubble() {}  // replaced by the board-play branch
void ReadyBubbles::upReadyBubble(float dt) {
    (void)dt;
}  // replaced by the board-play branch
void ReadyBubbles::exchangeReadyBubble() {}  // replaced by the board-play branch
void ReadyBubbles::upExchangeReadyBubble(float dt) {
    (void)dt;
}  // replaced by the board-play branch
bool ReadyBubbles::onTouchBegan(engine::Touch* touch) {
    return (void)touch, false;
}  // replaced by the board-play branch
void ReadyBubbles::onTouchMoved(engine::Touch* touch) {
    (void)touch;
}  // replaced by the board-play branch
void ReadyBubbles::onTouchEnded(engine::Touch* touch) {
    (void)touch;
}  // replaced by the board-play branch
