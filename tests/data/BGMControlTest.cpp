/*
 * Checks the sound controller against a written voice list, a recording audio backend and a clock,
 * now_, that the tests move by hand. Requests go in through the controller and are read back from
 * the recorder, so a dropped effect shows as a missing entry. The tests follow the list from
 * loading and lookup to the repeat guard and the bomb queue, then cover the two saved switches and
 * the pausing of music. The list has to be written before the controller is first fetched.
 */
#include "data/BGMControl.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

// Positions matter: index 1 ("btn") is the fallback of a failed lookup, and tests read index 2
// ("eliminate") directly. The last two entries cover a closed sound and an empty path.
const char* const kSounds = R"({"soundUrl": [
  {"open": true, "name": "bgm", "path": "voice/bgm.ogg", "timepiece": 0},
  {"open": true, "name": "btn", "path": "voice/btn.ogg", "timepiece": 0.5},
  {"open": true, "name": "eliminate", "path": "voice/eliminate.ogg", "timepiece": 1},
  {"open": true, "name": "bomb", "path": "voice/bubblebomb.mp3", "timepiece": 0},
  {"open": false, "name": "closed", "path": "voice/closed.ogg"},
  {"open": true, "name": "silent", "path": ""}]})";

class BGMControlTest : public datatest::DataTest {
protected:
    // A test that wants a second list must destroy the instance first, otherwise the controller
    // built from the earlier list is returned.
    BGMControl* sound(const std::string& list = kSounds) {
        write("voice/voice.json", list);
        return BGMControl::sharedSoundControl();
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> paths;
        for (const auto& request : audio_->requestsOf("playEffect")) {
            paths.push_back(request.path);
        }
        return paths;
    }
};

TEST_F(BGMControlTest, LoadsTheListAndPreloadsEveryEffectButTheMusic) {
    BGMControl* control = sound();
    ASSERT_EQ(control->getSoundList().size(), 6u);
    // The file gives 0.5 and the entry holds 500, so the value is scaled by 1000 on loading.
    // lastRequest starts at 1, not 0.
    EXPECT_EQ(control->getSoundList()[1].timepiece, 500);
    EXPECT_EQ(control->getSoundList()[1].lastRequest, 1);
    EXPECT_EQ(control->getCurrentMusicName(), "bgm");
    std::vector<std::string> preloaded;
    for (const auto& request : audio_->requestsOf("preloadEffect")) {
        preloaded.push_back(request.path);
    }
    // "closed" is preloaded even though lookup skips it, while "silent" is left out because it has
    // no path.
    EXPECT_EQ(preloaded, (std::vector<std::string>{"voice/btn.ogg", "voice/eliminate.ogg",
                                                   "voice/bubblebomb.mp3", "voice/closed.ogg"}));
}

TEST_F(BGMControlTest, LookupSkipsClosedEntriesAndFallsBackToTheSecondEntry) {
    BGMControl* control = sound();
    EXPECT_EQ(control->useNameFindPath("eliminate", 0).path, "voice/eliminate.ogg");
    EXPECT_EQ(control->useNameFindPath("closed", 0).path, "voice/btn.ogg");
    EXPECT_EQ(control->useNameFindPath("unknown", 0).path, "voice/btn.ogg");
    // A nonzero second argument is stored in the list entry itself, not just in the returned
    // value, which is why the next line finds it there.
    EXPECT_EQ(control->useNameFindPath("eliminate", 4242).lastRequest, 4242);
    EXPECT_EQ(control->getSoundList()[2].lastRequest, 4242);
    EXPECT_EQ(control->useNameFindPath("eliminate", 0).lastRequest, 4242);  // 0 leaves it
}

TEST_F(BGMControlTest, BadOrShortListsPlayNothing) {
    // In turn: an empty file, a root that is not an object, a list that is not an array, and a
    // list with one entry, which has no second entry for "unknown" to fall back to.
    const char* const lists[] = {"", "[]", R"({"soundUrl": 5})",
                                 R"({"soundUrl": [{"open": true, "name": "btn", "path": "voice/btn.ogg"}]})"};
    for (const char* list : lists) {
        BGMControl::destroyInstance();
        // Clears the recorder so that requests from the previous list cannot affect this round.
        audio_->clear();
        BGMControl* control = sound(list);
        control->playEffect("unknown");
        control->playBackgroundMusic("bgm", true);
        EXPECT_TRUE(effectsPlayed().empty()) << list;
        EXPECT_TRUE(audio_->requestsOf("playBackgroundMusic").empty()) << list;
    }
    BGMControl::destroyInstance();
    EXPECT_EQ(sound("[]")->getCurrentMusicName(), "");
}

