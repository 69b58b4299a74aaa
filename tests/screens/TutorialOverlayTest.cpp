// The tutorial overlay: paging, the pointing-hand page that lets touches through, the first shot
// that closes it, and no page past the last nor a second finish.
#include <functional>

#include "DialogsTestSupport.h"
#include "data/UiConfigRead.h"
#include "data/UserData.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "screens/BumperQiuGuidence.h"
#include "screens/InLevelDialogs.h"

namespace {

using dialogstest::DialogsTest;

// Replaces the current level's tutorial with made-up pages, opens the overlay on the HUD and moves
// it on by taps on the skip picture or by the first-shot notification. The usual order is
// startLevel(), usePages(), then openTutorial(), since the pages are filed under the current level
// and must be there when the overlay is built. Progress is read from the page index, and the end
// from the IsYingdaoEnd flag in UserData and the overlay's absence from the HUD.
class TutorialOverlayTest : public DialogsTest {
protected:
    // The tutorial of the current level becomes these pages; the shipped tutorials stay behind it.
    void usePages(std::vector<GUIDITEM> pages) {
        GUIDPARAM guid;
        guid.level = UserData::sharedUserData()->currentLevel;
        guid.picarray = std::move(pages);
        std::vector<GUIDPARAM>& tutorials = UiConfigRead::getInstance()->guid_param;
        // Put in front so that a search from the start meets these pages before a shipped tutorial
        // for the same level.
        tutorials.insert(tutorials.begin(), guid);
    }
    BumperQiuGuidence* openTutorial() {
        auto* overlay = dynamic_cast<BumperQiuGuidence*>(InLevelDialogs::shared()->createTutorialOverlay());
        return open(overlay, BumperQiuGuidence::kZOrder, BumperQiuGuidence::kTag);
    }
    engine::Widget* widget(BumperQiuGuidence* overlay, const char* name) {
        return overlay->getWidgetGroup()->getWidgetByName(name);
    }
    // Taps the place where the skip picture lies, whether or not it answers yet. The default wait
    // of 3 frames is enough to turn a page; a tap that closes the overlay needs kActionTime to see
    // it gone.
    void tapSkip(BumperQiuGuidence* overlay, float settle = 0.05f) {
        touches()->tap(nextTouch_++, centreOf(widget(overlay, "guid_skip_pic")));
        stepSeconds(settle);
    }
    // Posts what the overlay listens for, so a test needs no real bubble shot.
    void shoot() {
        engine::NotificationCenter::getInstance()->postNotification(BumperQiuGuidence::kFirstShot);
    }
    static GUIDITEM page(const char* name, const char* notice = "notice") {
        GUIDITEM item;
        item.picname = name;
        item.noticestr = notice;
        item.fontsize = 30;
        return item;
    }
};

// A page's picture draws no control that is not one: no button picture (a green "go on" button
// in a picture looks like the real one beside it and does nothing).
TEST_F(TutorialOverlayTest, PagePicturesHoldNoButtonPictures) {
    startLevel();
    BumperQiuGuidence* overlay = openTutorial();
    ASSERT_NE(overlay, nullptr);
    std::function<void(engine::Node*)> checkPicture = [&](engine::Node* node) {
        if (auto* image = dynamic_cast<engine::ImageView*>(node))
            EXPECT_EQ(image->getTextureFile().find("/btn_"), std::string::npos) << image->getTextureFile();
        for (engine::Node* child : node->getChildren())
            checkPicture(child);
    };
    int pages = 0;
    for (const GUIDPARAM& tutorial : UiConfigRead::getInstance()->guid_param) {
        for (const GUIDITEM& item : tutorial.picarray) {
            if (engine::Widget* picture = widget(overlay, item.picname.c_str())) {
                SCOPED_TRACE(item.picname);
                checkPicture(picture);
                ++pages;
            }
        }
    }
    EXPECT_GT(pages, 0);
}

TEST_F(TutorialOverlayTest, OneOrdinaryPageShowsAndOneTapCloses) {
    startLevel();
    usePages({page("guid_pic_2", "Pop three")});
    // Set to true beforehand so that the next check proves opening the tutorial clears it.
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    BumperQiuGuidence* overlay = openTutorial();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd());
    EXPECT_TRUE(widget(overlay, "guid_pic_2")->isVisible());
    EXPECT_FALSE(widget(overlay, "guid_pic_1")->isVisible());
    auto* notice = dynamic_cast<engine::Label*>(widget(overlay, "guid_notice"));
    EXPECT_EQ(notice->getStringValue(), "Pop three");
    EXPECT_FLOAT_EQ(notice->getFontSize(), 30);
    EXPECT_EQ(notice->getColor().g, 153);
    tapSkip(overlay, kActionTime);
    EXPECT_EQ(hud_->getChildByTag(BumperQiuGuidence::kTag), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
}

TEST_F(TutorialOverlayTest, TheHandPageLetsTouchesThroughAndTheFirstShotCloses) {
    startLevel();
    // The picture name guid_finger is what makes the second page the pointing-hand page.
    usePages({page("guid_pic_1"), page("guid_finger")});
    BumperQiuGuidence* overlay = openTutorial();
    ASSERT_NE(overlay, nullptr);
    tapSkip(overlay);
    EXPECT_EQ(overlay->getPageIndex(), 1);
    ASSERT_NE(overlay->getHand(), nullptr);
    // With the skip picture hidden too, this page cannot be tapped away; the shot has to end it.
    for (const char* name : {"guid_main_pannel_pic", "guid_skip_pic", "guid_finger_flag"})
        EXPECT_FALSE(widget(overlay, name)->isVisible()) << name;
    // A touch in the middle of the screen finds no widget of the overlay: it reaches the board.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(overlay->getWidgetGroup()->widgetAt(engine::Vec2(visible.width / 2, visible.height / 2)),
              nullptr);
    // The shot removes the overlay from the HUD, and getHand() is still called on it afterwards.
    engine::RefPtr<BumperQiuGuidence> keep(overlay);
    shoot();
    EXPECT_EQ(hud_->getChildByTag(BumperQiuGuidence::kTag), nullptr);
    EXPECT_EQ(overlay->getHand(), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
}

TEST_F(TutorialOverlayTest, TheFirstShotClosesAnOrdinaryPageAtOnceToo) {
    startLevel();
    usePages({page("guid_pic_1"), page("guid_pic_2")});
    BumperQiuGuidence* overlay = openTutorial();
    ASSERT_NE(overlay, nullptr);
    // No frame runs between the shot and the checks, so the overlay must go within the
    // notification itself, although a second page was still to come.
    shoot();
    EXPECT_EQ(hud_->getChildByTag(BumperQiuGuidence::kTag), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
}

TEST_F(TutorialOverlayTest, AfterTheLastPageTheClosingActionFinishesOnceWhateverFollows) {
    startLevel();
    usePages({page("guid_pic_1"), page("guid_pic_2")});
    BumperQiuGuidence* overlay = openTutorial();
    ASSERT_NE(overlay, nullptr);
    engine::RefPtr<BumperQiuGuidence> keep(overlay);
    tapSkip(overlay);
    // With two pages, this tap moves the index from 1 to 2, one past the last page. Waiting 0.02 s
    // runs a single frame, so the closing action is still playing for the checks that follow.
    tapSkip(overlay, 0.02f);
    EXPECT_TRUE(overlay->hasEnded());
    EXPECT_EQ(overlay->getPageIndex(), 2);
    // Taps and a shot while the closing action plays change nothing and read no page.
    overlay->pannelTouchEvent(widget(overlay, "guid_skip_pic"), engine::TouchEventType::Ended);
    EXPECT_EQ(overlay->getPageIndex(), 2);
    shoot();
    EXPECT_EQ(hud_->getChildByTag(BumperQiuGuidence::kTag), overlay) << "the closing action removes it";
    // Cleared while the overlay is closing, so that finding it true later shows the end of the
    // action set it.
    UserData::sharedUserData()->setIsYingdaoEnd(false);
    stepSeconds(kActionTime);
    EXPECT_EQ(hud_->getChildByTag(BumperQiuGuidence::kTag), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
    UserData::sharedUserData()->setIsYingdaoEnd(false);
    // Calls the finishing handler a second time on the removed overlay, which the reference above
    // keeps alive. The flag has to stay false.
    overlay->leadFingerCallback();
    EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd()) << "finished once";
}

TEST_F(TutorialOverlayTest, TheSkipPictureWaitsForTheAddAction) {
    startLevel();
    usePages({page("guid_pic_1"), page("guid_pic_2")});
    auto* overlay = dynamic_cast<BumperQiuGuidence*>(InLevelDialogs::shared()->createTutorialOverlay());
    ASSERT_NE(overlay, nullptr);
    // Added by hand with just one frame after it, so the tap below arrives while the add action is
    // still running.
    hud_->addChild(overlay, BumperQiuGuidence::kZOrder, BumperQiuGuidence::kTag);
    step(1);
    // A wait of 0 runs no frame, so the index is read straight after the tap.
    tapSkip(overlay, 0.0f);
    EXPECT_EQ(overlay->getPageIndex(), 0);
    stepSeconds(kActionTime);
    tapSkip(overlay);
    EXPECT_EQ(overlay->getPageIndex(), 1);
}

}  // namespace
