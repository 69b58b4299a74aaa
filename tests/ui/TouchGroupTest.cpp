/*
 * Sends made-up touches through the touch dispatcher to dialogs loaded from dialog.json and checks
 * which widget hears them, in which order and with what effect. Listeners write what they hear
 * into the shared journal, which a test compares as a whole, so an extra or missing event fails it
 * as surely as a wrong one. Touches that no widget claims reach a delegate registered below the
 * dialogs, whose count shows them. SetUp must have run before a dialog is added, since it writes
 * the pictures and starts the scene.
 */
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/input/TouchDelegate.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchGroup.h"

using namespace engine;

namespace {

// Gives the second half of a journal entry, so the words must match the expected strings in the
// tests. A value outside the four cases comes out as "?" and shows up in a failed comparison.
const char* eventName(TouchEventType type) {
    switch (type) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Cancelled:
            return "cancelled";
    }
    return "?";
}

// Claims every touch, like the game scene's layer under the HUD.
struct Underneath : TouchDelegate {
    // Counts touch-downs only: a whole tap adds one, however it ends.
    int touches = 0;
    bool onTouchBegan(Touch*, Event*) override {
        ++touches;
        return true;
    }
};

}  // namespace

class TouchGroupTest : public UiTest {
protected:
    void SetUp() override {
        // The base comes first because it creates the folder that the pictures are written into.
        UiTest::SetUp();
        writeWidgetPictures();
        scene = runScene();
        // Priority 0 is also addDialog's default. The dialogs still get touches first because they
        // register later, and among equals the newer one is asked first.
        touches()->addTargetedDelegate(&underneath, 0, true);
    }

    void TearDown() override {
        // The dispatcher was given a plain pointer to a member of this fixture, so it is withdrawn
        // while both still exist.
        touches()->removeDelegate(&underneath);
        UiTest::TearDown();
    }

    // Loads the same layout each time, so two dialogs lie exactly on top of each other and their
    // widgets share names. The scene holds the group; after a removeFromParent the returned
    // pointer is not to be used again.
    TouchGroup* addDialog(int priority = 0) {
        TouchGroup* group = TouchGroup::create();
        group->setTouchPriority(priority);
        group->addWidget(GUIReader::getInstance()->widgetFromJsonFile("dialog.json"));
        scene->addChild(group);
        return group;
    }

    // Entries read "name:event", for example "btn_ok:began". The name alone does not tell two
    // dialogs apart, so a test with two of them needs a listener of its own for one.
    void record(Widget* widget) {
        widget->addTouchEventListener([this](Widget* sender, TouchEventType type) {
            journal.push_back(sender->getName() + ":" + eventName(type));
        });
    }

    // btn_ok's centre in world space: the panel at (100, 300) plus the button at (260, 100).
    const Vec2 okCentre{360, 400};
    Scene* scene = nullptr;
    Underneath underneath;
    std::vector<std::string> journal;
};

TEST_F(TouchGroupTest, AButtonShowsItsPressedPictureWhileTheFingerIsOnItAndEndsOnlyInside) {
    TouchGroup* group = addDialog();
    auto* ok = dynamic_cast<Button*>(group->getWidgetByName("btn_ok"));
    ASSERT_NE(ok, nullptr);
    record(ok);

    // The first finger makes four entries: began, two moves and ended. The move that leaves the
    // button is reported to it as well, since the button keeps the touch it claimed.
    touches()->touchBegan(0, okCentre);
    EXPECT_EQ(ok->getLook(), Button::Look::Pressed);
    touches()->touchMoved(0, okCentre + Vec2(80, 0));  // off the button
    EXPECT_EQ(ok->getLook(), Button::Look::Normal);
    touches()->touchMoved(0, okCentre + Vec2(10, 5));  // back on it
    EXPECT_EQ(ok->getLook(), Button::Look::Pressed);
    touches()->touchEnded(0, okCentre + Vec2(10, 5));
    EXPECT_EQ(ok->getLook(), Button::Look::Normal);

    // Two ways to the same result: a finger lifted 200 above the button and a touch cancelled by
    // the dispatcher both give "cancelled", never "ended". Neither has a move, so each adds just
    // two entries.
    touches()->touchBegan(1, okCentre);
    touches()->touchEnded(1, okCentre + Vec2(0, 200));  // lifted outside
    touches()->touchBegan(2, okCentre);
    touches()->touchCancelled(2, okCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"btn_ok:began", "btn_ok:moved", "btn_ok:moved",
                                                 "btn_ok:ended", "btn_ok:began", "btn_ok:cancelled",
                                                 "btn_ok:began", "btn_ok:cancelled"}));
    EXPECT_EQ(underneath.touches, 0);  // the dialog's full-screen root swallows the rest too
}

