/*
 * Drives the audio engine with a device that writes down each request instead of making sound,
 * then compares the record with what was asked. Requests go from the engine to its current device,
 * and the tests read them back through recorder(). The engine is a singleton, so the fixture
 * destroys it around each test to keep volumes, music state and old requests from leaking into the
 * next.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/storage/FileUtils.h"

using engine::AudioEngine;
using engine::RecordingAudioDevice;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    // Also clears an engine that code outside this fixture may have left behind; the first
    // getInstance() in a test then builds a new one.
    void SetUp() override { AudioEngine::destroyInstance(); }
    void TearDown() override {
        AudioEngine::destroyInstance();
        // One test changes the search paths of this second singleton, so it is dropped as well.
        engine::FileUtils::destroyInstance();
    }

    RecordingAudioDevice* recorder() const {
        // Looks up the current device at each call, so it stays right after setDevice(). The
        // result is null if the installed device is of another type.
        return dynamic_cast<RecordingAudioDevice*>(AudioEngine::getInstance()->device());
    }
};

TEST_F(AudioEngineTest, RecordsRequestsInOrderWithPathsUnchanged) {
    // A search path is set so that resolving names would be possible. The record must still hold
    // the short names, which shows that the engine hands them on as given.
    engine::FileUtils::getInstance()->setSearchPaths({"/somewhere/Resources"});
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_NE(recorder(), nullptr);  // silent until a real device is installed

    audio->preloadEffect("voice/btn.mp3");
    audio->playBackgroundMusic("voice/bgm.mp3", true);
    unsigned first = audio->playEffect("voice/eliminate.mp3");
    unsigned second = audio->playEffect("voice/eliminate.mp3", true);
    audio->stopEffect(first);
    audio->stopAllEffects();
    audio->unloadEffect("voice/btn.mp3");

    EXPECT_NE(first, 0u);
    // The same file played twice gets two ids, so that stopEffect() can end one playback and leave
    // the other alone.
    EXPECT_NE(first, second);
    const auto& requests = recorder()->requests();
    std::vector<std::string> calls;
    for (const auto& request : requests) {
        calls.push_back(request.call);
    }
    // The whole list is compared, so a missing, additional or reordered call fails. It also
    // secures the indexes used below.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"preloadEffect", "playBackgroundMusic", "playEffect", "playEffect",
                                        "stopEffect", "stopAllEffects", "unloadEffect"}));
    EXPECT_EQ(requests[0].path, "voice/btn.mp3");
    EXPECT_EQ(requests[1].path, "voice/bgm.mp3");
    EXPECT_TRUE(requests[1].loop);
    EXPECT_FALSE(requests[2].loop);
    EXPECT_TRUE(requests[3].loop);
    EXPECT_EQ(requests[4].id, first);
    ASSERT_EQ(recorder()->requestsOf("playEffect").size(), 2u);
    // The id in the record is the one the caller received, so a stop request can be matched to its
    // play request.
    EXPECT_EQ(recorder()->requestsOf("playEffect")[1].id, second);
}

TEST_F(AudioEngineTest, ALongRunKeepsOnlyTheNewestRequests) {
    RecordingAudioDevice device;
    // More than twice the limit, so old requests have to be dropped whatever the size of the
    // batches in which the device discards them.
    const std::size_t total = RecordingAudioDevice::kMaxKept * 2 + 10;
    for (std::size_t i = 0; i < total; ++i) {
        // The volume serves as a serial number here. The device is called directly because the
        // engine would clamp these values to 1.
        device.setEffectsVolume(static_cast<float>(i));
    }
    const auto& kept = device.requests();
    ASSERT_LE(kept.size(), RecordingAudioDevice::kMaxKept);
    EXPECT_EQ(kept.size() + device.droppedCount(), total);
    // The newest request is last and nothing between the kept ones was lost.
    EXPECT_EQ(kept.back().volume, static_cast<float>(total - 1));
    // Numbering starts at 0, so after d drops the oldest request kept is number d. With 30
    // requests and 20 dropped, numbers 20 to 29 remain: the front is 20 and the back is 29.
    EXPECT_EQ(kept.front().volume, static_cast<float>(device.droppedCount()));
}

TEST_F(AudioEngineTest, TracksMusicStateLikeAMixer) {
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("voice/bgm.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(recorder()->currentMusic(), "voice/bgm.mp3");

    audio->pauseBackgroundMusic();
    EXPECT_TRUE(recorder()->musicPaused());
    // Paused music still counts as playing; only stopping ends that state. Code that needs to know
    // about a pause must ask for it separately.
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(recorder()->musicPaused());

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(recorder()->currentMusic(), "");
    audio->resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // An empty path starts nothing and returns 0, the value that real playbacks never get in these
    // tests.
    EXPECT_EQ(audio->playEffect(""), 0u);
}

TEST_F(AudioEngineTest, ClampsVolumesBeforeTheyReachTheDevice) {
    AudioEngine* audio = AudioEngine::getInstance();
    // Covers values inside, below and above the range, and the two that ordinary comparisons
    // handle badly: NaN becomes 0 and infinity becomes 1. Neighbouring rows expect different
    // results, so a setter that did nothing would be caught by the old value.
    const struct {
        float asked, expected;
    } kCases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {1.5f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}, {0.0f, 0.0f}};
    for (const auto& c : kCases) {
        // Empties the record so that indexes 0 and 1 below are the music and effects requests of
        // this row.
        recorder()->clear();
        audio->setBackgroundMusicVolume(c.asked);
        audio->setEffectsVolume(c.asked);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.expected) << c.asked;
        EXPECT_EQ(audio->getEffectsVolume(), c.expected) << c.asked;
        ASSERT_EQ(recorder()->requests().size(), 2u);
        EXPECT_EQ(recorder()->requests()[0].volume, c.expected) << c.asked;
        EXPECT_EQ(recorder()->requests()[1].volume, c.expected) << c.asked;
    }
}

TEST_F(AudioEngineTest, AnInstalledDeviceStartsAtTheChosenVolumesAndNullRestoresSilence) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(0.25f);
    audio->setEffectsVolume(0.75f);

    auto device = std::make_unique<RecordingAudioDevice>();
    // Ownership moves to the engine in the next line, so the plain pointer is taken first. It is
    // used only while that device stays installed.
    RecordingAudioDevice* installed = device.get();
    audio->setDevice(std::move(device));
    EXPECT_EQ(audio->device(), installed);
    // The volumes were set before this device existed, so the engine has to send them on
    // installation, and exactly once. Both values are exact in binary, which allows comparison
    // without a tolerance.
    ASSERT_EQ(installed->requestsOf("setBackgroundMusicVolume").size(), 1u);
    EXPECT_EQ(installed->requestsOf("setBackgroundMusicVolume")[0].volume, 0.25f);
    EXPECT_EQ(installed->requestsOf("setEffectsVolume")[0].volume, 0.75f);

    audio->playEffect("voice/shoot.mp3");
    EXPECT_EQ(installed->requestsOf("playEffect").size(), 1u);

    // Passing null does not leave the engine without a device: a recording one takes its place,
    // and callers need no null check.
    audio->setDevice(nullptr);
    ASSERT_NE(recorder(), nullptr);
    EXPECT_NE(audio->device(), nullptr);
    audio->playEffect("voice/shoot.mp3");  // must not crash on a missing device
    // The count is 1 and not 2 because the replacement starts with a record of its own; the
    // earlier shot went to the device that was removed.
    EXPECT_EQ(recorder()->requestsOf("playEffect").size(), 1u);
}

}  // namespace
