#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: one background music stream and effects on mixing channels. Paths are
// resolved through FileUtils; music and effects are decoded once and kept by path until unloaded.
// A missing or undecodable file logs one line and plays nothing.
class MixerAudioDevice : public AudioDevice {
public:
    // Opens the sound output, or returns null (with one log line) when there is none, e.g. no
    // sound card: the caller then keeps the silent device.
    static std::unique_ptr<MixerAudioDevice> open();
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;

    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;

    // Whether the effect with this id is still sounding.
    bool isEffectPlaying(unsigned id) const;
    size_t cachedEffectCount() const { return effects_.size(); }

private:
    MixerAudioDevice();
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* effect(const std::string& path);
    int channelOf(unsigned id) const;

    std::map<std::string, _Mix_Music*> musics_;
    std::map<std::string, std::string> musicBytes_;  // what each music stream decodes from
    std::map<std::string, Mix_Chunk*> effects_;
    // Files that failed, logged once and not retried (an unload of the effect forgets it).
    std::map<std::string, bool> missingMusic_;
    std::map<std::string, bool> missingEffects_;
    std::vector<unsigned> channelEffect_;  // effect id last started on each channel
    unsigned nextEffectId_ = 1;
    int effectsVolume_ = 128;
};

}  // namespace engine
