#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Silent device for headless runs: plays nothing and records every request in order, so tests
// can assert on what the game asked for.
class RecordingAudioDevice : public AudioDevice {
public:
    struct Request {
        std::string call;  // "playBackgroundMusic", "playEffect", "stopAllEffects", ...
        std::string path;  // "" for calls without a path
        bool loop = false;
        float volume = 0;  // volume calls only
        unsigned id = 0;   // playEffect: the id handed out; stopEffect: the id asked for
    };

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void setBackgroundMusicVolume(float volume) override;

    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;

    const std::vector<Request>& requests() const { return requests_; }
    // The requests of one call name, in order.
    std::vector<Request> requestsOf(const std::string& call) const;
    void clear() { requests_.clear(); }

    const std::string& currentMusic() const { return currentMusic_; }
    bool musicPaused() const { return musicPaused_; }

private:
    void record(const std::string& call, const std::string& path = "", bool loop = false, float volume = 0,
                unsigned id = 0);

    std::vector<Request> requests_;
    std::string currentMusic_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned nextEffectId_ = 1;
};

}  // namespace engine
