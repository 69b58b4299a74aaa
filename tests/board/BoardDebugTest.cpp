/*
 * Opens level 1 and prints the physics state before each of 40 frames: body count, bodies whose
 * height is not a number, and where the anchor, ceiling and current bubble are.
 */
#include "tests/board/BoardSceneTestSupport.h"
namespace {
class BoardDebugTest : public boardscene::BoardSceneTest {};
TEST_F(BoardDebugTest, Level1) {
    openLevel(1);
    for (int f = 0; f < 40; f += 1) {
        b2World* w = board_->getWorld();
        int i = 0, nan = 0;
        for (b2Body* b = w->GetBodyList(); b; b = b->GetNext(), ++i) {
            // The count goes up before the test, so three bodies are detailed per frame while the
            // total covers all.
            if (std::isnan(b->GetPosition().y) ) { nan++; if (nan<4) printf("  nan body %d type %d mass %f\n", i, b->GetType(), b->GetMass()); }
        }
        Shoot* c = ready()->getCurrentBubble();
        printf("f=%d bodies=%d nan=%d anchor=%.3f ceil=%.3f,%.3f cur=%p curbody=%.2f,%.2f\n", f, w->GetBodyCount(), nan, board_->getAnchorBody()->GetPosition().y,
           board_->getCeilingBody()->GetPosition().x, board_->getCeilingBody()->GetPosition().y, (void*)c, c && c->GetBody() ? c->GetBody()->GetPosition().x : 0, c && c->GetBody() ? c->GetBody()->GetPosition().y : 0);
        step(1);
    }
}
}