TEST_F(BGMControlTest, GuardDropsRepeatsOfOneFileWithin69Milliseconds) {
    BGMControl* control = sound();
    // The clock stands still during the loop, so the first of the ten calls plays and the other
    // nine are dropped.
    for (int pop = 0; pop < 10; ++pop) {
        control->playEffect("eliminate");
    }
    control->playEffect("btn");  // another file is not held back
    // Counted from the first start, the calls come at 68 ms (dropped), 69 ms (played) and 139 ms
    // (played). The dropped call must not restart the interval, or the one at 69 ms would come
    // only 1 ms after it and be dropped too.
    now_ += 68;
    control->playEffect("eliminate");
    now_ += 1;  // 69 ms after the first start
    control->playEffect("eliminate");
    now_ += 70;
    control->playEffect("eliminate", true);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"voice/eliminate.ogg", "voice/btn.ogg",
                                                         "voice/eliminate.ogg", "voice/eliminate.ogg"}));
    for (const auto& request : audio_->requestsOf("playEffect")) {
        EXPECT_FALSE(request.loop);  // effects never loop
    }
}

TEST_F(BGMControlTest, GuardSurvivesTheWrapOfThe31BitClock) {
    // Starting 10 ms below the maximum, 80 ms later the 31-bit clock reads 69. A plain subtraction
    // would give a large negative number and block the sound, so the difference has to be taken
    // modulo 2^31.
    now_ = 0x7FFFFFFF - 10;
    BGMControl* control = sound();
    control->playEffect("eliminate");
    now_ += 80;  // past the wrap: 80 ms later in 31-bit time
    control->playEffect("eliminate");
    EXPECT_EQ(effectsPlayed().size(), 2u);
}

TEST_F(BGMControlTest, BombSoundsAreQueuedAndSpacedOut) {
    BGMControl* control = sound();
    for (int i = 0; i < 3; ++i) {
        // Unlike other effects, these repeats are neither played at once nor dropped by the guard;
        // upPlayEffect starts them later.
        control->playEffect("bomb");
    }
    EXPECT_EQ(control->queuedBombSounds(), 3u);
    EXPECT_TRUE(effectsPlayed().empty());

    std::vector<int64_t> starts;
    // Thirty frames of 16 ms cover 480 ms. The first frame boundary at or past a 69 ms gap is at
    // 80 ms, so there is ample time for three starts.
    for (int frame = 0; frame < 30; ++frame) {
        now_ += 16;
        size_t before = effectsPlayed().size();
        control->upPlayEffect();
        // A larger count after the update means that this frame started a sound.
        if (effectsPlayed().size() > before) {
            starts.push_back(now_);
        }
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>(3, "voice/bubblebomb.mp3"));
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 69);
    }
    EXPECT_EQ(control->queuedBombSounds(), 0u);
}

TEST_F(BGMControlTest, EffectsSwitchOffRecordsNothingAndKeepsTheMusic) {
    BGMControl* control = sound();
    control->playBackgroundMusic("bgm", true);
    // Despite its name, this switch governs the effects and is saved as MUSIC_ON; the music has
    // its own switch, SetIsSoundOn, saved as SOUND_ON.
    control->SetIsMusicOn(false);
    EXPECT_FALSE(store()->getBoolForKey("MUSIC_ON", true));
    EXPECT_EQ(audio_->requestsOf("stopAllEffects").size(), 1u);
    control->playEffect("bomb");
    control->playEffect("eliminate");
    EXPECT_EQ(control->queuedBombSounds(), 0u);
    EXPECT_TRUE(effectsPlayed().empty());
    // The entry keeps its initial time, so a request made while effects are off cannot hold back a
    // later one.
    EXPECT_EQ(control->getSoundList()[2].lastRequest, 1);
    EXPECT_TRUE(control->isMusicPlaying());
    EXPECT_TRUE(audio_->requestsOf("stopBackgroundMusic").empty());
}

