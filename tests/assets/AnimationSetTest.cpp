// The generated animations against what the tables, the UI configuration and the code name:
// every file the game registers loads without a log line, every armature they name exists, and
// every movement the game plays exists with the loop flag and the frame events it relies on.
// The checks that read the shipped tables are skipped while those files are absent.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "armature/ArmatureTestSupport.h"
#include "assets/AssetTestSupport.h"
#include "bottom/DownBumperQiuCSV.h"
#include "bottom/UpBumperQiuCSV.h"
#include "data/BumperQiuCSVData.h"
#include "data/UiConfigRead.h"
#include "screens/TechnologyScene.h"
#include "tools/assetlib/AssetManifest.h"

namespace {

using engine::Armature;
using engine::MovementEventType;

const std::string kSourceResources = std::string(BUBBLE_SOURCE_DIR) + "/Resources";

// Registered by the screens that use them: the HUD's stars, the win dialog, the gift box, the
// tutorial.
const char* const kScreenFiles[] = {
    "vfx_effect/vfx_GoalStar/vfx_GoalStar.ExportJson",
    "vfx_effect/vfx_win_star/vfx_win_star.ExportJson",
    "vfx_effect/vfx_libaohe1/vfx_libaohe1.ExportJson",
    "UI/UI/Guid/vfx_lead/vfx_lead.ExportJson",
};

bool tablesShipped() {
    for (const char* file :
         {"FolderCSV/Qiu.csv", "FolderCSV/QiuUp.csv", "FolderCSV/QiuDown.csv", "UI/ui_cfg.json"}) {
        if (readWholeFile(kSourceResources + "/" + file).empty())
            return false;
    }
    return true;
}

// A table row's animation files: the pattern itself without a count, else the pattern with
// 1 ... count for both of its numbers.
struct Play {
    std::string armature;
    std::string movement;
    bool loop;
    std::string event;  // a frame event the game waits for; "*" any; "" none needed
};

class AnimationSetTest : public armaturetest::ArmatureTest {
protected:
    void SetUp() override {
        ArmatureTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({kSourceResources, BUBBLE_GENERATED_DIR});
    }
    void TearDown() override {
        BumperQiuCSVData::destroyInstance();
        UpBumperQiuCSV::destroyInstance();
        DownBumperQiuCSV::destroyInstance();
        UiConfigRead::destroyInstance();
        ArmatureTest::TearDown();
    }

    // Every file the game registers: what the loading phase registers from the shipped tables
    // and its fixed list, then the files the UI configuration and the screens name.
    std::vector<std::string> registeredFiles() {
        UiConfigRead::getInstance()->InitUiConfig("UI/ui_cfg.json");
        std::vector<std::string> files = TechnologyScene::armatureFilesToLoad();
        for (const GOALMAP& goal : UiConfigRead::getInstance()->goalmaps)
            files.push_back(goal.armpath);
        for (const COMBOARM& combo : UiConfigRead::getInstance()->ComboArm)
            files.push_back(combo.armpath);
        files.insert(files.end(), std::begin(kScreenFiles), std::end(kScreenFiles));
        return files;
    }

    void registerAll() {
        for (const std::string& file : registeredFiles())
            EXPECT_TRUE(registry()->addArmatureFileInfo(file)) << file;
    }

