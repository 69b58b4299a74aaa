#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "board/GridGeometry.h"
#include "bottom/BottomFieldTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace {

using fieldtest::FieldTest;

constexpr int kBubbles = 500;
constexpr int kPerWave = 5;
constexpr int kFramesPerWave = 6;  // a wave every 0.1 s
constexpr int kTopRows = 13;       // the rows a board shows above the launcher
constexpr float kDt = 1.0f / 60;
constexpr float kRestSpeed = 0.05f;   // m/s: slower than this counts as resting
constexpr float kRestLimit = 10.0f;   // seconds a bubble may rest outside a collector
constexpr float kLostBelow = 60.0f;   // below every jar's floor there is nothing but the floor
constexpr float kSettleTime = 60.0f;  // seconds after the last wave before the run gives up

// A jar's mouth: the segment between the tops of its two walls, in metres. A bubble belongs to
// the jar whose mouth its centre last passed through downwards.
struct Mouth {
    b2Vec2 left;
    b2Vec2 right;

    // Signed height of `p` above the mouth's line.
    float above(const b2Vec2& p) const {
        return p.y - (left.y + (p.x - left.x) * (right.y - left.y) / (right.x - left.x));
    }
    // The centre moved from `from` to `to` through the mouth, downwards (+1) or upwards (-1).
    int crossing(const b2Vec2& from, const b2Vec2& to) const {
        const float a = above(from), b = above(to);
        if ((a > 0) == (b > 0)) {
            return 0;
        }
        const float x = from.x + (to.x - from.x) * a / (a - b);
        if (x < left.x || x > right.x) {
            return 0;
        }
        return a > 0 ? 1 : -1;
    }
};

// One dropped bubble as the run sees it.
struct Tracked {
    engine::RefPtr<Shoot> bubble;
    float rest = 0;  // seconds at rest so far
    float longestRest = 0;
    bool lost = false;           // below the jars or outside the walls
    bool touchingJar = false;    // in touch with a collector in the last frame
    int jarTouches = 0;          // separate contacts with collectors before it left
    bool seen = false;           // its centre has been recorded at least once
    b2Vec2 last{0, 0};           // its centre in the last frame
    b2Body* entered = nullptr;   // the jar whose mouth its centre last passed through downwards
    b2Body* caughtBy = nullptr;  // the first jar it touched
    b2Body* enteredWhenCaught = nullptr;
};

// Passes every contact on to the board's own listener and notes, for each dropped bubble, the
// first jar it touches, at the moment it touches it (a look at the contacts after each frame
// misses a few catches).
class CatchWatcher : public b2ContactListener {
public:
    CatchWatcher(b2ContactListener* board, const std::set<b2Body*>& jars, std::vector<Tracked>& tracked,
                 std::function<void(Tracked&, const b2Vec2&)> follow)
        : board_(board), jars_(jars), tracked_(tracked), follow_(std::move(follow)) {}

    void BeginContact(b2Contact* contact) override {
        note(contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody());
        note(contact->GetFixtureB()->GetBody(), contact->GetFixtureA()->GetBody());
        board_->BeginContact(contact);
    }
    void EndContact(b2Contact* contact) override { board_->EndContact(contact); }
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override {
        board_->PreSolve(contact, oldManifold);
    }
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        board_->PostSolve(contact, impulse);
    }

private:
    void note(b2Body* bubble, b2Body* jar) {
        if (!jars_.count(jar)) {
            return;
        }
        for (Tracked& t : tracked_) {
            if (t.bubble->getParent() && t.bubble->GetBody() == bubble && !t.caughtBy) {
                follow_(t, bubble->GetPosition());
                t.caughtBy = jar;
                t.enteredWhenCaught = t.entered;
                return;
            }
        }
    }

    b2ContactListener* board_;
    const std::set<b2Body*>& jars_;
    std::vector<Tracked>& tracked_;
    std::function<void(Tracked&, const b2Vec2&)> follow_;
};

class FieldDropTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        srand48(20261223);
        fillSlots(6);  // the fuzzballs stand in the way as in a long level
        for (int slot = 0; slot < 6; slot += 2) {
            field_->getSlot(slot)->changeToHong();
        }
        for (int tag = Barathrum::kCentreTag; tag <= Barathrum::kOuterRightTag; ++tag) {
            b2Body* jar = field_->getPieceBody(tag);
            jarBodies_.insert(jar);
            mouths_.emplace_back(jar, mouthOf(jar));
        }
        watcher_ = std::make_unique<CatchWatcher>(
            board_->getListener(), jarBodies_, tracked_,
            [this](Tracked& t, const b2Vec2& p) { followThroughMouths(t, p); });
        board_->getWorld()->SetContactListener(watcher_.get());
    }

    void TearDown() override {
        board_->getWorld()->SetContactListener(board_->getListener());
        FieldTest::TearDown();
    }

    // Puts kPerWave bubbles into random empty cells of the upper rows and lets the rules drop
    // them, as when they lose their hold.
    void dropWave(std::vector<Tracked>& tracked) {
        static const char* const kKinds[] = {"red", "yellow", "green", "blue"};
        std::vector<RowCol> cells;
        while (cells.size() < static_cast<size_t>(kPerWave) &&
               tracked.size() < static_cast<size_t>(kBubbles)) {
            const int row = static_cast<int>(fieldtest::unitDraw() * kTopRows);
            const int col = static_cast<int>(fieldtest::unitDraw() * grid::colsInRow(row));
            if (board_->getBubble(row, col)) {
                continue;
            }
            Shoot* bubble = placeBubble(kKinds[lrand48() % 4], row, col);
            bubble->getSprite()->setPosition(board_->getPosByRowAndCol(row, col));
            cells.emplace_back(row, col);
            Tracked t;
            t.bubble = bubble;
            tracked.push_back(t);
        }
        rules_->FallBall(cells);
    }

    // The mouth of a jar from its outline: from the top of its leftmost wall piece to the top of
    // its rightmost one (the tallest piece where several reach as far out).
    static Mouth mouthOf(b2Body* jar) {
        b2AABB leftmost = jar->GetFixtureList()->GetAABB(0);
        b2AABB rightmost = leftmost;
        for (b2Fixture* fixture = jar->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            const b2AABB& box = fixture->GetAABB(0);
            const float slop = 0.01f;
            if (box.lowerBound.x < leftmost.lowerBound.x - slop ||
                (box.lowerBound.x < leftmost.lowerBound.x + slop &&
                 box.upperBound.y > leftmost.upperBound.y)) {
                leftmost = box;
            }
            if (box.upperBound.x > rightmost.upperBound.x + slop ||
                (box.upperBound.x > rightmost.upperBound.x - slop &&
                 box.upperBound.y > rightmost.upperBound.y)) {
                rightmost = box;
            }
        }
        return {b2Vec2(leftmost.lowerBound.x, leftmost.upperBound.y),
                b2Vec2(rightmost.upperBound.x, rightmost.upperBound.y)};
    }

    void followThroughMouths(Tracked& t, const b2Vec2& p) const {
        if (t.seen) {
            for (const auto& [jar, mouth] : mouths_) {
                const int through = mouth.crossing(t.last, p);
                if (through > 0) {
                    t.entered = jar;
                } else if (through < 0 && t.entered == jar) {
                    t.entered = nullptr;  // bounced back out
                }
            }
        }
        t.last = p;
        t.seen = true;
    }

    b2Body* touchedJar(b2Body* body) const {
        for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
            if (edge->contact->IsTouching() && jarBodies_.count(edge->other)) {
                return edge->other;
            }
        }
        return nullptr;
    }

    void watch(std::vector<Tracked>& tracked) {
        for (Tracked& t : tracked) {
            b2Body* body = t.bubble->GetBody();
            if (!t.bubble->getParent() || !body) {
                continue;  // collected
            }
            const b2Vec2 p = body->GetPosition();
            if (p.y * grid::kPtm < kLostBelow || p.x < 0 || p.x * grid::kPtm > 720) {
                t.lost = true;
            }
            t.rest = body->GetLinearVelocity().Length() < kRestSpeed ? t.rest + kDt : 0;
            t.longestRest = std::max(t.longestRest, t.rest);
            followThroughMouths(t, p);
            b2Body* jar = touchedJar(body);
            const bool touching = jar != nullptr;
            t.jarTouches += touching && !t.touchingJar ? 1 : 0;
            t.touchingJar = touching;
        }
    }

    static bool allGone(const std::vector<Tracked>& tracked) {
        for (const Tracked& t : tracked) {
            if (t.bubble->getParent()) {
                return false;
            }
        }
        return true;
    }

    // Which collector a big score belongs to (its tube's label position), 0 for a fuzzball's.
    int collectorOf(const engine::Vec2& at) const {
        for (int tag = Barathrum::kCentreTag; tag <= Barathrum::kOuterRightTag; ++tag) {
            if (at == field_->getTube(tag)->getPosition() + engine::Vec2(0, Barathrum::kScoreLift)) {
                return tag;
            }
        }
        return 0;
    }

    bool atAFuzzball(const engine::Vec2& at) const {
        for (int slot = 0; slot < Barathrum::kSlotCount; ++slot) {
            if (at == ToyDown::slotPosition(slot)) {
                return true;
            }
        }
        return false;
    }

    std::set<b2Body*> jarBodies_;
    std::vector<std::pair<b2Body*, Mouth>> mouths_;  // in tag order
    std::vector<Tracked> tracked_;
    std::unique_ptr<CatchWatcher> watcher_;
};

