#include "engine/ui/TouchTargets.h"

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

const Rect kScreen(0, 0, 720, 1280);

class TouchTargetsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        writeWidgetPictures();
        writePicture("pics/item.png", 100, 60);
        scene = runScene();
    }

    // The dialog fixture (a full-screen root that takes touches, btn_ok at (360, 400) listened to).
    TouchGroup* addDialog(int priority = 0) {
        TouchGroup* group = TouchGroup::create();
        group->setTouchPriority(priority);
        group->addWidget(GUIReader::getInstance()->widgetFromJsonFile("dialog.json"));
        for (const char* name : {"btn_ok", "btn_off", "btn_hidden"})
            group->getWidgetByName(name)->addTouchEventListener([](Widget*, TouchEventType) {});
        scene->addChild(group);
        return group;
    }

    // A menu of one 100 x 60 item centred at `at`.
    MenuItem* addMenuItem(const Vec2& at, int priority = Menu::kDefaultTouchPriority) {
        Menu* menu = Menu::create();
        menu->setTouchPriority(priority);
        MenuItemImage* item = MenuItemImage::create("pics/item.png", "pics/item.png", [](Node*) {});
        item->setPosition(at);
        menu->addChild(item);
        scene->addChild(menu);
        return item;
    }

    std::vector<Node*> reachable() {
        std::vector<Node*> nodes;
        for (const TouchTargets::Target& target : TouchTargets::reachable(*touches(), kScreen))
            nodes.push_back(target.node);
        return nodes;
    }

    Scene* scene = nullptr;
};

// Only what the game listens to and a finger could press: a disabled or hidden button, the
// backdrop and anything off the screen are not offered.
TEST_F(TouchTargetsTest, OffersTheListenedToButtonsAndMenuItemsAFingerCouldPress) {
    TouchGroup* dialog = addDialog();
    MenuItem* item = addMenuItem(Vec2(200, 1200), 10);
    addMenuItem(Vec2(200, 1400));  // above the top of the screen
    MenuItem* disabled = addMenuItem(Vec2(600, 1200), 10);
    disabled->setEnabled(false);
    director()->mainLoop(0);

    const std::vector<TouchTargets::Target> targets = TouchTargets::reachable(*touches(), kScreen);
    ASSERT_EQ(targets.size(), 1u) << "the dialog's root covers the items under it";
    EXPECT_EQ(targets[0].node, dialog->getWidgetByName("btn_ok"));
    EXPECT_EQ(targets[0].centre, Vec2(360, 400));
    EXPECT_EQ(targets[0].clip, nullptr);

    // Without the backdrop taking touches, the items beside the dialog's panel are offered too.
    dialog->getWidgetByName("dialog_root")->setTouchEnabled(false);
    EXPECT_EQ(reachable(), (std::vector<Node*>{dialog->getWidgetByName("btn_ok"), item}));

    // A slider listened to is pressed at the end of its bar away from the ball.
    auto* slider = dynamic_cast<Slider*>(dialog->getWidgetByName("Slider_music"));
    ASSERT_NE(slider, nullptr);
    slider->addEventListenerSlider([](Slider*, SliderEventType) {});
    for (const int percent : {90, 10}) {
        slider->setPercent(percent);
        const std::vector<TouchTargets::Target> now = TouchTargets::reachable(*touches(), kScreen);
        ASSERT_EQ(now.size(), 3u);
        EXPECT_EQ(now[1].node, slider);
        EXPECT_EQ(slider->percentAt(now[1].press), percent > 50 ? 1 : 99) << percent;
    }
}

// A dialog put over another covers it whole; a menu asked before the dialog stays on top; a row
// clipped out of its list is not offered.
TEST_F(TouchTargetsTest, WhatCoversAButtonHidesItAsItWouldTakeTheFinger) {
    addDialog();
    TouchGroup* above = addDialog();
    EXPECT_EQ(reachable(), (std::vector<Node*>{above->getWidgetByName("btn_ok")}));

    MenuItem* first = addMenuItem(Vec2(200, 1200), -200);  // asked before the dialogs
    EXPECT_EQ(reachable(), (std::vector<Node*>{first, above->getWidgetByName("btn_ok")}));

    first->getParent()->setClipRect(Rect(0, 0, 720, 1100));  // the item's centre is clipped away
    EXPECT_EQ(reachable(), (std::vector<Node*>{above->getWidgetByName("btn_ok")}));
}

}  // namespace
