// The pause dialog: the switches drawn as snapping sliders, and one decision per dialog.
#include "DialogsTestSupport.h"
#include "engine/ui/Slider.h"
#include "screens/BumperQiuStopGame.h"
#include "screens/InLevelDialogs.h"

namespace {

using dialogstest::DialogsTest;
using dialogstest::NotificationLog;

// Opens the pause dialog over a HUD and checks what its sliders and buttons leave behind: the live
// switch, the saved setting, the posted message and an empty HUD. The dialog comes from the
// InLevelDialogs factory, and touches are sent as a finger would send them. A NotificationLog made
// before the tap listens for all three messages below, so comparing its whole list also proves
// that the other two were not posted.
const std::vector<std::string> kPauseMessages = {"pause_menu_msg", "pause_replay_msg", "pause_continue_msg"};

class PauseDialogTest : public DialogsTest {
protected:
    // Returns a dialog whose buttons already answer. A test that needs the entrance phase has to
    // add the dialog by hand instead.
    BumperQiuStopGame* openPause() {
        auto* pause = dynamic_cast<BumperQiuStopGame*>(InLevelDialogs::shared()->createPauseDialog(hud_));
        return open(pause, BumperQiuStopGame::kZOrder);
    }
    // Gives null when the name is unknown or belongs to another kind of widget, so callers check
    // it before dragging.
    engine::Slider* slider(BumperQiuStopGame* pause, const char* name) {
        return dynamic_cast<engine::Slider*>(pause->getWidgetGroup()->getWidgetByName(name));
    }
    // Puts a finger down on the slider's own ball (no change), drags to the percent and lifts.
    void drag(engine::Slider* slider, int percent) {
        const int id = nextTouch_++;
        touches()->touchBegan(id, sliderPoint(slider, slider->getPercent()));
        touches()->touchMoved(id, sliderPoint(slider, percent));
        touches()->touchEnded(id, sliderPoint(slider, percent));
        step(1);
    }
};

TEST_F(PauseDialogTest, SlidersStartFromTheSwitchesAndSnapToOffOrOn) {
    struct Case {
        const char* slider;
        bool onBefore;
        int dragTo;
        int restsAt;
        bool onAfter;
        int btnPlayed;  // "btn" heard: only when a switch changes, and not once the effects are off
    };
    // Both sides of the limit are covered: 50 snaps to off and rests at 8, 51 snaps to on and
    // rests at 90. Moving Slider_sound from on to 50 expects no "btn", since the effects are
    // already off by then, while the same move on Slider_music is heard once.
    const Case kCases[] = {
        {"Slider_music", true, 50, 8, false, 1},  {"Slider_music", false, 51, 90, true, 1},
        {"Slider_music", true, 70, 90, true, 0},  {"Slider_music", false, 20, 8, false, 0},
        {"Slider_sound", true, 50, 8, false, 0},  {"Slider_sound", false, 51, 90, true, 1},
        {"Slider_sound", true, 100, 90, true, 0},
    };
    startLevel();
    BGMControl* sound = BGMControl::sharedSoundControl();
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.slider) + " to " + std::to_string(c.dragTo));
        const bool music = std::string(c.slider) == "Slider_music";
        // Both switches go back on first, so no case inherits from the one before. Effects left
        // off by a Slider_sound case would silence the "btn" that a music case counts.
        sound->SetIsSoundOn(true);
        sound->SetIsMusicOn(true);
        if (music)
            sound->SetIsSoundOn(c.onBefore);
        else
            sound->SetIsMusicOn(c.onBefore);
        BumperQiuStopGame* pause = openPause();
        ASSERT_NE(pause, nullptr);
        engine::Slider* bar = slider(pause, c.slider);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getPercent(), c.onBefore ? 90 : 8);
        // The count runs on through all cases, so the difference is what belongs to this drag.
        const int btnBefore = soundCount("btn");
        drag(bar, c.dragTo);
        EXPECT_EQ(bar->getPercent(), c.restsAt);
        EXPECT_EQ(music ? sound->GetIsSoundOn() : sound->GetIsMusicOn(), c.onAfter);
        // The saved setting has to follow the live switch, otherwise the choice would be lost at
        // the next start.
        EXPECT_EQ(
            music ? UserData::sharedUserData()->GetIsSoundOn() : UserData::sharedUserData()->GetIsMusicOn(),
            c.onAfter);
        EXPECT_EQ(soundCount("btn") - btnBefore, c.btnPlayed);
        hud_->removeChild(pause, true);
    }
}

TEST_F(PauseDialogTest, ResumeWaitsForTheCloseThenPostsOnceAndFreesTheHud) {
    startLevel();
    NotificationLog log(kPauseMessages);
    // Added by hand and not through openPause, because the first tap has to fall into the entrance
    // action.
    BumperQiuStopGame* pause =
        dynamic_cast<BumperQiuStopGame*>(InLevelDialogs::shared()->createPauseDialog(hud_));
    ASSERT_NE(pause, nullptr);
    hud_->addChild(pause, BumperQiuStopGame::kZOrder);
    step(1);
    // Still coming in: the buttons do not answer yet.
    touches()->tap(nextTouch_++, centreOf(pause->getWidgetGroup()->getWidgetByName("btn_menu")));
    EXPECT_FALSE(pause->isClosing());
    stepSeconds(kActionTime);
    engine::TouchGroup* widgets = pause->getWidgetGroup();
    touches()->tap(nextTouch_++, centreOf(widgets->getWidgetByName("btn_resume")));
    EXPECT_TRUE(pause->isClosing());
    // A second decision while the dialog closes. If it counted, pause_menu_msg would show up in
    // the list checked below.
    touches()->tap(nextTouch_++, centreOf(widgets->getWidgetByName("btn_menu")));
    EXPECT_TRUE(log.posted.empty()) << "resume posts after its closing action";
    stepSeconds(kActionTime);
    EXPECT_EQ(log.posted, std::vector<std::string>{"pause_continue_msg"});
    EXPECT_EQ(hud_->pauseForgotten, 1);
    EXPECT_TRUE(hud_->getChildren().empty());
}

// The wait of 0.05 s is the point here: unlike resume, these two buttons post and remove the
// dialog without playing a closing action first.
TEST_F(PauseDialogTest, MenuAndReplayLeaveAtOnceWithTheirMessage) {
    struct Case {
        const char* button;
        const char* message;
    };
    const Case kCases[] = {{"btn_menu", "pause_menu_msg"}, {"btn_restart", "pause_replay_msg"}};
    startLevel();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        NotificationLog log(kPauseMessages);
        const int forgottenBefore = hud_->pauseForgotten;
        BumperQiuStopGame* pause = openPause();
        ASSERT_NE(pause, nullptr);
        tapWidget(pause->getWidgetGroup(), c.button, 0.05f);
        EXPECT_EQ(log.posted, std::vector<std::string>{c.message});
        EXPECT_TRUE(hud_->getChildren().empty());
        // A HUD that stays never keeps a pointer to the removed dialog.
        EXPECT_EQ(hud_->pauseForgotten, forgottenBefore + 1);
    }
}

}  // namespace

namespace {

// Compares the pointers, so it proves that the start-up registered this very factory and not just
// some implementation.
TEST_F(PauseDialogTest, TheStartUpInstallsTheDialogsForTheHud) {
    startGame();
    EXPECT_EQ(LevelDialogs::installed(), InLevelDialogs::shared());
}

}  // namespace
