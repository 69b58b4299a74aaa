#pragma once

#include <box2d/box2d.h>

#include <functional>
#include <string>
#include <vector>

#include "board/BoardHud.h"
#include "board/ExhibitionMapLayer.h"
#include "board/ReadyBubbles.h"
#include "board/Shoot.h"
#include "bottom/BottomField.h"
#include "data/CustomsJsonData.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "rules/DisappearLogic.h"
#include "support/CueNames.h"
#include "tests/board/BoardSceneTestSupport.h"

namespace rulestest {

// One call the rules or the bubbles made of the HUD, with the frame it came in.
struct HudCall {
    std::string name;
    unsigned frame = 0;
    int value = 0;                 // points, combo count, shots taken
    engine::RefPtr<Shoot> bubble;  // the bubble named, if any
};

// A HUD that answers with set values and records every call in order. It counts the popped
// bubbles of one kind as the goal and says when that count reaches the goal number; the test
// then reports the goal to the rules, as the HUD would once the goal icons arrive.
class RulesHud : public BoardHud {
public:
    int getLaveBubbleNum() const override { return shotsLeft; }
    void reduceBubble(int n) override {
        shotsLeft -= n;
        record("reduceBubble", n);
    }
    bool isGameWin() const override { return false; }
    bool isGoalReached() const override { return false; }
    engine::Size getUpPannelSize() const override { return engine::Size(720, 150); }
    void addScore(int points, const engine::Vec2&, Shoot* bubble) override {
        record("addScore", points, bubble);
    }
    void sureRemoveBubble(Shoot* bubble) override {
        if (bubble->getBubbleData().key == goalKey) {
            ++goalCount;
        }
        record("sureRemoveBubble", 0, bubble);
    }
    void showRemoveBubble(Shoot* bubble) override { record("showRemoveBubble", 0, bubble); }
    void playCue(SoundCue cue) override { record(cueName(cue)); }
    void gameComb(int combo) override { record("gameComb", combo); }
    void popStarNumber() override { record("popStarNumber"); }
    void gameOver() override { record("gameOver"); }

    int count(const std::string& name) const {
        int n = 0;
        for (const HudCall& call : calls) {
            n += call.name == name ? 1 : 0;
        }
        return n;
    }
    std::vector<HudCall> callsOf(const std::string& name) const {
        std::vector<HudCall> found;
        for (const HudCall& call : calls) {
            if (call.name == name) {
                found.push_back(call);
            }
        }
        return found;
    }
    std::vector<int> valuesOf(const std::string& name) const {
        std::vector<int> values;
        for (const HudCall& call : callsOf(name)) {
            values.push_back(call.value);
        }
        return values;
    }
    bool goalReached() const { return goalCount >= goalNumber; }

    int shotsLeft = 20;
    std::string goalKey = "red";
    int goalNumber = 1000;
    int goalCount = 0;
    std::vector<HudCall> calls;

private:
    void record(const char* name, int value = 0, Shoot* bubble = nullptr) {
        calls.push_back(HudCall{name, engine::Director::getInstance()->getTotalFrames(), value, bubble});
    }
};

// A bottom field that records what the rules ask of it.
class RecordingBottomField : public BottomField {
public:
    void playTubeBall(int collectorTag) override { tubes.push_back(collectorTag); }
    void addMaoQiuBall() override { ++added; }
    void deleteMaoQiu() override { ++deleted; }
    void addFuzzballScore(engine::Node*, FieldBubble*) override { ++fuzzballHits; }

    std::vector<int> tubes;
    int added = 0;
    int deleted = 0;
    int fuzzballHits = 0;
};

// The game scene of a small level from the fixtures beside these tests, with the board's own
// rule engine, a recording HUD and bottom field, and shots fired through injected touches.
class RulesSceneTest : public boardscene::BoardSceneTest {
protected:
    void SetUp() override {
        BoardSceneTest::SetUp();
        useSearchPaths(
            {BUBBLE_TEST_DIR "/rules/fixtures/", BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
    }

    // Opens the level, plugs in the recording HUD with the level's shots (or `shots`) and waits
    // until the first shot may be fired.
    void openRulesLevel(int level, int shots = -1) {
        openLevel(level);
        rules_ = dynamic_cast<DisappearLogic*>(board_->getRules());
        ASSERT_NE(rules_, nullptr) << "the board brings its rule engine";
        hud_.shotsLeft = shots < 0 ? CustomsJsonData::getInstance()->ballNumber : shots;
        hud_.goalKey = CustomsJsonData::getInstance()->levelKey;
        hud_.goalNumber = CustomsJsonData::getInstance()->levelNumber;
        board_->setHud(&hud_);
        ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }, 1200)) << "play starts";
        // After the hand-over, where the board's own bottom field reports itself to the rules.
        rules_->setBottomField(&field_);
    }

    unsigned frameNow() const { return engine::Director::getInstance()->getTotalFrames(); }

    // Screen point of a cell's centre (no side bars on a 720 x 1280 screen).
    engine::Vec2 cellPoint(RowCol cell) const { return board_->getPosByRowAndCol(cell.row, cell.col); }

    // Aims at the cell's centre and releases there; returns the bubble fired.
    Shoot* fireAt(RowCol cell) {
        Shoot* shot = ready()->getCurrentBubble();
        const engine::Vec2 at = cellPoint(cell);
        press(at);
        step();
        drag(at);
        step();
        release(at);
        return shot;
    }

    // Steps until the shot is no longer flying (fixed, swallowed or burst).
    bool waitLanded(Shoot* shot, int limit = 240) {
        engine::RefPtr<Shoot> keep(shot);
        return stepUntil(
            [shot] { return !shot->getParent() || shot->getIsRemoving() || shot->getIsWaitRemove(); }, limit);
    }

    // Fires at the cell and steps until the shot has been resolved; the frame it was resolved
    // in is the last one stepped.
    void shootAt(RowCol cell) {
        ASSERT_TRUE(stepUntil([this] { return readyToShoot(); }, 1200));
        ASSERT_TRUE(waitLanded(fireAt(cell))) << "the shot lands";
    }

    Shoot* at(int row, int col) const { return board_->getBubble(row, col); }
    std::string keyAt(int row, int col) const {
        return at(row, col) ? at(row, col)->getBubbleData().key : "";
    }

    int gridCount() const {
        int n = 0;
        forEachGridBubble([&n](Shoot*, int, int) { ++n; });
        return n;
    }

    DisappearLogic* rules_ = nullptr;
    RulesHud hud_;
    RecordingBottomField field_;
};

}  // namespace rulestest