TEST_F(TouchGroupTest, TouchesGoToTheTopMostTouchableWidgetOnly) {
    TouchGroup* group = addDialog();
    // The panel, the disabled button and the hidden one are recorded although no case expects
    // them: if one of them heard a touch, its entry would break the comparison.
    for (const char* name : {"dialog_root", "panel", "btn_ok", "btn_off", "btn_hidden"})
        record(group->getWidgetByName(name));
    struct Case {
        Vec2 at;
        const char* expected;  // the widget that hears the touch
    };
    const Case cases[] = {
        {okCentre, "btn_ok"},
        {Vec2(360, 550), "dialog_root"},  // the disabled button: it hears nothing, what lies under it does
        {Vec2(150, 320), "dialog_root"},  // the panel takes no touches; btn_hidden is in a hidden panel
        {Vec2(10, 10), "dialog_root"},
    };
    for (const Case& c : cases) {
        // Without this the entries of the case before would still be in the journal.
        journal.clear();
        touches()->tap(0, c.at);
        EXPECT_EQ(journal, (std::vector<std::string>{std::string(c.expected) + ":began",
                                                     std::string(c.expected) + ":ended"}))
            << c.at.x << "," << c.at.y;
    }

    // Without the modal root, touches that hit no widget go on to the handlers below.
    group->getWidgetByName("dialog_root")->setTouchEnabled(false);
    // The count of 1 also proves that none of the taps in the loop above got past the dialog.
    touches()->tap(0, Vec2(10, 10));
    EXPECT_EQ(underneath.touches, 1);
    // With the root already off, turning off the button leaves nothing touchable at this point, so
    // the tap falls through and the count goes from 1 to 2.
    group->getWidgetByName("btn_ok")->setTouchEnabled(false);
    touches()->tap(0, okCentre);
    EXPECT_EQ(underneath.touches, 2);
    // A hidden group (a dialog hiding itself) takes nothing at all.
    group->getWidgetByName("dialog_root")->setTouchEnabled(true);
    // The root is touchable again by now, so only the hidden group can explain why the tap reaches
    // the delegate.
    group->setVisible(false);
    touches()->tap(0, okCentre);
    EXPECT_EQ(underneath.touches, 3);
}

TEST_F(TouchGroupTest, ALowerPriorityGroupIsAskedFirstAndANewerOneOfEqualPriorityToo) {
    // The HUD is added first and the dialog second, both over the same area. The dialog wins the
    // first tap by its lower number, -1280 against 0.
    TouchGroup* hud = addDialog(0);
    TouchGroup* dialog = addDialog(-1280);
    record(hud->getWidgetByName("btn_ok"));
    // Both buttons are called btn_ok, so this one writes "dialog:" in place of its name.
    dialog->getWidgetByName("btn_ok")->addTouchEventListener([this](Widget*, TouchEventType type) {
        journal.push_back(std::string("dialog:") + eventName(type));
    });
    touches()->tap(0, okCentre);
    dialog->setTouchPriority(0);  // now equal, and still the newer registration
    touches()->tap(1, okCentre);
    // With the dialog hidden the same point belongs to the HUD, whose button makes its first and
    // only two entries.
    dialog->setVisible(false);
    touches()->tap(2, okCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"dialog:began", "dialog:ended", "dialog:began",
                                                 "dialog:ended", "btn_ok:began", "btn_ok:ended"}));
}

TEST_F(TouchGroupTest, AListenerMayRemoveTheWholeDialog) {
    TouchGroup* group = addDialog();
    // The group is removed from inside a callback of its own button, so the dispatch has to
    // survive losing the widget it is calling.
    group->getWidgetByName("btn_ok")->addTouchEventListener([group](Widget*, TouchEventType type) {
        if (type == TouchEventType::Ended)
            group->removeFromParent();
    });
    touches()->tap(0, okCentre);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Lets one frame run with the first dialog gone before the next is built.
    step(1);
    TouchGroup* second = addDialog();
    // The harder case: the widget leaves on Began, while its touch is still open and an end is yet
    // to come.
    second->getWidgetByName("dialog_root")
        ->addTouchEventListener([second, this](Widget*, TouchEventType type) {
            journal.push_back(eventName(type));
            if (type == TouchEventType::Began)
                second->removeFromParent();
        });
    touches()->touchBegan(1, Vec2(5, 5));  // removed on touch-down: the end must reach nobody
    touches()->touchEnded(1, Vec2(5, 5));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(journal, (std::vector<std::string>{"began"}));
}

