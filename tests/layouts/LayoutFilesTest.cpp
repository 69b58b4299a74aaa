// The shipped layout files against what the screens look up in them: widget names and kinds,
// the layout actions they play, the pictures they name, and the geometry the screens' placement
// rules rely on (design 720 x 1280, screens down to 1152 units high).
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

const std::string kGame = "UI/Game_UI.ExportJson";
const std::string kVictory = "UI/Victory_UI.ExportJson";
const std::string kFail = "UI/Fail_UI.ExportJson";
const std::string kPaused = "UI/Paused_UI.ExportJson";
const std::string kRevive = "UI/Revive_UI.ExportJson";
const std::string kProp = "UI/Prop_UI.ExportJson";
const std::string kFiveStar = "UI/FiveStar_UI.ExportJson";
const std::string kGuide = "UI/guidUi_1.json";
const std::vector<std::string> kFiles = {kGame, kVictory, kFail, kPaused, kRevive, kProp, kFiveStar, kGuide};

// The lowest screen the game supports: 800 x 1280 shows 720 x 1152 design units.
constexpr float kLowestVisibleHeight = 1152;

std::string sourcePath(const std::string& path) {
    return std::string(BUBBLE_SOURCE_DIR) + "/Resources/" + path;
}
std::string generatedPath(const std::string& path) {
    return std::string(BUBBLE_GENERATED_DIR) + "/" + path;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string readText(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// A widget the screens look up by name. `kind` is the layout type its code needs ("" when any
// kind serves: it is only shown, hidden, moved or measured); `touch` marks widgets that get a
// touch handler and so must take touches.
struct Lookup {
    std::string file;
    std::string name;
    std::string kind;
    bool touch;
};

std::vector<Lookup> lookups() {
    std::vector<Lookup> rows = {
        {kGame, "main_progress_bar", "LoadingBar", false},
        {kGame, "main_goal", "", false},
        {kGame, "main_goal_pic", "Image", false},
        {kGame, "AtlasLabel_num", "AtlasLabel", false},
        {kGame, "main_score", "AtlasLabel", false},
        {kGame, "main_pause_bt", "Image", true},
        {kGame, "add5_cornnumber", "AtlasLabel", false},
        {kGame, "main_level_l", "Label", false},
        {kVictory, "btn_continue", "Button", true},
        {kVictory, "btn_restart", "Button", true},
        {kVictory, "btn_menu", "Button", true},
        {kVictory, "AtlasLabel_score", "AtlasLabel", false},
        {kVictory, "win_panel", "", false},
        {kVictory, "Panel_star", "", false},
        {kFail, "btn_restart", "Button", true},
        {kFail, "btn_menu", "Button", true},
        {kFail, "AtlasLabel_score", "AtlasLabel", false},
        {kPaused, "btn_menu", "Button", true},
        {kPaused, "btn_restart", "Button", true},
        {kPaused, "btn_resume", "Button", true},
        {kPaused, "Slider_music", "Slider", true},
        {kPaused, "Slider_sound", "Slider", true},
        {kPaused, "paused_panel", "", false},
        {kRevive, "btn_free", "Button", true},
        {kRevive, "reborn_btn_buy", "Button", true},
        {kRevive, "btn_coins", "Button", true},
        {kRevive, "btn_add", "", false},
        {kRevive, "AtlasLabel_coins", "AtlasLabel", false},
        {kRevive, "btn_close", "Button", true},
        {kProp, "item_btn_close", "Button", true},
        {kProp, "AtlasLabel_coins", "AtlasLabel", false},
        {kProp, "btn_coins", "Button", true},
        {kProp, "btn_add", "", false},
        {kProp, "item_text", "Label", false},
        {kFiveStar, "btn_rate", "Button", true},
        {kFiveStar, "btn_close", "Button", true},
        {kFiveStar, "rate", "", false},
        {kFiveStar, "reborn", "", false},
        {kGuide, "guid_notice", "Label", false},
        {kGuide, "guid_skip_pic", "Image", true},
        {kGuide, "guid_main_pannel_pic", "", false},
        {kGuide, "guid_finger_flag", "", false},
        {kGuide, "guid_main_pannel", "Panel", false},  // loses its background colour on the hand page
        {kGuide, "guid_pannal_root", "Panel", false},
    };
    for (const std::string n : {"1", "2", "3"}) {
        rows.push_back({kGame, "main_star" + n + "_1", "", false});
        rows.push_back({kGame, "main_star" + n + "_2", "", false});
        rows.push_back({kGame, "main_skill" + n + "_pic", "Image", true});
        rows.push_back({kGame, "main_skill" + n + "num_pic", "", false});
        rows.push_back({kGame, "main_skill" + n + "_num", "AtlasLabel", false});
        rows.push_back({kGame, "main_skill" + n + "_bt", "Image", true});
        rows.push_back({kVictory, "win_" + n + "star", "", false});
        rows.push_back({kVictory, "win_" + n + "star_2", "", false});
    }
    for (const std::string n : {"1", "3", "9"}) {
        rows.push_back({kProp, "btn_buy_" + n, "Button", true});
        rows.push_back({kProp, "AtlasLabel_" + n, "AtlasLabel", false});
    }
    for (const std::string item : {"item_a", "item_b", "item_c"})
        rows.push_back({kProp, item, "Image", false});
    return rows;
}

struct Played {
    std::string file;
    std::string action;
};

// The layout actions the screens play; every one must run to its end so its callback fires.
const std::vector<Played> kPlayed = {
    {kVictory, "Add"}, {kVictory, "star"}, {kVictory, "on"}, {kVictory, "Remove"},
    {kFail, "Add"},    {kFail, "Remove"},  {kPaused, "Add"}, {kPaused, "Remove"},
    {kProp, "Add"},    {kProp, "Remove"},  {kGuide, "Add"},  {kGuide, "Remove"},
};

// Keys whose values are picture paths, of every widget kind.
const std::set<std::string> kPictureKeys = {"image",
                                            "normal",
                                            "pressed",
                                            "disabled",
                                            "backgroundImage",
                                            "background",
                                            "backgroundSelected",
                                            "cross",
                                            "backgroundDisabled",
                                            "crossDisabled",
                                            "bar",
                                            "progressBar",
                                            "ball",
                                            "ballPressed",
                                            "ballDisabled",
                                            "charMap"};

// Calls `visit` for every widget object of a parsed layout, depth first.
void forEachWidgetObject(const rapidjson::Value& widget,
                         const std::function<void(const rapidjson::Value&)>& visit) {
    if (!widget.IsObject())
        return;
    visit(widget);
    auto children = widget.FindMember("children");
    if (children != widget.MemberEnd() && children->value.IsArray())
        for (const auto& child : children->value.GetArray())
            forEachWidgetObject(child, visit);
}

// The widget's drawn rectangle in world space.
Rect worldRect(const Widget* widget) {
    const Size& s = widget->getContentSize();
    Vec2 a = widget->convertToWorldSpace(Vec2(0, 0)),
         b = widget->convertToWorldSpace(Vec2(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void forEachWidget(Widget* widget, const std::function<void(Widget*)>& visit) {
    visit(widget);
    for (Node* child : widget->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            forEachWidget(w, visit);
}

}  // namespace

// The game's search paths: the source Resources/, then the generated pictures of the build.
class LayoutFilesTest : public EngineTest {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({sourcePath(""), generatedPath("")});
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        EngineTest::TearDown();
        setLogSink({});
    }

    // Builds the file's tree on a running scene, at the origin as the screens add it.
    Widget* show(const std::string& file) {
        Widget* root = GUIReader::getInstance()->widgetFromJsonFile(file);
        if (!root)
            return nullptr;
        Scene* scene = Scene::create();
        scene->addChild(root);
        runScene(scene);
        return root;
    }

    rapidjson::Document parse(const std::string& file) {
        rapidjson::Document doc;
        doc.Parse(readText(sourcePath(file)).c_str());
        return doc;
    }

    std::string logText() const {
        std::string all;
        for (const std::string& line : logLines)
            all += line + "\n";
        return all;
    }

    std::vector<std::string> logLines;
};

TEST_F(LayoutFilesTest, EveryFileLoadsWithoutALogLine) {
    for (const std::string& file : kFiles) {
        SCOPED_TRACE(file);
        logLines.clear();
        EXPECT_NE(show(file), nullptr);
        step(1);
        EXPECT_TRUE(logLines.empty()) << logText();
    }
}

TEST_F(LayoutFilesTest, EveryLookedUpWidgetExistsWithTheKindItsScreenNeeds) {
    for (const Lookup& row : lookups()) {
        SCOPED_TRACE(row.file + ": " + row.name);
        Widget* root = GUIReader::getInstance()->widgetFromJsonFile(row.file);
        ASSERT_NE(root, nullptr);
        Widget* widget = root->findWidgetByName(row.name);
        ASSERT_NE(widget, nullptr);
        if (!row.kind.empty()) {
            EXPECT_EQ(std::string(widget->getDescription()), row.kind);
        }
        if (row.touch) {
            EXPECT_TRUE(widget->isTouchEnabled());
        }
    }
}

// Touches the HUD takes never reach the board: only the prop slots, their buy buttons and the
// pause button may take them, so aiming works everywhere else.
TEST_F(LayoutFilesTest, TheHudTakesOnlyTheTouchesOfItsButtons) {
    const std::set<std::string> buttons = {"main_skill1_pic", "main_skill2_pic", "main_skill3_pic",
                                           "main_skill1_bt",  "main_skill2_bt",  "main_skill3_bt",
                                           "main_pause_bt"};
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile(kGame);
    ASSERT_NE(root, nullptr);
    forEachWidget(root, [&](Widget* w) {
        if (w->isTouchEnabled()) {
            EXPECT_TRUE(buttons.count(w->getName())) << w->getName() << " would block aiming";
        }
    });
}

TEST_F(LayoutFilesTest, EveryTutorialPageOfTheConfigurationIsInTheOverlay) {
    rapidjson::Document config;
    config.Parse(readText(sourcePath("UI/ui_cfg.json")).c_str());
    ASSERT_TRUE(config.IsObject());
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile(kGuide);
    ASSERT_NE(root, nullptr);
    Widget* frame = root->findWidgetByName("guid_main_pannel_pic");
    ASSERT_NE(frame, nullptr);
    int pages = 0;
    for (const auto& entry : config["guid_param"].GetArray())
        for (const auto& page : entry["picarray"].GetArray()) {
            std::string name = page["picname"].GetString();
            SCOPED_TRACE(name);
            ++pages;
            EXPECT_NE(root->findWidgetByName(name), nullptr);
            // The hand page hides the frame; the picture pages must go with it.
            if (name != "guid_finger") {
                EXPECT_NE(frame->findWidgetByName(name), nullptr);
            }
        }
    EXPECT_GT(pages, 0);
}

// The shop does not write the offers' quantities: the layout's labels must say what is sold.
TEST_F(LayoutFilesTest, ShopQuantitiesMatchTheOffersOfEveryProp) {
    rapidjson::Document config;
    config.Parse(readText(sourcePath("UI/ui_cfg.json")).c_str());
    ASSERT_TRUE(config.IsObject());
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile(kProp);
    ASSERT_NE(root, nullptr);
    const char* labels[] = {"item_a_amount", "item_b_amount", "item_c_amount"};
    for (const auto& prop : config["skillitems"].GetArray()) {
        const auto& offers = prop["param"];
        for (rapidjson::SizeType i = 0; i < 3 && i < offers.Size(); ++i) {
            auto* label = dynamic_cast<Label*>(root->findWidgetByName(labels[i]));
            ASSERT_NE(label, nullptr) << labels[i];
            EXPECT_EQ(label->getStringValue(), offers[i]["beishustr"].GetString())
                << "prop " << prop["skillth"].GetInt() << ", offer " << i + 1;
        }
    }
}

TEST_F(LayoutFilesTest, EveryPlayedActionExistsAndEndsShowingTheLayoutAsBuilt) {
    for (const Played& played : kPlayed) {
        SCOPED_TRACE(played.file + ": " + played.action);
        logLines.clear();
        Widget* root = show(played.file);
        ASSERT_NE(root, nullptr);
        bool finished = false;
        ASSERT_TRUE(ActionManagerEx::getInstance()->playActionByName(played.file, played.action,
                                                                     [&finished] { finished = true; }));
        for (int frame = 0; frame < 600 && !finished; ++frame)
            step(1);
        EXPECT_TRUE(finished);
        EXPECT_TRUE(logLines.empty()) << logText();
        if (played.action == "Remove")
            continue;  // the dialog goes away after it
        // Opening and flourish actions end where the layout puts every widget they move.
        Widget* fresh = GUIReader::getInstance()->widgetFromJsonFile(played.file);
        rapidjson::Document doc = parse(played.file);
        for (const auto& action : doc["actions"].GetArray()) {
            if (played.action != action["name"].GetString())
                continue;
            for (const auto& timeline : action["timelines"].GetArray()) {
                std::string name = timeline["widget"].GetString();
                Widget* moved = root->findWidgetByName(name);
                Widget* laidOut = fresh->findWidgetByName(name);
                ASSERT_TRUE(moved && laidOut) << name;
                EXPECT_NEAR(moved->getScaleX(), laidOut->getScaleX(), 1e-3) << name;
                EXPECT_NEAR(moved->getScaleY(), laidOut->getScaleY(), 1e-3) << name;
                EXPECT_EQ(moved->getOpacity(), laidOut->getOpacity()) << name;
                EXPECT_NEAR(moved->getPosition().x, laidOut->getPosition().x, 1e-3) << name;
                EXPECT_NEAR(moved->getPosition().y, laidOut->getPosition().y, 1e-3) << name;
                EXPECT_EQ(moved->isVisible(), laidOut->isVisible()) << name;
            }
        }
    }
}

TEST_F(LayoutFilesTest, EveryPictureExistsAndAtlasesMatchTheirGlyphSize) {
    for (const std::string& file : kFiles) {
        SCOPED_TRACE(file);
        rapidjson::Document doc = parse(file);
        ASSERT_TRUE(doc.IsObject());
        forEachWidgetObject(doc["root"], [&](const rapidjson::Value& w) {
            for (const auto& member : w.GetObject()) {
                if (!kPictureKeys.count(member.name.GetString()) || !member.value.IsString())
                    continue;
                std::string path = member.value.GetString();
                std::string full = fileExists(sourcePath(path)) ? sourcePath(path) : generatedPath(path);
                ASSERT_TRUE(fileExists(full)) << path;
                if (std::string(member.name.GetString()) != "charMap")
                    continue;
                SDL_Surface* atlas = IMG_Load(full.c_str());
                ASSERT_NE(atlas, nullptr) << path;
                int glyphW = w["itemWidth"].GetInt(), glyphH = w["itemHeight"].GetInt();
                EXPECT_EQ(atlas->h, glyphH) << path;
                EXPECT_EQ(atlas->w % glyphW, 0) << path;
                SDL_FreeSurface(atlas);
            }
        });
    }
}

// Everything drawn stays inside the 720-wide playfield, and the dialogs stay inside the lowest
// screen's 1152 units whether they are shown at the origin or centred in the visible height
// (64 units lower on that screen).
TEST_F(LayoutFilesTest, EverythingFitsThePlayfieldAndTheLowestScreen) {
    for (const std::string& file : kFiles) {
        SCOPED_TRACE(file);
        Widget* root = show(file);
        ASSERT_NE(root, nullptr);
        forEachWidget(root, [&](Widget* w) {
            const Size& s = w->getContentSize();
            bool backdrop = s.width >= 720 && s.height >= 1280;
            if (w == root || backdrop || s.width <= 0 || s.height <= 0 || !w->isVisible())
                return;
            Rect r = worldRect(w);
            EXPECT_GE(r.origin.x, -0.5f) << w->getName();
            EXPECT_LE(r.origin.x + r.size.width, 720.5f) << w->getName();
            EXPECT_GE(r.origin.y, -0.5f) << w->getName();
            EXPECT_LE(r.origin.y + r.size.height, 1280.5f) << w->getName();
            if (file != kGame) {
                EXPECT_LE(r.origin.y + r.size.height, kLowestVisibleHeight) << w->getName();
                EXPECT_GE(r.origin.y, (1280 - kLowestVisibleHeight) / 2) << w->getName();
            }
        });
    }
}

// The pause and victory dialogs move their layout so that the panel's position lands 30 above
// the middle of a 1280-high screen: a panel laid out there, anchored at its centre, stays put.
TEST_F(LayoutFilesTest, PauseAndVictoryPanelsSitWhereTheirDialogsPutThem) {
    for (const auto& [file, name] : {std::pair{kPaused, "paused_panel"}, std::pair{kVictory, "win_panel"}}) {
        SCOPED_TRACE(file);
        Widget* root = show(file);
        ASSERT_NE(root, nullptr);
        Widget* panel = root->findWidgetByName(name);
        ASSERT_NE(panel, nullptr);
        float visibleHeight = 1280;
        float p = panel->getPositionY() - (1280 - visibleHeight) / 2;
        EXPECT_FLOAT_EQ(p - visibleHeight / 2 - 30, 0);
        // The position is the panel's centre.
        Rect r = worldRect(panel);
        if (r.size.height > 0) {
            EXPECT_NEAR(r.origin.y + r.size.height / 2, panel->getPositionY(), 0.5f);
        }
    }
}

// The victory dialog places its star bursts at (visible width / 2 + anchor x * panel scale,
// P + anchor y + "Panel_star" y): that must be where the anchors and their stars are.
TEST_F(LayoutFilesTest, VictoryStarBurstsLandOnTheirStars) {
    Widget* root = show(kVictory);
    ASSERT_NE(root, nullptr);
    Widget* panel = root->findWidgetByName("win_panel");
    Widget* row = root->findWidgetByName("Panel_star");
    ASSERT_TRUE(panel && row);
    for (const std::string n : {"1", "2", "3"}) {
        Widget* anchor = root->findWidgetByName("win_" + n + "star_2");
        Widget* star = root->findWidgetByName("win_" + n + "star");
        ASSERT_TRUE(anchor && star) << n;
        Vec2 burst(360 + anchor->getPositionX() * panel->getScaleX(),
                   panel->getPositionY() + anchor->getPositionY() + row->getPositionY());
        EXPECT_NEAR(anchor->getWorldPosition().x, burst.x, 0.5f) << n;
        EXPECT_NEAR(anchor->getWorldPosition().y, burst.y, 0.5f) << n;
        EXPECT_NEAR(star->getWorldPosition().x, burst.x, 0.5f) << n;
        EXPECT_NEAR(star->getWorldPosition().y, burst.y, 0.5f) << n;
    }
}

// The HUD aims goal icons at (main_goal width / 2, visible height - main_goal height / 2) plus
// main_goal_pic's position converted by its grandparent, starts the star armatures from
// positions converted by the star slot's grandparent's parent, and stops the aim guide and the
// board's scroll at main_goal's height below the top: the tree must make those the real places.
TEST_F(LayoutFilesTest, HudTopBarGeometryMatchesTheHudsRules) {
    Widget* root = show(kGame);
    ASSERT_NE(root, nullptr);
    Widget* goal = root->findWidgetByName("main_goal");
    Widget* pic = root->findWidgetByName("main_goal_pic");
    ASSERT_TRUE(goal && pic);
    const Size& panel = goal->getContentSize();
    ASSERT_GT(panel.height, 0);
    Node* grandparent = pic->getParent()->getParent();
    Vec2 target =
        Vec2(panel.width / 2, 1280 - panel.height / 2) + grandparent->convertToWorldSpace(pic->getPosition());
    EXPECT_NEAR(target.x, pic->getWorldPosition().x, 0.5f);
    EXPECT_NEAR(target.y, pic->getWorldPosition().y, 0.5f);

    for (const std::string n : {"1", "2", "3"}) {
        Widget* slot = root->findWidgetByName("main_star" + n + "_1");
        ASSERT_NE(slot, nullptr);
        Node* converter = slot->getParent()->getParent()->getParent();
        Vec2 converted = converter->convertToWorldSpace(slot->getPosition());
        EXPECT_NEAR(converted.x, slot->getWorldPosition().x, 0.5f) << n;
        EXPECT_NEAR(converted.y, slot->getWorldPosition().y, 0.5f) << n;
        EXPECT_GE(slot->getWorldPosition().y, 1280 - panel.height) << n;
    }

    // Everything of the top bar lies within main_goal's height from the top.
    Widget* bar = root->findWidgetByName("main_top");
    ASSERT_NE(bar, nullptr);
    forEachWidget(bar, [&](Widget* w) {
        if (w->getContentSize().height <= 0 || !w->isVisible())
            return;
        Rect r = worldRect(w);
        EXPECT_GE(r.origin.y, 1280 - panel.height - 0.5f) << w->getName();
    });
}

// The dialogs scale a touched widget back to a fixed rest scale (0.75 for the revive's video
// button, 1 for the others); a widget laid out at another scale would jump after its first touch.
// The HUD's slots and the tutorial's skip picture go back to the scale they were laid out at.
TEST_F(LayoutFilesTest, TouchedWidgetsRestAtTheScaleTheirDialogsRestoreThem) {
    for (const Lookup& row : lookups()) {
        if (!row.touch || row.file == kGame || row.file == kGuide || row.kind == "Slider")
            continue;
        SCOPED_TRACE(row.file + ": " + row.name);
        Widget* root = GUIReader::getInstance()->widgetFromJsonFile(row.file);
        ASSERT_NE(root, nullptr);
        Widget* widget = root->findWidgetByName(row.name);
        ASSERT_NE(widget, nullptr);
        float rest = row.file == kRevive && row.name == "btn_free" ? 0.75f : 1.0f;
        EXPECT_FLOAT_EQ(widget->getScaleX(), rest);
        EXPECT_FLOAT_EQ(widget->getScaleY(), rest);
    }
}
