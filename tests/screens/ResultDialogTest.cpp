// The result dialog: its two panels, the stars and their bursts, one notification per dialog,
// and the background music held paused while it shows without touching the saved switch.
#include "DialogsTestSupport.h"
#include "data/UserData.h"
#include "engine/armature/Armature.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Label.h"
#include "screens/BumperQiuVictory.h"

namespace {

using dialogstest::DialogsTest;
using dialogstest::NotificationLog;

// Shows the result dialog for wins and losses and follows it from its entrance to its removal.
// openResult puts outcome, score and stars into the global data and adds a new dialog to the HUD;
// the tests then run frames past the entrance before they press a button. NotificationLog listens
// for the four messages below, so comparing its whole list rules out a second one. The later tests
// watch the music, which a shown dialog holds paused through a counted hold in BGMControl.
const std::vector<std::string> kResultMessages = {"result_menu_msg", "result_replay_msg", "result_next_msg",
                                                  "result_continue_msg"};

class ResultDialogTest : public DialogsTest {
protected:
    // The global data is filled before create, so the dialog finds its outcome, score and stars
    // there. It is returned while still coming in: callers that press a button wait kActionTime
    // first. A failed create gives null and leaves the HUD unchanged.
    BumperQiuVictory* openResult(bool won, int stars, int score = 4321) {
        GlobalData::sharedGlobalData()->setGameWin(won);
        GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(score, stars);
        BumperQiuVictory* dialog = BumperQiuVictory::create();
        if (dialog)
            hud_->addChild(dialog, BumperQiuVictory::kZOrder, BumperQiuVictory::kTag);
        return dialog;
    }
    // A missing widget counts as hidden, so a false result does not prove that the widget exists.
    bool widgetVisible(BumperQiuVictory* dialog, const char* name) {
        engine::Widget* widget = dialog->getWidgetGroup()->getWidgetByName(name);
        return widget && widget->isVisible();
    }
};

TEST_F(ResultDialogTest, StarsShowByCountAndBurstAtTheirTimes) {
    struct Case {
        int stars;
        bool shown[3];
        int burstsAt[3];  // bursts after 0.15 s, 0.65 s, 1.3 s: the first due at 0.2 s, then 0.7, 1.2
    };
    // With three stars, nothing has burst at 0.15 s, one burst has shown at 0.65 s (due at 0.2 s,
    // the next at 0.7 s), and all three at 1.3 s. The checks keep clear of the due times, so the
    // length of a frame does not decide them.
    const Case kCases[] = {{0, {false, false, false}, {0, 0, 0}},
                           {1, {true, false, false}, {0, 1, 1}},
                           {2, {true, true, false}, {0, 1, 2}},
                           {3, {true, true, true}, {0, 1, 3}}};
    startLevel();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stars);
        // The dialogs of all cases share these counts, so each case compares with its own start.
        const int star1Before = soundCount("star1"), star3Before = soundCount("star3");
        BumperQiuVictory* dialog = openResult(true, c.stars);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isWin());
        // Builds the names win_1star, win_2star and win_3star.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(widgetVisible(dialog, (std::string("win_") + char('1' + k) + "star").c_str()),
                      c.shown[k]);
        stepSeconds(0.15f);
        EXPECT_EQ(dialog->getBurstsShown(), c.burstsAt[0]);
        stepSeconds(0.5f);
        EXPECT_EQ(dialog->getBurstsShown(), c.burstsAt[1]);
        stepSeconds(0.65f);
        EXPECT_EQ(dialog->getBurstsShown(), c.burstsAt[2]);
        // getBurstsShown is the dialog's own count. This one looks at the nodes: children at the
        // burst z-order that have children themselves, each adding 1.
        int lights = 0;
        for (engine::Node* child : dialog->getChildren())
            lights += child->getZOrder() == BumperQiuVictory::kBurstZOrder && !child->getChildren().empty();
        EXPECT_EQ(lights, c.stars);
        EXPECT_EQ(soundCount("star1") - star1Before, c.stars >= 1 ? 1 : 0);
        EXPECT_EQ(soundCount("star3") - star3Before, c.stars >= 3 ? 1 : 0);
        // Removed before the next case, so that its bursts and its hold on the music do not run on
        // into it.
        hud_->removeChild(dialog, true);
    }
}