    // What the game plays, by the names the tables and the configuration give.
    std::vector<Play> plays() {
        std::vector<Play> out;
        auto bubbleSet = [&out](const std::string& name) {
            out.push_back({name, name + "_Static", true, ""});
            out.push_back({name, name + "_Round", false, ""});
            out.push_back({name, name + "_Moving", true, ""});
            out.push_back({name, name + "_Remove", false, "*"});
            out.push_back({name, name + "_Add", false, ""});
        };
        for (const BUBBLE_DATA& row : BumperQiuCSVData::SharedBubbleDate()->GetBubbleDate()) {
            if (row.nameMode == "1") {
                for (int colour = 1; colour <= 8; ++colour) {
                    char name[64];
                    std::snprintf(name, sizeof name, row.armName.c_str(), colour);
                    bubbleSet(name);
                }
            } else {
                bubbleSet(row.armName);
            }
            if (row.funcType == kFunctionBlackHole) {
                out.push_back({row.armName, "heidong_Hit", false, ""});
                out.push_back({row.armName, "heidong_Static01", true, ""});
                out.push_back({row.armName, "heidong_Hit01", false, ""});
                out.push_back({row.armName, "heidong_Static02", true, ""});
            }
        }
        for (const char* prop : {"vfx_fireball", "vfx_zhadan", "vfx_caiqiu"}) {
            bubbleSet(prop);
            out[out.size() - 4].loop = true;  // a prop's _Round shows it off until it is shot
        }
        for (const Up_Ddata& row : UpBumperQiuCSV::SharedUpDate()->GetUpDate())
            out.push_back({row.armName, "vfx_yunduo_Remove", false, ""});
        for (const Down_Ddata& row : DownBumperQiuCSV::SharedDownDate()->GetDownDate()) {
            out.push_back({row.armName, row.armName + "_Static", true, ""});
            out.push_back({row.armName, "vfx_star_Hit", false, ""});
            out.push_back({row.armName, "vfx_star_Static", true, ""});
        }
        for (const char* fuzzball : {"vfx_maoqiu_lan", "vfx_maoqiu_huang", "vfx_maoqiu_hong"}) {
            std::string n = fuzzball;
            for (const char* once : {"_Add", "_Add02", "_Hit", "_Remove"})
                out.push_back({n, n + once, false, ""});
            out.push_back({n, n + "_Static", true, ""});
        }
        for (const GOALMAP& goal : UiConfigRead::getInstance()->goalmaps) {
            std::string armature = goalArmature(goal.key);
            out.push_back({armature, goal.fly, true, ""});
            out.push_back({armature, goal.collect, false, "end"});
            out.push_back({armature, goal.static_, true, ""});
            out.push_back({armature, goal.remove, false, ""});
        }
        for (const COMBOFONTPARAM& combo : UiConfigRead::getInstance()->ComboFontParam)
            out.push_back({combo.armname, combo.displayname, false, ""});
        for (const COMBOARMPARAM& combo : UiConfigRead::getInstance()->ComboArmParam) {
            // A current entry's burst plays once per matching combo; the others last while active.
            out.push_back({combo.armname, combo.displayname, !combo.current, ""});
            out.push_back({combo.armname, combo.armname + "_add", false, ""});
        }
        const std::vector<Play> fixed = {
            {"lightball", "lightball", false, ""},
            {"vfx_shandianEnd", "vfx_shandianEnd_Add", false, ""},
            {"vfx_glowEnd", "vfx_glowEnd_run", true, ""},
            {"vfx_tube", "vfx_tube_emit", false, ""},
            {"vfx_GoalStar", "vfx_goalStar_add", false, "to_fly"},
            {"vfx_GoalStar", "vfx_goalStar_fly", true, ""},
            {"vfx_GoalStar", "vfx_goalStar_get", false, ""},
            {"vfx_win_star", "vfx_win_star_Light", true, ""},
            {"vfx_libaohe1", "vfx_libaohe1_Static", true, ""},
            {"vfx_libaohe1", "vfx_libaohe1_Lizi", false, ""},
            {"vfx_libaohe1", "vfx_libaohe1_Shuaxin", true, ""},
            {"vfx_coin", "vfx_coin", true, ""},
            {"vfx_lead", "vfx_lead_animation", true, ""},
        };
        out.insert(out.end(), fixed.begin(), fixed.end());
        return out;
    }

    // The armature of a goal key: a lower piece's for uncover goals, else the bubble kind's.
    static std::string goalArmature(const std::string& key) {
        for (const Down_Ddata& row : DownBumperQiuCSV::SharedDownDate()->GetDownDate()) {
            if (row.key == key)
                return row.armName;
        }
        return BumperQiuCSVData::SharedBubbleDate()->GetBubbleDateByKey(key).armName;
    }