TEST_F(TouchGroupTest, ACheckBoxTogglesOnAReleaseInsideAndReportsAfterTheTouchEvent) {
    TouchGroup* group = addDialog();
    auto* box = dynamic_cast<CheckBox*>(group->getWidgetByName("CheckBox_sound"));
    ASSERT_NE(box, nullptr);
    record(box);
    // The sign is the state read back from the box, the word is the event type. "unselected-" and
    // "selected+" agree, which shows that the state has changed before the listener is called.
    box->addEventListenerCheckBox([this](CheckBox* sender, CheckBoxEventType type) {
        journal.push_back(std::string(type == CheckBoxEventType::Selected ? "selected" : "unselected") +
                          (sender->getSelectedState() ? "+" : "-"));
    });
    const Vec2 centre(200, 700);
    // The box starts out selected, so the first tap unselects it and the third touch selects it
    // again.
    touches()->tap(0, centre);
    touches()->touchBegan(1, centre);
    touches()->touchEnded(1, centre + Vec2(100, 0));  // lifted outside: no toggle
    touches()->tap(2, centre);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"CheckBox_sound:began", "CheckBox_sound:ended", "unselected-",
                                        "CheckBox_sound:began", "CheckBox_sound:cancelled",
                                        "CheckBox_sound:began", "CheckBox_sound:ended", "selected+"}));
    // Setting the state from code stays silent: the journal keeps the 3 + 2 + 3 = 8 entries the
    // touches made.
    box->setSelectedState(false);  // no event
    EXPECT_EQ(journal.size(), 8u);
}

TEST_F(TouchGroupTest, ASliderReportsWhileDraggedAndTheGameMaySnapIt) {
    TouchGroup* group = addDialog();
    auto* slider = dynamic_cast<Slider*>(group->getWidgetByName("Slider_music"));
    ASSERT_NE(slider, nullptr);
    // The bar is 200 wide, centred at (360, 800): x 260 is 0 %, x 460 is 100 %.
    std::vector<int> seen;
    bool musicOn = true;
    int switches = 0;
    // The pause dialog's switch: snap to 8 or 90, and flip the switch when it changes side.
    slider->addEventListenerSlider([&](Slider* sender, SliderEventType) {
        int p = sender->getPercent();
        seen.push_back(p);
        sender->setPercent(p <= 50 ? 8 : 90);
        if ((p > 50) != musicOn) {
            musicOn = p > 50;
            ++switches;
        }
    });
    // Traced: x 440 is (440 - 260) / 200 = 90 %, which stays 90. x 360 is 50 %, snapped to 8,
    // first switch. x 362 is 51 %, snapped to 90, second switch. x 100 is held at 0 %, snapped to
    // 8, third switch. Each report comes from the finger's place, not from the snapped value
    // before it, and lifting the finger adds none.
    touches()->touchBegan(0, Vec2(440, 800));
    touches()->touchMoved(0, Vec2(360, 800));
    touches()->touchMoved(0, Vec2(362, 900));  // off the bar: still dragging
    touches()->touchMoved(0, Vec2(100, 800));  // past the left end
    touches()->touchEnded(0, Vec2(100, 800));
    EXPECT_EQ(seen, (std::vector<int>{90, 50, 51, 0}));
    EXPECT_EQ(slider->getPercent(), 8);
    EXPECT_FALSE(musicOn);
    EXPECT_EQ(switches, 3);
    // Asks for the percent at a point without moving the slider, here the right end of the bar.
    EXPECT_EQ(slider->percentAt(Vec2(460, 800)), 100);
}

TEST_F(TouchGroupTest, WidgetsDrawThroughOrdinaryNodes) {
    NullRenderer renderer;
    director()->setRenderer(&renderer);
    TouchGroup* group = addDialog();
    // Runs one frame and returns the number of draw calls made in it.
    auto draws = [&] {
        step(1);
        return renderer.drawCalls();
    };
    // The baseline is measured, not written down, so the first checks hold whatever number of
    // pictures the layout has.
    unsigned all = draws();
    // Pressing swaps the button's picture for another: as many draws as before.
    touches()->touchBegan(0, okCentre);
    EXPECT_EQ(draws(), all);
    touches()->touchEnded(0, okCentre);
    group->getWidgetByName("btn_ok")->setVisible(false);
    // A button is a single draw, so hiding it takes away exactly one.
    EXPECT_EQ(draws(), all - 1);
    // Hiding the panel hides the widgets inside it as well.
    group->getWidgetByName("panel")->setVisible(false);
    EXPECT_EQ(draws(), 1u);  // only the root's background colour is left
    group->getWidgetByName("dialog_root")->setOpacity(0);
    EXPECT_EQ(draws(), 0u);
    // The renderer is a local of this test, so the director has to let go of it before it goes out
    // of scope.
    director()->setRenderer(nullptr);
}
