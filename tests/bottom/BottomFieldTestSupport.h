#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "bottom/Barathrum.h"
#include "bottom/ToyDown.h"
#include "rules/DisappearLogic.h"

namespace fieldtest {

// The board's recording HUD, also taking the bottom field's big scores.
class FieldHud : public boardtest::RecordingHud {
public:
    void addBigScore(int points, const engine::Vec2& position) override {
        bigScores.push_back(points);
        bigScorePositions.push_back(position);
        calls.push_back("addBigScore");
    }

    std::vector<int> bigScores;
    std::vector<engine::Vec2> bigScorePositions;
};

// The tube and the three fuzzball armatures, every one-shot movement 6 frames long (0.1 s).
inline std::string fieldArmatureText() {
    auto movement = [](const std::string& name, int frames, bool loop) {
        return "{\"name\": \"" + name + "\", \"duration\": " + std::to_string(frames) +
               ", \"loop\": " + (loop ? "true" : "false") + ", \"tracks\": []}";
    };
    auto armature = [](const std::string& name, const std::vector<std::string>& movements) {
        std::string text = "{\"name\": \"" + name +
                           "\", \"bones\": [{\"name\": \"body\", \"displays\": [{\"empty\": true}]}], "
                           "\"movements\": [";
        for (size_t i = 0; i < movements.size(); ++i) {
            text += (i ? "," : "") + movements[i];
        }
        return text + "]}";
    };
    std::string text = R"({"version": 1, "frameRate": 60, "pictures": {}, "armatures": [)";
    text += armature("vfx_tube", {movement("vfx_tube_emit", 6, false)});
    for (const char* name : {"vfx_maoqiu_lan", "vfx_maoqiu_huang", "vfx_maoqiu_hong"}) {
        const std::string n = name;
        text += "," + armature(n, {movement(n + "_Static", 30, true), movement(n + "_Add", 6, false),
                                   movement(n + "_Add02", 6, false), movement(n + "_Hit", 6, false),
                                   movement(n + "_Remove", 6, false)});
    }
    return text + "]}";
}

// The first unit draw of the seeded source, as the game scales it.
inline double unitDraw() {
    return static_cast<double>(lrand48()) * (1.0 / 2147483648.0);
}

// Seeds the game's random source with the first seed whose next draws, scaled as the field
// scales them, satisfy `wanted` (given the draws in order). Returns the seed.
inline long seedWhere(int draws, const std::function<bool(const std::vector<double>&)>& wanted) {
    for (long seed = 1; seed < 1000000; ++seed) {
        srand48(seed);
        std::vector<double> values;
        for (int i = 0; i < draws; ++i) {
            values.push_back(unitDraw());
        }
        if (wanted(values)) {
            srand48(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives the wanted draws";
    return 0;
}

// A board of level 1 with the shipped shape files and the generated jar pictures, a HUD that
// records the field's scores, and the bottom field built as at the start of play.
class FieldTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileFromText(
            fieldArmatureText(), "", "field.ExportJson"));
        board_->setHud(&fieldHud_);
        // The rule engine as the game scene plugs it in; the field reports itself to it.
        rules_ = DisappearLogic::create(board_);
        ASSERT_NE(rules_, nullptr);
        board_->addChild(rules_);
        board_->setRules(rules_);
        board_->setBroundBox();
        board_->initDownLayer();
        field_ = dynamic_cast<Barathrum*>(board_->getDownLayer());
        ASSERT_NE(field_, nullptr);
    }

    // Fills slot after slot through the field's own adds (every add goes to an empty slot).
    void fillSlots(int count) {
        for (int i = 0; i < count; ++i) {
            field_->addMaoQiuBall();
        }
    }

    std::vector<int> levels() const {
        std::vector<int> out;
        for (int slot = 0; slot < Barathrum::kSlotCount; ++slot) {
            const ToyDown* fuzzball = field_->getSlot(slot);
            out.push_back(fuzzball ? fuzzball->getlevel() : 0);
        }
        return out;
    }

    static std::string movementOf(const ToyDown* fuzzball) {
        return fuzzball->getArmature()->getAnimation()->getCurrentMovementID();
    }

    FieldHud fieldHud_;
    DisappearLogic* rules_ = nullptr;
    Barathrum* field_ = nullptr;
};

}  // namespace fieldtest
