/*
 * Builds widget trees from JSON layouts and checks the widgets, their properties and the log lines
 * that faulty input leaves. Most tests load a file by name through the shared reader, some after
 * writing it themselves; then they look widgets up by name or tag. The reader keeps parsed files,
 * so a rewritten file has an effect only after a purge. Log lines pile up during a test, so loops
 * over cases clear them before each load to count the lines of that load alone.
 */
#include <functional>
#include <string>

#include "UiTest.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchGroup.h"

using namespace engine;

class GUIReaderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A button can take its size from its picture, so the pictures are written before any
        // layout is loaded.
        writeWidgetPictures();
    }

    Widget* load(const std::string& file) { return GUIReader::getInstance()->widgetFromJsonFile(file); }
};

TEST_F(GUIReaderTest, BuildsEveryWidgetKindWithItsProperties) {
    Widget* root = load("dialog.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));
    EXPECT_TRUE(root->isTouchEnabled());

    // The cast checks which class was built for the layout's type: a wrong class gives null, and
    // the ASSERT ends the test before the pointer is used.
    auto* panel = dynamic_cast<Panel*>(root->findWidgetByName("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getPosition(), Vec2(100, 300));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));  // panels default to bottom-left
    EXPECT_FALSE(panel->isBackGroundColorEnabled());
    auto* rootPanel = dynamic_cast<Panel*>(root);
    ASSERT_NE(rootPanel, nullptr);
    EXPECT_TRUE(rootPanel->isBackGroundColorEnabled());
    EXPECT_EQ(rootPanel->getBackGroundColorOpacity(), 120);

    auto* ok = dynamic_cast<Button*>(root->findWidgetByName("btn_ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTag(), 20001);
    EXPECT_EQ(ok->getContentSize(), Size(100, 50));  // from its picture
    EXPECT_EQ(ok->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_FALSE(root->findWidgetByName("btn_off")->isEnabled());

    auto* box = dynamic_cast<CheckBox*>(root->findWidgetByName("CheckBox_sound"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getSelectedState());
    auto* slider = dynamic_cast<Slider*>(root->findWidgetByName("Slider_music"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 90);
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    auto* bar = dynamic_cast<LoadingBar*>(root->findWidgetByName("main_progress_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 33);
    auto* score = dynamic_cast<AtlasLabel*>(root->findWidgetByName("AtlasLabel_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getStringValue(), "120");
    EXPECT_EQ(score->getContentSize(), Size(30, 20));
    auto* title = dynamic_cast<Label*>(root->findWidgetByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getStringValue(), "Paused");
    EXPECT_EQ(title->getFontSize(), 24);
    EXPECT_EQ(title->getColor(), Color3B(255, 153, 18));

    auto* icon = dynamic_cast<ImageView*>(root->findWidgetByName("icon"));
    ASSERT_NE(icon, nullptr);
    // The content size stays 30 x 30 although the icon is scaled by 2 and 0.5: scaling does not
    // enter into it.
    EXPECT_EQ(icon->getContentSize(), Size(30, 30));
    EXPECT_EQ(icon->getScaleX(), 2);
    EXPECT_EQ(icon->getScaleY(), 0.5f);
    EXPECT_EQ(icon->getOpacity(), 128);
    EXPECT_FALSE(root->findWidgetByName("hidden_panel")->isVisible());
    EXPECT_NE(root->findWidgetByName("btn_hidden"), nullptr);  // found inside a hidden panel
    EXPECT_EQ(root->findWidgetByName("nothing"), nullptr);
    EXPECT_EQ(root->findWidgetByTag(20001), ok);
}

TEST_F(GUIReaderTest, WidgetPositionsConvertToWorldSpace) {
    Scene* scene = runScene();
    TouchGroup* group = TouchGroup::create();
    group->setPosition(0, -40);  // a dialog moved down, as screens do for their panels
    group->addWidget(load("dialog.json"));
    scene->addChild(group);
    Widget* ok = group->getWidgetByName("btn_ok");
    ASSERT_NE(ok, nullptr);
    // Offsets add up along the tree: the panel's (100, 300), the button's own (260, 100) and the
    // group's (0, -40) give (360, 360).
    EXPECT_EQ(ok->getWorldPosition(), Vec2(100 + 260, 300 + 100 - 40));
    Widget* icon = group->getWidgetByName("icon");
    // The icon sits at (50, 50) in the panel, which gives (50 + 100, 50 + 300 - 40). The
    // conversion after it takes the same (50, 50) as a point of the root, so the panel's offset
    // drops out and the result is (50, 10).
    EXPECT_EQ(icon->getWorldPosition(), Vec2(150, 310));
    // Through the grandparent (the dialog's root), as the HUD computes its goal icon target.
    EXPECT_EQ(icon->getParent()->getParent()->convertToWorldSpace(icon->getPosition()), Vec2(50, 10));
}

TEST_F(GUIReaderTest, FilesThatCannotBeReadYieldNoWidgetAndALogLine) {
    struct Case {
        const char* name;
        const char* text;  // null: no such file
        const char* logged;
    };
    // The cases fail at three stages: the file is absent, its text does not parse, or it parses
    // but has no object under "root". An array as the whole document and a "root" that is a string
    // get the same message as a missing "root".
    const Case cases[] = {
        {"missing.json", nullptr, "file not found"},
        {"empty.json", "", "not valid JSON"},
        {"truncated.json", "{\"root\": {\"type\": \"Panel\", \"children\": [", "not valid JSON"},
        {"array.json", "[1, 2]", "no \"root\""},
        {"noroot.json", "{\"widgets\": {}}", "no \"root\""},
        {"rootstring.json", "{\"root\": \"Panel\"}", "no \"root\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text)
            writeText(c.name, c.text);
        logLines.clear();
        EXPECT_EQ(load(c.name), nullptr);
        EXPECT_EQ(logCount(c.logged), 1);
    }
    EXPECT_EQ(GUIReader::getInstance()->cachedFileCount(), 0u);  // failures are not cached
}

TEST_F(GUIReaderTest, FaultyFieldsAreLoggedAndKeepTheirDefaults) {
    writeText("faulty.json", R"({"root": {"type": "Panel", "name": "root", "children": [
        {"type": "Knob", "name": "knob", "position": [10, 20]},
        {"type": "Button", "name": "b", "position": "middle", "tag": 1.5, "visible": 0, "scale": [1],
         "color": [1, 2]},
        {"type": "Image", "name": "deep", "children": 3},
        7
      ]},
      "actions": [{"timelines": []}, {"name": "A", "timelines": [{"frames": []},
                  {"widget": "knob", "frames": [{"scale": 2}, {"time": 1, "easing": "bouncy"}]}]}]})");
    // Loading also checks the "actions" block: the action without a name, the timeline without a
    // widget, the frame without a time and the unknown easing are all logged here, although no
    // action is played.
    Widget* root = load("faulty.json");
    ASSERT_NE(root, nullptr);
    Widget* knob = root->findWidgetByName("knob");
    ASSERT_NE(knob, nullptr);
    // An unknown type still yields a plain Widget, so its name and position apply and it can be
    // found in the tree.
    EXPECT_STREQ(knob->getDescription(), "Widget");
    EXPECT_EQ(knob->getPosition(), Vec2(10, 20));
    Widget* b = root->findWidgetByName("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPosition(), Vec2());
    EXPECT_EQ(b->getTag(), Node::kInvalidTag);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->getScaleX(), 1);
    EXPECT_EQ(b->getColor(), Color3B::white());
    // The three are knob, b and deep: a faulty "children" field costs a widget its children, not
    // its own place in the tree.
    EXPECT_EQ(root->getChildrenCount(), 3u);  // the entry 7 is skipped
    for (const char* fragment :
         {"unknown type \"Knob\"", "\"position\" should be", "\"tag\" should be", "\"visible\" should be",
          "\"scale\" should be", "\"color\" should be", "\"children\" should be", "is not an object",
          "has no name", "names no widget", "has no \"time\"", "\"easing\" should be"}) {
        // The count must be exactly one, so a fault that goes unreported fails here and so does
        // one that is reported twice.
        EXPECT_EQ(logCount(fragment), 1) << fragment;
    }
}

TEST_F(GUIReaderTest, AMissingPictureShowsNothingAndIsLoggedOnce) {
    writeText("lost.json", R"({"root": {"type": "Panel", "children": [
        {"type": "Image", "name": "a", "size": [64, 32], "image": "pics/lost.png"},
        {"type": "Button", "name": "b", "normal": "pics/lost.png"}]}})");
    Widget* first = load("lost.json");
    Widget* second = load("lost.json");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two loads with two widgets each refer to the picture four times, yet a single line is
    // logged.
    EXPECT_EQ(logCount("pics/lost.png"), 1);
    Widget* image = second->findWidgetByName("a");
    EXPECT_EQ(image->getContentSize(), Size(64, 32));  // the layout's size still covers touches
    // The image may hold an empty sprite or none; a sprite that is there must have no texture.
    for (Node* child : image->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            EXPECT_EQ(sprite->getTexture(), nullptr);
        }
    }
}

TEST_F(GUIReaderTest, ParsedFilesAreCachedUntilPurged) {
    writeText("tiny.json", R"({"root": {"type": "Panel", "name": "one"}})");
    ASSERT_NE(load("tiny.json"), nullptr);
    writeText("tiny.json", R"({"root": {"type": "Panel", "name": "two"}})");
    // The file on disk already says "two", but the reader answers from its parsed copy. After the
    // purge the next load reads the disk again.
    EXPECT_EQ(load("tiny.json")->getName(), "one");
    GUIReader::getInstance()->purge();
    EXPECT_EQ(load("tiny.json")->getName(), "two");
}

TEST_F(GUIReaderTest, TheFormatDocumentsExampleLoadsAndPlays) {
    Scene* scene = runScene();
    std::string doc = testsupport::readFile(std::string(BUBBLE_SOURCE_DIR) + "/Resources/LAYOUT_FORMAT.md");
    size_t start = doc.find("```json\n");
    // A document that cannot be read comes back as an empty string, so that case stops here too.
    ASSERT_NE(start, std::string::npos);
    // 8 is the length of the opening fence including its newline, so the copied text starts at the
    // first character of the example. It ends before the newline in front of the closing fence.
    start += 8;
    writeText("example.json", doc.substr(start, doc.find("\n```", start) - start));
    Widget* root = load("example.json");
    ASSERT_NE(root, nullptr);
    for (const char* name :
         {"paused_panel", "paused_title", "btn_resume", "Slider_music", "AtlasLabel_score"})
        EXPECT_NE(root->findWidgetByName(name), nullptr) << name;
    EXPECT_EQ(root->findWidgetByName("btn_resume")->getTag(), 2023);
    // The root goes straight into the scene, without a touch group; its actions are found by file
    // name all the same.
    scene->addChild(root);
    int done = 0;
    EXPECT_TRUE(
        ActionManagerEx::getInstance()->playActionByName("UI/example.json", "Add", [&done] { ++done; }));
    // 15 frames are a quarter of a second, which must be enough for the example's action to
    // finish.
    step(15, 1.0f / 60);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(root->findWidgetByName("paused_panel")->getScaleX(), 1);
    // No field of the documented example may be rejected by the reader.
    EXPECT_EQ(logCount("should be"), 0);
}

TEST_F(GUIReaderTest, ABadFieldIsLoggedOnceAndTheRestOfTheWidgetStillReads) {
    struct Case {
        const char* field;
        // Returns true when the widget looks as if the faulty field had not been given.
        std::function<bool(Widget*)> keptDefault;
        const char* logged;
    };
    // 1e300 is valid JSON but too large for a float, so it is refused like a value of the wrong
    // type. In a position one bad number drops the whole pair: the valid 5 is not kept either.
    const Case cases[] = {
        {R"("tag": "3")", [](Widget* w) { return w->getTag() == Node::kInvalidTag; },
         "\"tag\" should be a whole number; ignored"},
        {R"("tag": 2.5)", [](Widget* w) { return w->getTag() == Node::kInvalidTag; },
         "\"tag\" should be a whole number; ignored"},
        {R"("rotation": 1e300)", [](Widget* w) { return w->getRotation() == 0; },
         "\"rotation\" should be a number; ignored"},
        {R"("position": [1e300, 5])", [](Widget* w) { return w->getPosition() == Vec2(); },
         "\"position\" should be [x, y]; ignored"},
        {R"("visible": 1)", [](Widget* w) { return w->isVisible(); },
         "\"visible\" should be true or false; ignored"},
        {R"("name": 7)", [](Widget* w) { return w->getName().empty(); },
         "\"name\" should be a string; ignored"},
        {R"("children": {"name": "c"})", [](Widget* w) { return w->findWidgetByName("c") == nullptr; },
         "\"children\" should be an array; ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        logLines.clear();
        // The faulty field follows a good "opacity" in a child panel, so each case differs in one
        // field only.
        std::string json =
            std::string(R"({"root": {"type": "Panel", "children": [{"type": "Panel", "opacity": 100, )") +
            c.field + "}]}}";
        Widget* root = GUIReader::getInstance()->widgetFromJsonString(json, "UI/bad.json");
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->getChildren().size(), 1u);
        // The child is fetched by its place because no case gives it a valid name.
        auto* widget = dynamic_cast<Widget*>(root->getChildren().front());
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(c.keptDefault(widget));
        EXPECT_EQ(widget->getOpacity(), 100);  // the fields around it still read
        ASSERT_EQ(logLines.size(), 1u);
        // rfind with start position 0 can match only at the beginning, so this checks that the
        // line opens with the layout's name.
        EXPECT_EQ(logLines[0].rfind("layout \"UI/bad.json\": ", 0), 0u) << logLines[0];
        EXPECT_NE(logLines[0].find(c.logged), std::string::npos) << logLines[0];
    }
    // Nesting too deep for a recursive parser: no widget and a line, not a crash.
    logLines.clear();
    std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    EXPECT_EQ(GUIReader::getInstance()->widgetFromJsonString(deep, "UI/deep.json"), nullptr);
    // The message is the one for a document without "root", as for array.json above, and not the
    // one for text that does not parse.
    EXPECT_EQ(logCount("no \"root\""), 1);
}
