#pragma once

#include <string>
#include <vector>

#include "data/GameTags.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Widget.h"
#include "hud/LevelDialogs.h"
#include "hud/PlayerAbilityLayer.h"
#include "rules/DisappearLogic.h"
#include "storage/TempFolder.h"
#include "tests/board/BoardSceneTestSupport.h"

namespace hudscene {

// Dialogs that are plain nodes: the HUD's choice of dialog, tag and z-order shows without the
// screens.
class RecordingDialogs : public LevelDialogs {
public:
    engine::Node* createResultDialog() override { return make("result"); }
    engine::Node* createPauseDialog(LevelHud* hud) override {
        pauseHud = hud;
        return make("pause");
    }
    engine::Node* createReviveDialog() override { return make("revive"); }
    engine::Node* createBuyDialog() override { return make("buy"); }
    engine::Node* createRateDialog() override { return make("rate"); }
    engine::Node* createTutorialOverlay() override { return make("tutorial"); }
    void refreshCoins(engine::Node* dialog) override { refreshed.push_back(dialog); }

    std::vector<std::string> opened;
    std::vector<engine::Node*> refreshed;
    LevelHud* pauseHud = nullptr;

private:
    engine::Node* make(const char* name) {
        opened.push_back(name);
        engine::Node* node = engine::Node::create();
        node->setName(name);
        return node;
    }
};

// A game scene of a small level with the HUD, its fixture levels first (numbered from 201).
class HudSceneTest : public boardscene::BoardSceneTest {
protected:
    void SetUp() override {
        boardscene::BoardSceneTest::SetUp();
        useSearchPaths({BUBBLE_TEST_DIR "/hud/fixtures/", BUBBLE_TEST_DIR "/board/fixtures/",
                        BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
        LevelDialogs::install(&dialogs_);
    }

    // The game scene of fixture level `fixture` played as level `level` (the HUD's rules that
    // depend on the level number see `level`): the fixture is copied into the test folder as
    // that level's file, which is searched first.
    void openLevelAs(int level, int fixture) {
        const std::string file = "EmigratedLeve/Level_" + std::to_string(level) + ".json";
        write(file, testsupport::readFile(BUBBLE_TEST_DIR "/hud/fixtures/EmigratedLeve/Level_" +
                                          std::to_string(fixture) + ".json"));
        useSearchPaths({folder_, BUBBLE_TEST_DIR "/hud/fixtures/", BUBBLE_TEST_DIR "/board/fixtures/",
                        BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
        openLevel(level);
    }

    void TearDown() override {
        LevelDialogs::install(nullptr);
        boardscene::BoardSceneTest::TearDown();
    }

    PlayerAbilityLayer* hud() const { return game_->getHud(); }
    DisappearLogic* rules() const { return dynamic_cast<DisappearLogic*>(board_->getRules()); }
    engine::KeyValueStore* store() const { return engine::KeyValueStore::getInstance(); }

    // The name of the HUD's child with this tag ("" when there is none).
    std::string childNamed(int tag) const {
        engine::Node* child = hud()->getChildByTag(tag);
        return child ? child->getName() : "";
    }

    // The effect names played since the last clear, as their sound files.
    bool played(const std::string& file) const {
        for (const std::string& path : effectsPlayed()) {
            if (path == "voice/" + file)
                return true;
        }
        return false;
    }

    // The world position of a widget of the interface (where a finger touches it).
    engine::Vec2 widgetAt(const std::string& name) const {
        engine::Widget* widget = hud()->getWidget(name);
        return widget ? widget->getWorldPosition() : engine::Vec2(-1000, -1000);
    }

    RecordingDialogs dialogs_;
};

}  // namespace hudscene