TEST_F(ResultDialogTest, VictoryPanelCannotReplayAndEachButtonLeadsToItsMessage) {
    struct Case {
        bool won;
        const char* button;
        const char* message;
    };
    const Case kCases[] = {{true, "btn_continue", "result_next_msg"},
                           {true, "btn_menu", "result_menu_msg"},
                           {false, "btn_restart", "result_replay_msg"},
                           {false, "btn_menu", "result_menu_msg"}};
    startLevel();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        NotificationLog log(kResultMessages);
        BumperQiuVictory* dialog = openResult(c.won, 2);
        ASSERT_NE(dialog, nullptr);
        stepSeconds(kActionTime);
        if (c.won) {
            // The disabled button is also tapped, because the flag alone would not prove that a
            // touch has no effect.
            EXPECT_FALSE(dialog->getWidgetGroup()->getWidgetByName("btn_restart")->isEnabled());
            touches()->tap(nextTouch_++, centreOf(dialog->getWidgetGroup()->getWidgetByName("btn_restart")));
            EXPECT_FALSE(dialog->isClosing());
        }
        tapWidget(dialog->getWidgetGroup(), c.button, kActionTime);
        // The log is made anew for each case, so the list holds this button's message and nothing
        // from earlier ones.
        EXPECT_EQ(log.posted, std::vector<std::string>{c.message});
        EXPECT_EQ(hud_->getChildByTag(BumperQiuVictory::kTag), nullptr);
    }
}

TEST_F(ResultDialogTest, ASecondPressWhileClosingIsIgnoredAndButtonsWaitForTheAddAction) {
    startLevel();
    NotificationLog log(kResultMessages);
    BumperQiuVictory* dialog = openResult(true, 3);
    ASSERT_NE(dialog, nullptr);
    engine::TouchGroup* widgets = dialog->getWidgetGroup();
    // Still coming in: a press does nothing.
    touches()->tap(nextTouch_++, centreOf(widgets->getWidgetByName("btn_menu")));
    EXPECT_FALSE(dialog->isClosing());
    stepSeconds(kActionTime);
    touches()->tap(nextTouch_++, centreOf(widgets->getWidgetByName("btn_menu")));
    EXPECT_TRUE(dialog->isClosing());
    // Pressed while the menu choice is closing. If it counted, result_next_msg would be posted as
    // well or instead.
    touches()->tap(nextTouch_++, centreOf(widgets->getWidgetByName("btn_continue")));
    stepSeconds(kActionTime);
    EXPECT_EQ(log.posted, std::vector<std::string>{"result_menu_msg"});
    EXPECT_EQ(hud_->getChildByTag(BumperQiuVictory::kTag), nullptr);
}

TEST_F(ResultDialogTest, ReportsTheOutcomeAndFillsTheScore) {
    startLevel();
    UserData::sharedUserData()->currentLevel = 12;
    BumperQiuVictory* won = openResult(true, 1, 98765);
    ASSERT_NE(won, nullptr);
    auto* score =
        dynamic_cast<engine::AtlasLabel*>(won->getWidgetGroup()->getWidgetByName("AtlasLabel_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getStringValue(), "98765");
    // The first dialog is still on the HUD and both carry the same tag, so the checks here go
    // through the pointers and not through getChildByTag.
    BumperQiuVictory* lost = openResult(false, 0);
    ASSERT_NE(lost, nullptr);
    // The losing panel has no continue button at all, whereas the winning panel keeps btn_restart
    // and disables it. Code that looks up btn_continue must expect null.
    EXPECT_EQ(lost->getWidgetGroup()->getWidgetByName("btn_continue"), nullptr);
    step(1);
    const std::vector<std::string> calls = analyticsCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "finishLevel"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "failLevel"), calls.end());
    // One dialog of each outcome was opened, so each sound is due exactly once; a dialog playing
    // both would raise one of the counts to 2.
    EXPECT_EQ(soundCount("win"), 1);
    EXPECT_EQ(soundCount("lose"), 1);
}