    // Plays the movement to its end (or one loop) and returns the frame events it fired.
    std::vector<std::string> playThrough(Armature* armature, const std::string& movement) {
        std::vector<std::string> events;
        bool ended = false;
        armature->getAnimation()->setFrameEventCallFunc(
            [&](engine::Bone*, const std::string& name, int, int) {
                events.push_back(ended ? "late " + name : name);
            });
        armature->getAnimation()->setMovementEventCallFunc(
            [&](Armature*, MovementEventType type, const std::string&) {
                if (type == MovementEventType::Complete || type == MovementEventType::LoopComplete)
                    ended = true;
            });
        armature->getAnimation()->play(movement);
        for (int frame = 0; frame < 600 && !ended; ++frame)
            armature->update(1.0f / 60);
        EXPECT_TRUE(ended) << movement << " never ends";
        return events;
    }
};

TEST_F(AnimationSetTest, EveryFileTheGameRegistersLoadsWithoutALogLine) {
    ASSERT_TRUE(tablesShipped()) << "the game's tables are not in Resources/";
    registerAll();
    for (const std::string& line : logLines)
        ADD_FAILURE() << "log: " << line;
}

TEST_F(AnimationSetTest, EveryMovementTheGamePlaysExistsWithItsLoopFlagAndEvents) {
    ASSERT_TRUE(tablesShipped()) << "the game's tables are not in Resources/";
    registerAll();
    for (const Play& play : plays()) {
        SCOPED_TRACE(play.armature + " / " + play.movement);
        auto data = registry()->getArmatureData(play.armature);
        ASSERT_NE(data, nullptr) << "no armature " << play.armature;
        Armature* armature = Armature::create(play.armature);
        ASSERT_TRUE(armature->getAnimation()->hasMovement(play.movement));
        EXPECT_EQ(data->findMovement(play.movement)->loop, play.loop);
        std::vector<std::string> events = playThrough(armature, play.movement);
        if (play.event == "*") {
            // The goal icon sets off at the pop's event, which must come before the end.
            EXPECT_FALSE(events.empty()) << "no frame event";
            for (const std::string& event : events)
                EXPECT_EQ(event.rfind("late ", 0), std::string::npos) << event;
        } else if (!play.event.empty()) {
            EXPECT_NE(std::find(events.begin(), events.end(), play.event), events.end())
                << "no frame event \"" << play.event << "\"";
        }
    }
    for (const std::string& line : logLines)
        ADD_FAILURE() << "log: " << line;
}

TEST_F(AnimationSetTest, ComboArmaturesHaveTheBoneTheLabelReplaces) {
    ASSERT_TRUE(tablesShipped()) << "the game's tables are not in Resources/";
    registerAll();
    for (const COMBOFONTPARAM& combo : UiConfigRead::getInstance()->ComboFontParam) {
        Armature* armature = Armature::create(combo.armname);
        engine::Bone* bone = armature->getBone(combo.exchangebone);
        ASSERT_NE(bone, nullptr) << combo.armname << " has no bone " << combo.exchangebone;
        // The label goes at half the bone's size: the bone must show a picture to have one.
        EXPECT_GT(bone->getContentSize().width, 0) << combo.armname;
        EXPECT_GT(bone->getContentSize().height, 0) << combo.armname;
    }
}

// The game puts the combo number at half the exchange bone's size, turned by 90 degrees, into
// display 0: once the label has popped in it must stand upright on the armature's origin.
TEST_F(AnimationSetTest, ComboLabelStandsUprightOnTheArmatureOrigin) {
    ASSERT_TRUE(tablesShipped()) << "the game's tables are not in Resources/";
    registerAll();
    for (const COMBOFONTPARAM& combo : UiConfigRead::getInstance()->ComboFontParam) {
        SCOPED_TRACE(combo.armname + " / " + combo.displayname);
        Armature* armature = Armature::create(combo.armname);
        engine::Bone* bone = armature->getBone(combo.exchangebone);
        ASSERT_NE(bone, nullptr);
        engine::Size size = bone->getContentSize();
        engine::Node* label = engine::Node::create();
        label->setContentSize(engine::Size(80, 52));
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(size.width / 2, size.height / 2);
        label->setRotation(90);
        bone->addDisplay(label, 0);
        bone->changeDisplayWithIndex(0, true);
        armature->getAnimation()->play(combo.displayname);
        for (int frame = 0; frame < 10; ++frame)
            armature->update(1.0f / 30);
        engine::Vec2 centre = label->convertToWorldSpaceAR(engine::Vec2(0, 0));
        EXPECT_NEAR(centre.x, 0, 3);
        EXPECT_NEAR(centre.y, 0, 3);
        engine::AffineTransform toWorld = label->getNodeToWorldTransform();
        EXPECT_GT(toWorld.a, 0.5f) << "the label is not upright";
        EXPECT_NEAR(toWorld.b, 0, 0.05f) << "the label is turned";
    }
}

// The generated set itself: every listed animation file is there and every picture its
// armatures show loads, the effect pictures at their listed sizes, and no two files define the
// same armature.
void expectPictureLoads(const std::string& armature, const std::string& path) {
    std::string file = engine::FileUtils::getInstance()->fullPathForFilename(path);
    SDL_Surface* surface = file.empty() ? nullptr : IMG_Load(file.c_str());
    EXPECT_NE(surface, nullptr) << armature << " shows " << path << ", which does not load";
    if (surface)
        SDL_FreeSurface(surface);
}

TEST_F(AnimationSetTest, EveryListedFileAndEveryPictureItShowsIsGenerated) {
    std::string error;
    std::istringstream list(readWholeFile(std::string(BUBBLE_ASSET_SOURCE_DIR) + "/anim/animations.txt"));
    std::set<std::string> names;
    std::string line;
    int files = 0;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string kind, name;
        words >> kind >> name;
        if (kind == "file") {
            ++files;
            EXPECT_TRUE(registry()->addArmatureFileInfo(name)) << name;
        } else if (kind == "armature") {
            EXPECT_TRUE(names.insert(name).second) << name << " is defined twice";
            auto data = registry()->getArmatureData(name);
            ASSERT_NE(data, nullptr) << name;
            for (const auto& picture : data->pictures)
                expectPictureLoads(name, picture.second.resolvedPath);
        }
    }
    EXPECT_GT(files, 0);
    assets::AssetManifest pictures;
    ASSERT_TRUE(pictures.load(std::string(BUBBLE_ASSET_SOURCE_DIR) + "/anim/pictures.txt", error)) << error;
    ASSERT_FALSE(pictures.entries().empty());
    for (const assets::AssetEntry& entry : pictures.entries()) {
        SDL_Surface* surface = IMG_Load(generatedPath(entry.path).c_str());
        ASSERT_NE(surface, nullptr) << entry.path << ": " << IMG_GetError();
        EXPECT_EQ(surface->w, entry.width) << entry.path;
        EXPECT_EQ(surface->h, entry.height) << entry.path;
        SDL_FreeSurface(surface);
    }
    for (const std::string& line : logLines)
        ADD_FAILURE() << "log: " << line;
}

}  // namespace