TEST_F(BGMControlTest, SwitchesStartFromTheSaveData) {
    // Both values are stored before sound() creates the controller, which takes its starting state
    // from them.
    store()->setBoolForKey("MUSIC_ON", false);
    store()->setBoolForKey("SOUND_ON", false);
    BGMControl* control = sound();
    EXPECT_FALSE(control->GetIsMusicOn());
    EXPECT_FALSE(control->GetIsSoundOn());
    control->playBackgroundMusic("bgm", true);
    EXPECT_TRUE(audio_->requestsOf("playBackgroundMusic").empty());
}

TEST_F(BGMControlTest, MusicOffAndOnRestartsBgmLooping) {
    BGMControl* control = sound();
    control->playBackgroundMusic("bgm", true);
    control->playBackgroundMusic("btn", false);  // while playing only the name changes
    EXPECT_EQ(control->getCurrentMusicName(), "btn");
    ASSERT_EQ(audio_->requestsOf("playBackgroundMusic").size(), 1u);
    // Makes "bgm" the current name again before the switch is used.
    control->playBackgroundMusic("bgm", true);

    // Switching off stops the music instead of pausing it, so switching on has to issue a new play
    // request, the second one counted below.
    control->SetIsSoundOn(false);
    EXPECT_FALSE(store()->getBoolForKey("SOUND_ON", true));
    EXPECT_EQ(audio_->requestsOf("stopBackgroundMusic").size(), 1u);
    EXPECT_FALSE(control->isMusicPlaying());
    control->SetIsSoundOn(true);
    auto plays = audio_->requestsOf("playBackgroundMusic");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].path, "voice/bgm.ogg");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_TRUE(control->isMusicPlaying());
    EXPECT_FALSE(audio_->requestsOf("setBackgroundMusicVolume").empty());
}

TEST_F(BGMControlTest, MusicWithAnEmptyPathChangesNothing) {
    BGMControl* control = sound();
    // This entry is open and is found, but without a path the call leaves the name that loading
    // had set.
    control->playBackgroundMusic("silent", true);
    EXPECT_TRUE(audio_->requestsOf("playBackgroundMusic").empty());
    EXPECT_EQ(control->getCurrentMusicName(), "bgm");
    EXPECT_FALSE(control->isMusicPlaying());
}

TEST_F(BGMControlTest, BackgroundAndForeground) {
    BGMControl* control = sound();
    control->playBackgroundMusic("bgm", true);
    control->pullBackgroundMusic();
    EXPECT_TRUE(audio_->musicPaused());
    control->resumeBackgroundMusic();
    EXPECT_FALSE(audio_->musicPaused());
    control->SetIsSoundOn(false);
    control->pullBackgroundMusic();  // paused whatever the switch
    EXPECT_EQ(audio_->requestsOf("pauseBackgroundMusic").size(), 2u);
    // Resuming, unlike pausing, depends on the switch: two pauses are recorded but only the
    // earlier resume.
    control->resumeBackgroundMusic();
    EXPECT_EQ(audio_->requestsOf("resumeBackgroundMusic").size(), 1u);
}

// Holds are counted, so two holds need two releases. The unpaired release at the start must not
// take the count below zero, or the first hold would merely bring it back to zero.
TEST_F(BGMControlTest, HoldsKeepTheMusicPausedWithoutTouchingTheSwitch) {
    BGMControl* control = sound();
    control->playBackgroundMusic("bgm", true);
    control->releaseBackgroundMusic();  // unpaired: nothing
    EXPECT_FALSE(audio_->musicPaused());
    control->holdBackgroundMusic();
    control->holdBackgroundMusic();
    EXPECT_TRUE(audio_->musicPaused());
    EXPECT_TRUE(control->GetIsSoundOn());
    control->resumeBackgroundMusic();  // the foreground while held
    control->releaseBackgroundMusic();
    EXPECT_TRUE(audio_->musicPaused());
    control->releaseBackgroundMusic();
    EXPECT_FALSE(audio_->musicPaused());
    // With the switch off the last release leaves the music off.
    control->SetIsSoundOn(false);
    control->holdBackgroundMusic();
    control->releaseBackgroundMusic();
    EXPECT_FALSE(control->isMusicPlaying());
    // The single resume is from the release that ended the double hold. The foreground call while
    // held and the release with the switch off add none.
    EXPECT_EQ(audio_->requestsOf("resumeBackgroundMusic").size(), 1u);
}

}  // namespace