// The failure panel tells how far the goal got, as the HUD counted it.
TEST_F(ResultDialogTest, TheFailurePanelShowsTheGoalsProgress) {
    startLevel();
    hud_->progress = {2, 4};
    BumperQiuVictory* lost = openResult(false, 0);
    ASSERT_NE(lost, nullptr);
    auto* line = dynamic_cast<engine::Label*>(lost->getWidgetGroup()->getWidgetByName("fail_goal"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getStringValue(), "Goal: 2 / 4");
    EXPECT_TRUE(line->isVisible());

    // Without a level's HUD under it the line stays empty.
    game_->removeChild(hud_, true);
    auto* alone = BumperQiuVictory::create();
    ASSERT_NE(alone, nullptr);
    game_->addChild(alone);
    line = dynamic_cast<engine::Label*>(alone->getWidgetGroup()->getWidgetByName("fail_goal"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getStringValue(), "");
}

TEST_F(ResultDialogTest, MusicPausesWhileShownWithoutWritingTheSavedSwitch) {
    startLevel();
    BGMControl* sound = BGMControl::sharedSoundControl();
    // The music has to be on and running at first, otherwise the pause seen later could not be put
    // down to the dialog. GetIsSoundOn is the music switch.
    ASSERT_TRUE(sound->GetIsSoundOn());
    ASSERT_FALSE(audio_->musicPaused());
    BumperQiuVictory* dialog = openResult(false, 0);
    ASSERT_NE(dialog, nullptr);
    stepSeconds(kActionTime);
    EXPECT_TRUE(audio_->musicPaused());
    // The player's choice stays "on" in the switch and in the save: quitting now loses nothing.
    EXPECT_TRUE(sound->GetIsSoundOn());
    EXPECT_TRUE(UserData::sharedUserData()->GetIsSoundOn());
    tapWidget(dialog->getWidgetGroup(), "btn_menu", kActionTime);
    EXPECT_EQ(hud_->getChildByTag(BumperQiuVictory::kTag), nullptr);
    // Closing the dialog gives its hold back, and with the switch still on the music runs again.
    EXPECT_FALSE(audio_->musicPaused());
    EXPECT_TRUE(sound->GetIsSoundOn());
}

// Holds are counted, not kept as a single flag: two dialogs make 2, removing the first leaves 1
// and the music stays paused, and at 0 it resumes. With a flag, the first dialog to go would start
// the music under the second.
TEST_F(ResultDialogTest, TwoResultDialogsKeepTheMusicPausedUntilBothAreGone) {
    startLevel();
    BumperQiuVictory* first = openResult(false, 0);
    BumperQiuVictory* second = openResult(true, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    stepSeconds(kActionTime);
    hud_->removeChild(first, true);
    EXPECT_TRUE(audio_->musicPaused()) << "the second dialog still shows";
    // Coming back to the foreground leaves the music paused under the dialog.
    BGMControl::sharedSoundControl()->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->musicPaused());
    EXPECT_TRUE(UserData::sharedUserData()->GetIsSoundOn());
    hud_->removeChild(second, true);
    EXPECT_FALSE(audio_->musicPaused());
    // Exactly 0 is required: a hold left over would keep the music paused for good after the last
    // dialog.
    EXPECT_EQ(BGMControl::sharedSoundControl()->getMusicHolds(), 0);
}

TEST_F(ResultDialogTest, MusicSwitchedOffStaysOffAfterTheDialog) {
    startLevel();
    BGMControl* sound = BGMControl::sharedSoundControl();
    // Switched off before the dialog opens, so giving back the hold at the end must leave the
    // music silent. The hold and the switch both have a say in whether it plays.
    sound->SetIsSoundOn(false);
    BumperQiuVictory* dialog = openResult(true, 0);
    ASSERT_NE(dialog, nullptr);
    stepSeconds(kActionTime);
    tapWidget(dialog->getWidgetGroup(), "btn_menu", kActionTime);
    EXPECT_FALSE(sound->GetIsSoundOn());
    // The switch staying off is not enough; this asks for the music itself, which a careless
    // resume would have started.
    EXPECT_FALSE(sound->isMusicPlaying());
    EXPECT_FALSE(UserData::sharedUserData()->GetIsSoundOn());
}

TEST_F(ResultDialogTest, ADialogTakenAwayWithItsSceneGivesTheMusicBack) {
    startLevel();
    BumperQiuVictory* dialog = openResult(false, 0);
    ASSERT_NE(dialog, nullptr);
    stepSeconds(kActionTime);
    EXPECT_TRUE(audio_->musicPaused());
    // No button is pressed, so the closing action and its message never run. The hold has to be
    // given back by the removal itself, or leaving the scene would keep the music paused.
    hud_->removeChild(dialog, true);
    EXPECT_FALSE(audio_->musicPaused());
    EXPECT_EQ(BGMControl::sharedSoundControl()->getMusicHolds(), 0);
}

}  // namespace
