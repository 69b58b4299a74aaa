#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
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

// One dropped bubble as the run sees it.
struct Tracked {
    engine::RefPtr<Shoot> bubble;
    float rest = 0;  // seconds at rest so far
    float longestRest = 0;
    bool lost = false;          // below the jars or outside the walls
    bool touchingJar = false;   // in touch with a collector in the last frame
    int jarTouches = 0;         // separate contacts with collectors before it left
    bool overOtherJar = false;  // first caught by a jar while over another jar's opening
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
            jarBodies_.insert(field_->getPieceBody(tag));
        }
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

    // The horizontal span between a jar's walls, in metres (its fixtures' extent less a wall).
    static std::pair<float, float> openingOf(b2Body* jar) {
        float left = 1e9f, right = -1e9f;
        for (b2Fixture* fixture = jar->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            const b2AABB& box = fixture->GetAABB(0);
            left = std::min(left, box.lowerBound.x);
            right = std::max(right, box.upperBound.x);
        }
        const float wall = 12 / grid::kPtm;
        return {left + wall, right - wall};
    }

    // The bubble touches `jar` while its centre lies over the opening of another jar.
    bool overAnotherJar(const b2Vec2& at, b2Body* jar) const {
        const std::pair<float, float> own = openingOf(jar);
        if (at.x > own.first && at.x < own.second) {
            return false;
        }
        for (b2Body* other : jarBodies_) {
            const std::pair<float, float> span = openingOf(other);
            if (other != jar && at.x > span.first && at.x < span.second) {
                return true;
            }
        }
        return false;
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
            b2Body* jar = touchedJar(body);
            const bool touching = jar != nullptr;
            if (touching && t.jarTouches == 0) {
                t.overOtherJar = overAnotherJar(p, jar);
            }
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
};

TEST_F(FieldDropTest, FiveHundredFallingBubblesAllEndInACollectorAndScoreOnce) {
    std::vector<Tracked> tracked;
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
    int left = 0, lost = 0, resting = 0, bouncedInJar = 0, byNeighbour = 0;
    float longestRest = 0;
    for (const Tracked& t : tracked) {
        left += t.bubble->getParent() ? 0 : 1;
        lost += t.lost || t.bubble->getParent() ? 1 : 0;
        resting += t.longestRest > kRestLimit ? 1 : 0;
        bouncedInJar += t.jarTouches > 1 ? 1 : 0;
        byNeighbour += t.overOtherJar ? 1 : 0;
        longestRest = std::max(longestRest, t.longestRest);
    }
    int scored = 0;
    for (const auto& entry : caught) {
        scored += entry.second;
    }
    std::printf(
        "[ field    ] caught: outer left %d, inner left %d, centre %d, inner right %d, outer right %d "
        "(%d points); fuzzball hits %d; bubbles touching a jar more than once %d; caught by a neighbouring "
        "jar's wall while over another jar's opening %d; longest rest %.2f s\n",
        caught[50002], caught[50003], caught[50001], caught[50004], caught[50005], collectorPoints,
        fuzzballHits, bouncedInJar, byNeighbour, longestRest);

    EXPECT_EQ(lost, 0) << "bubbles that went below the jars, left the walls or never reached a collector";
    EXPECT_EQ(resting, 0) << "bubbles that rested outside a collector for more than 10 s";
    EXPECT_EQ(left, kBubbles);
    EXPECT_EQ(strayScores, 0);
    EXPECT_GT(fieldHud_.count("musicCollodeBucket"), 0) << "bubbles bounce off the rims, which only sound";
    EXPECT_EQ(scored, kBubbles) << "each bubble scores once, however often it touches its jar";
    for (int tag = Barathrum::kCentreTag; tag <= Barathrum::kOuterRightTag; ++tag) {
        EXPECT_GT(caught[tag], 0) << "collector " << tag << " caught nothing";
    }
}

}  // namespace