TEST_F(FieldDropTest, FiveHundredFallingBubblesAllEndInACollectorAndScoreOnce) {
    std::vector<Tracked>& tracked = tracked_;
    tracked.reserve(kBubbles);  // the watcher holds on to the bubbles' records
    int frame = 0;
    while (tracked.size() < static_cast<size_t>(kBubbles)) {
        if (frame % kFramesPerWave == 0) {
            dropWave(tracked);
        }
        this->frame(kDt);
        watch(tracked);
        ++frame;
    }
    for (int settle = 0; settle < static_cast<int>(kSettleTime / kDt) && !allGone(tracked); ++settle) {
        this->frame(kDt);
        watch(tracked);
    }

    std::map<int, int> caught;
    int collectorPoints = 0;
    int fuzzballHits = 0;
    int strayScores = 0;  // neither a collector's nor a fuzzball's: a rim must not score
    for (size_t i = 0; i < fieldHud_.bigScores.size(); ++i) {
        const int tag = collectorOf(fieldHud_.bigScorePositions[i]);
        if (tag) {
            ++caught[tag];
            collectorPoints += fieldHud_.bigScores[i];
        } else if (atAFuzzball(fieldHud_.bigScorePositions[i])) {
            ++fuzzballHits;
        } else {
            ++strayScores;
        }
    }
    int left = 0, lost = 0, resting = 0, bouncedInJar = 0, wrongJar = 0, unseenCatch = 0;
    float longestRest = 0;
    for (const Tracked& t : tracked) {
        left += t.bubble->getParent() ? 0 : 1;
        lost += t.lost || t.bubble->getParent() ? 1 : 0;
        resting += t.longestRest > kRestLimit ? 1 : 0;
        bouncedInJar += t.jarTouches > 1 ? 1 : 0;
        unseenCatch += t.caughtBy ? 0 : 1;
        wrongJar += t.caughtBy && t.caughtBy != t.enteredWhenCaught ? 1 : 0;
        longestRest = std::max(longestRest, t.longestRest);
    }
    int scored = 0;
    for (const auto& entry : caught) {
        scored += entry.second;
    }
    std::printf(
        "[ field    ] caught: outer left %d, inner left %d, centre %d, inner right %d, outer right %d "
        "(%d points); fuzzball hits %d; bubbles touching a jar more than once %d; caught by a jar other "
        "than the one whose mouth they fell through %d; longest rest %.2f s\n",
        caught[50002], caught[50003], caught[50001], caught[50004], caught[50005], collectorPoints,
        fuzzballHits, bouncedInJar, wrongJar, longestRest);

    EXPECT_EQ(lost, 0) << "bubbles that went below the jars, left the walls or never reached a collector";
    EXPECT_EQ(resting, 0) << "bubbles that rested outside a collector for more than 10 s";
    EXPECT_EQ(left, kBubbles);
    EXPECT_EQ(strayScores, 0);
    EXPECT_GT(fieldHud_.count("musicCollodeBucket"), 0) << "bubbles bounce off the rims, which only sound";
    EXPECT_EQ(scored, kBubbles) << "each bubble scores once, however often it touches its jar";
    EXPECT_EQ(unseenCatch, 0) << "bubbles that left without touching a jar";
    EXPECT_EQ(wrongJar, 0) << "bubbles caught by a jar other than the one whose mouth they fell through";
    for (int tag = Barathrum::kCentreTag; tag <= Barathrum::kOuterRightTag; ++tag) {
        EXPECT_GT(caught[tag], 0) << "collector " << tag << " caught nothing";
    }
}

}  // namespace
