/*
 * Plays a generated tone through SDL_mixer on SDL's disk and dummy audio drivers and checks what
 * comes out, what is cached and what is logged. The fixture writes the tone to a temporary folder
 * and gathers log lines, and each test picks its driver through the environment just before
 * opening the device. With the disk driver the mixed samples are read back from a file; elsewhere
 * the device's own answers or SDL_mixer's global state are checked.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "storage/TempFolder.h"

using engine::AudioEngine;
using engine::MixerAudioDevice;

namespace {

// Appends the lowest bytes of the value, least significant first, as WAV requires on any host:
// 22050 (0x5622) in 4 bytes becomes 22 56 00 00.
void putLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit mono PCM WAV of a loud sine.
std::string sineWav(float seconds) {
    const int rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string wav = "RIFF";
    // The RIFF size leaves out the first 8 bytes: 36 bytes of header follow it, then the data.
    // Half a second is 11025 samples, so 22050 + 36 = 22086.
    putLE(wav, 36 + samples * 2, 4);
    wav += "WAVEfmt ";
    // The format chunk's length, 16, then two 16-bit fields packed in one word: format 1 (PCM) in
    // the low half, one channel in the high half.
    for (uint32_t v : {16u, 1u | (1u << 16)})
        putLE(wav, v, 4);
    putLE(wav, rate, 4);
    putLE(wav, rate * 2, 4);
    // Packed the same way: 2 bytes per sample frame in the low half, 16 bits per sample in the
    // high half.
    putLE(wav, 2 | (16 << 16), 4);
    wav += "data";
    putLE(wav, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i)
        putLE(wav, static_cast<uint16_t>(static_cast<int16_t>(20000 * std::sin(i * 0.2))), 2);
    return wav;
}

// Loudest 16-bit sample of a raw output file.
int loudest(const std::string& raw) {
    int peak = 0;
    // Stops before an odd last byte, which would be half a sample.
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        // Each byte goes through uint8_t first; a negative char would otherwise extend its sign
        // over the other byte.
        int16_t sample =
            static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

}  // namespace

// Each test opens the mixer on an SDL audio driver that needs no sound card.
class MixerAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testsupport::makeTempFolder();
        tone = folder + "tone.wav";
        testsupport::writeFile(tone, sineWav(0.5f));
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // Runs while the sink is still set; the sink captures this fixture and must not outlive
        // it.
        engine::EngineLifetimes::destroyAll();
        engine::setLogSink(nullptr);
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", "", 1);
    }
    std::unique_ptr<MixerAudioDevice> openWith(const char* driver) {
        // SDL reads the variable when audio starts, so it has to be set before open().
        SDL_setenv("SDL_AUDIODRIVER", driver, 1);
        return MixerAudioDevice::open();
    }

    std::string folder;
    std::string tone;
    std::vector<std::string> logLines;
};

TEST_F(MixerAudioDeviceTest, AnEffectReallyReachesTheOutput) {
    // The silent run is the control: it shows that the peak comes from the effect and not from the
    // output itself.
    const struct {
        bool play;
        bool audible;
    } kCases[] = {{false, false}, {true, true}};
    for (const auto& c : kCases) {
        const std::string output = folder + (c.play ? "played.raw" : "silent.raw");
        SDL_setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        {
            // The device is destroyed at the end of this block, so the output file is closed
            // before it is read.
            auto device = openWith("disk");
            ASSERT_NE(device, nullptr) << SDL_GetError();
            if (c.play) {
                EXPECT_NE(device->playEffect(tone, false), 0u);
            }
            SDL_Delay(400);  // the disk driver writes in real time
        }
        const std::string raw = testsupport::readFile(output);
        ASSERT_GT(raw.size(), 1000u) << output;
        // The tone peaks near 20000, so a limit of 2000 leaves room for a lower mixing level.
        EXPECT_EQ(loudest(raw) > 2000, c.audible) << "peak " << loudest(raw);
    }
}

TEST_F(MixerAudioDeviceTest, EffectsHaveIdsAndAreCachedUntilUnloaded) {
    auto device = openWith("dummy");
    ASSERT_NE(device, nullptr) << SDL_GetError();
    device->preloadEffect(tone);
    EXPECT_EQ(device->cachedEffectCount(), 1u);
    unsigned first = device->playEffect(tone, true);
    unsigned second = device->playEffect(tone, true);
    EXPECT_EQ(device->cachedEffectCount(), 1u);  // decoded once
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // Ids belong to a playing, not to a file, so one can be stopped while the other sounds on.
    EXPECT_NE(first, second);
    EXPECT_TRUE(device->isEffectPlaying(first));

    device->stopEffect(first);
    EXPECT_FALSE(device->isEffectPlaying(first));
    EXPECT_TRUE(device->isEffectPlaying(second));
    device->stopEffect(first);  // stopping twice, or an unknown id, is harmless
    device->stopEffect(12345);
    EXPECT_TRUE(device->isEffectPlaying(second));

    // Unloading a sounding effect silences it before its samples are freed.
    device->unloadEffect(tone);
    EXPECT_FALSE(device->isEffectPlaying(second));
    EXPECT_EQ(device->cachedEffectCount(), 0u);
    EXPECT_NE(device->playEffect(tone, false), 0u);  // and it loads again on demand
    device->stopAllEffects();
    EXPECT_TRUE(logLines.empty());
}

TEST_F(MixerAudioDeviceTest, MissingFilesPlayNothingAndAreReportedOnce) {
    auto device = openWith("dummy");
    ASSERT_NE(device, nullptr) << SDL_GetError();
    const std::string missing = folder + "nothing.wav";
    const std::string garbage = folder + "garbage.wav";
    // Starts like a WAV but has no valid chunks, so it is found and then fails to decode.
    testsupport::writeFile(garbage, "RIFF this is not a sound");
    // The second round repeats every failure and must add no log line.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(device->playEffect(missing, false), 0u);
        EXPECT_EQ(device->playEffect(garbage, false), 0u);
        device->playBackgroundMusic(missing, true);
        EXPECT_FALSE(device->isBackgroundMusicPlaying());
    }
    EXPECT_EQ(logLines.size(), 3u);  // the missing effect, the broken effect, the missing music
    EXPECT_EQ(device->cachedEffectCount(), 0u);
}

TEST_F(MixerAudioDeviceTest, MusicPlaysPausesResumesAndStopsThroughTheAudioEngine) {
    auto device = openWith("dummy");
    ASSERT_NE(device, nullptr) << SDL_GetError();
    AudioEngine* audio = AudioEngine::getInstance();
    // Set before there is a mixer device, so setDevice() has to pass the volume on.
    audio->setBackgroundMusicVolume(0.5f);
    audio->setDevice(std::move(device));
    // A volume of -1 only queries: 0.5 of SDL_mixer's 128 is 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);  // the chosen volume carries over

    audio->playBackgroundMusic(tone, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    // Asks SDL_mixer itself, since isBackgroundMusicPlaying() cannot tell paused from playing.
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());  // paused music still counts as playing
    audio->resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->setEffectsVolume(0.25f);
    // Channel 0 already has the new volume although no effect has played: 128 / 4 = 32.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
}

TEST_F(MixerAudioDeviceTest, WithoutASoundOutputThereIsNoDeviceAndOneLogLine) {
    // SDL knows no driver of this name, so opening fails and gives null instead of a silent
    // device.
    EXPECT_EQ(openWith("no-such-driver"), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
}
