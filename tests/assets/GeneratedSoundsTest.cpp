/*
 * Checks that the sound names in the list below have files in the manifest and on disk, and that
 * SDL_mixer can decode them. Names become paths through one shared rule, and the container type is
 * recognised from the leading bytes. Tests that decode use a fixture which opens a silent audio
 * device and records its real format, because lengths are worked out from the converted samples.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "assets/AssetTestSupport.h"

using assets::AssetEntry;

namespace {

// Every sound name the game asks the sound control for.
const std::vector<std::string> kSoundNames = {
    "bgm",         "btn",          "buy",           "selectprop", "target",   "ui_open_chest", "win",
    "lose",        "star1",        "star2",         "star3",      "shoot",    "switch",        "eliminate",
    "noeliminate", "5combo",       "bonus",         "complete",   "collect",  "catsave",       "star_lighten",
    "starbegin",   "bomb",         "blackhole",     "fire",       "fire_end", "lightning",     "gembreak",
    "rock",        "b_drop_green", "b_hit_maoqiu1", "canhit",     "wallhit"};

// The file convention agreed for the sound list: "voice/<name>.ogg", the bomb as MP3.
std::string soundPath(const std::string& name) {
    if (name == "bomb")
        return "voice/bubblebomb.mp3";
    return "voice/" + name + ".ogg";
}

bool isOgg(const std::string& bytes) {
    // Every Ogg page starts with "OggS". compare() copes with shorter input, so an empty file
    // simply gives false.
    return bytes.compare(0, 4, "OggS") == 0;
}

bool isMp3(const std::string& bytes) {
    if (bytes.compare(0, 3, "ID3") == 0)
        return true;
    // Without an ID3 tag, an MP3 stream begins with a frame header whose first eleven bits are
    // set: a byte 0xFF, then one whose top three bits are ones. For 0xFB, masking with 0xE0 leaves
    // 0xE0, so it matches. The casts are needed because plain char may be signed, and 0xFF would
    // then compare as -1.
    return bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

// Opens SDL_mixer on SDL's dummy audio driver, which needs no sound card.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the audio subsystem starts, since SDL reads the variable when it
        // chooses a driver. The last argument replaces a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
        // The device may open with other values than those asked for, and chunks are converted to
        // what it really uses, so seconds() relies on these.
        Mix_QuerySpec(&rate_, &format_, &channels_);
    }
    // Shuts down in the reverse order of SetUp(). The framework calls this even when a fatal check
    // in SetUp() has failed.
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Seconds of sound in a chunk converted to the device's format.
    double seconds(const Mix_Chunk* chunk) const {
        // A frame is one sample for each channel. In 16-bit stereo that is 16 / 8 * 2 = 4 bytes,
        // so at 44100 frames a second a chunk of 176400 bytes lasts one second.
        int bytesPerFrame = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
        return static_cast<double>(chunk->alen) / bytesPerFrame / rate_;
    }

    int rate_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
};

}  // namespace

TEST(GeneratedSounds, EverySoundNameHasItsFileInTheManifestAndOnDisk) {
    for (const std::string& name : kSoundNames) {
        std::string path = soundPath(name);
        const AssetEntry* entry = assetManifest().find(path);
        ASSERT_NE(entry, nullptr) << name << " -> " << path << " is not in the manifest";
        EXPECT_EQ(entry->kind, AssetEntry::Kind::Sound) << path;
        std::string bytes = readWholeFile(generatedPath(path));
        ASSERT_FALSE(bytes.empty()) << path << " is missing or empty";
        if (name == "bomb")
            EXPECT_TRUE(isMp3(bytes)) << path << " is no MP3 stream";
        else
            EXPECT_TRUE(isOgg(bytes)) << path << " is no Ogg stream";
    }
    // The loop has already found an entry for each name and the names are all different, so equal
    // counts mean that the manifest has no further sounds.
    EXPECT_EQ(assetManifest().ofKind(AssetEntry::Kind::Sound).size(), kSoundNames.size())
        << "the manifest lists a sound the game never asks for";
}

TEST_F(MixerTest, EveryEffectDecodesToAudibleSound) {
    for (const std::string& name : kSoundNames) {
        // The background music lasts about 16 seconds and would break the limit of 3 below; it has
        // a test of its own.
        if (name == "bgm")
            continue;
        std::string file = generatedPath(soundPath(name));
        // Despite its name, Mix_LoadWAV() also decodes Ogg and MP3. It needs the open device,
        // because it converts the whole sound to that format.
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        ASSERT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
        double length = seconds(chunk);
        EXPECT_GT(length, 0.02) << name;
        EXPECT_LT(length, 3.0) << name << " is too long for an effect";
        Mix_FreeChunk(chunk);
    }
}

TEST_F(MixerTest, MusicAndTheBombOpenAsMusicStreams) {
    for (const char* path : {"voice/bgm.ogg", "voice/bubblebomb.mp3"}) {
        Mix_Music* music = Mix_LoadMUS(generatedPath(path).c_str());
        EXPECT_NE(music, nullptr) << path << ": " << Mix_GetError();
        if (music)
            Mix_FreeMusic(music);
    }
}

// The music loops: it must last whole bars (16 s at 120 beats a minute), and its last sample
// must join its first without a jump, or the loop point is heard as a click.
TEST_F(MixerTest, BackgroundMusicIsAWholeLoopWithoutAJumpAtTheSeam) {
    Mix_Chunk* chunk = Mix_LoadWAV(generatedPath("voice/bgm.ogg").c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_NEAR(seconds(chunk), 16.0, 0.05);
    // The samples are read as signed 16-bit numbers below, which holds only for this device
    // format.
    ASSERT_EQ(format_, AUDIO_S16SYS);
    const Sint16* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    // alen counts bytes and each sample takes two. The check that follows keeps count - channels_
    // from running below zero.
    size_t count = chunk->alen / 2;
    ASSERT_GT(count, static_cast<size_t>(channels_ * 2));
    // Samples of the channels alternate, so count - channels_ is the first channel in the last
    // frame: with 10 stereo samples it is index 8, not 9. Comparing the same channel at both ends
    // keeps stereo differences out of the result.
    int jump = std::abs(samples[0] - samples[count - channels_]);
    EXPECT_LT(jump, 2500) << "the loop point jumps by " << jump;
    Mix_FreeChunk(chunk);
}
