/*
 * Sends made-up touches and back keys through the dispatchers and checks who receives them and in
 * what order. Most touch tests register Recorders that write into one shared journal, so a single
 * comparison covers both the order and the absence of calls. The last test uses the director's own
 * dispatchers and a Layer, whose registration follows its place on the stage. Delegates are
 * registered by pointer, so a local one has to be removed before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Writes name and event to the journal, which must be set before the first touch arrives. The
// value of claims is the answer to began and so decides whether the later events come.
struct Recorder : TouchDelegate {
    std::string name;
    bool claims = true;
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onBegan;

    bool onTouchBegan(Touch*, Event*) override {
        journal->push_back(name + ":began");
        // Runs before the answer is returned, so a test can change the registrations while the
        // dispatcher is still handing out this touch.
        if (onBegan)
            onBegan();
        return claims;
    }
    void onTouchMoved(Touch*, Event*) override { journal->push_back(name + ":moved"); }
    void onTouchEnded(Touch*, Event*) override { journal->push_back(name + ":ended"); }
    void onTouchCancelled(Touch*, Event*) override { journal->push_back(name + ":cancelled"); }
};

}  // namespace

class TouchDispatcherTest : public EngineTest {
protected:
    Recorder& add(const std::string& name, int priority, bool swallows, bool claims = true) {
        // Held by pointer, so the returned reference and the address given to the dispatcher stay
        // valid when the vector grows. Indexes follow the order of the add calls.
        recorders.emplace_back(new Recorder());
        Recorder& r = *recorders.back();
        r.name = name;
        r.claims = claims;
        r.journal = &journal;
        dispatcher.addTargetedDelegate(&r, priority, swallows);
        return r;
    }
    TouchDispatcher dispatcher;
    std::vector<std::unique_ptr<Recorder>> recorders;
    std::vector<std::string> journal;
};

TEST_F(TouchDispatcherTest, LowerPriorityIsAskedFirstAndASwallowingClaimStopsTheRest) {
    add("late", 10, true);
    add("first", -5, true);
    // Would refuse if asked, but "first" at -5 claims and swallows, so not even its began may
    // appear.
    add("middle", 0, true, false);
    dispatcher.touchBegan(0, Vec2(1, 1));
    dispatcher.touchMoved(0, Vec2(2, 2));
    dispatcher.touchEnded(0, Vec2(2, 2));
    EXPECT_EQ(journal, (std::vector<std::string>{"first:began", "first:moved", "first:ended"}));
}

TEST_F(TouchDispatcherTest, NonSwallowingClaimsShareTheTouchAndRefusersGetNothingMore) {
    add("a", 0, false);
    // Same priority as "a" but newer, so it is asked first; having refused, it gets no cancelled
    // event.
    add("b", 0, false, false);
    add("c", 1, false);
    dispatcher.touchBegan(3, Vec2(1, 1));
    dispatcher.touchCancelled(3, Vec2(1, 1));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b:began", "a:began", "c:began", "a:cancelled", "c:cancelled"}));
}

TEST_F(TouchDispatcherTest, AmongEqualPrioritiesTheNewestRegistrationIsAskedFirst) {
    // A dialog registered over a screen at the same priority must take the touch first, also
    // after the screen's handler had its priority changed.
    add("screen", 0, true);
    add("dialog", 0, true);
    dispatcher.touchBegan(0, Vec2());
    dispatcher.touchEnded(0, Vec2());
    // The priority stays 0, yet "screen" now goes ahead of "dialog" and swallows the tap that
    // follows.
    dispatcher.setPriority(0, recorders[0].get());  // re-registered: now the newest
    dispatcher.tap(1, Vec2());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"dialog:began", "dialog:ended", "screen:began", "screen:ended"}));
}

TEST_F(TouchDispatcherTest, AHandlerRemovedDuringATouchReceivesNothingMore) {
    Recorder& victim = add("victim", 1, false);
    // Priority 0 runs before the victim's 1, so the removal happens before the victim's turn. It
    // does not swallow, so only the removal can explain the victim's silence.
    Recorder& killer = add("killer", 0, false);
    killer.onBegan = [&] { dispatcher.removeDelegate(&victim); };
    dispatcher.touchBegan(0, Vec2());
    dispatcher.touchEnded(0, Vec2());
    EXPECT_EQ(journal, (std::vector<std::string>{"killer:began", "killer:ended"}));
}

TEST_F(TouchDispatcherTest, TouchesCarryTheirLocationsAndIds) {
    struct Tracker : TouchDelegate {
        Vec2 start, previous, last;
        int id = -1;
        bool onTouchBegan(Touch* t, Event*) override {
            id = t->getId();
            return true;
        }
        void onTouchMoved(Touch* t, Event*) override {
            start = t->getStartLocation();
            previous = t->getPreviousLocation();
            last = t->getLocation();
        }
    } tracker;
    dispatcher.addTargetedDelegate(&tracker, 0, true);
    dispatcher.touchBegan(4, Vec2(10, 10));
    dispatcher.touchMoved(4, Vec2(20, 10));
    dispatcher.touchMoved(4, Vec2(30, 15));
    dispatcher.touchMoved(5, Vec2(99, 99));  // unknown finger: ignored
    EXPECT_EQ(tracker.id, 4);
    EXPECT_EQ(tracker.start, Vec2(10, 10));
    // The previous location is that of the move before, not the start: 10,10 to 20,10 to 30,15
    // leaves 20,10 here.
    EXPECT_EQ(tracker.previous, Vec2(20, 10));
    EXPECT_EQ(tracker.last, Vec2(30, 15));
    // The tracker is a local while the dispatcher belongs to the fixture and outlives it.
    dispatcher.removeDelegate(&tracker);
}

namespace {
// Counts the input that reaches it and claims each touch.
class KeyLayer : public Layer {
public:
    ENGINE_CREATE_FUNC(KeyLayer)
    int backs = 0;
    int touches = 0;
    void keyBackClicked() override { ++backs; }
    bool onTouchBegan(Touch*, Event*) override {
        ++touches;
        return true;
    }
};
}  // namespace

using LayerInputTest = EngineTest;

TEST_F(LayerInputTest, LayersTakeInputOnlyWhileOnStageAndEnabled) {
    Scene* scene = runScene();
    KeyLayer* layer = KeyLayer::create();
    // Enabled while off stage, which must register nothing yet: the tap and key below leave
    // touches at 0.
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    TouchDispatcher* touches = director()->getTouchDispatcher();
    KeypadDispatcher* keys = director()->getKeypadDispatcher();
    touches->tap(0, Vec2(5, 5));
    keys->dispatchBackKey();
    EXPECT_EQ(layer->touches, 0);
    scene->addChild(layer);
    touches->tap(0, Vec2(5, 5));
    keys->dispatchBackKey();
    EXPECT_EQ(layer->touches, 1);
    EXPECT_EQ(layer->backs, 1);
    layer->setTouchEnabled(false);
    touches->tap(0, Vec2(5, 5));
    // Still 1: switching touch off takes effect while the layer stays on stage.
    EXPECT_EQ(layer->touches, 1);
    layer->removeFromParent();  // destroyed: the dispatchers must have forgotten it
    touches->tap(0, Vec2(5, 5));
    // The keypad was never switched off, so only leaving the stage keeps this key from the layer.
    // Its counters cannot be checked any more, as they went with it.
    keys->dispatchBackKey();
}
