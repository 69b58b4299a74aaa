#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Silent device for headless runs: plays nothing and records every request in order, so tests
// can assert on what the game asked for. A long run (a bot playing level after level) must not
// grow without end, so the record keeps the most recent requests only: when it reaches
// kMaxKept, the older half is dropped and counted.
class RecordingAudioDevice : public AudioDevice {
public:
    static constexpr std::size_t kMaxKept = 65536;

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
    // Requests dropped from the front of the record to keep it bounded.
    std::size_t droppedCount() const { return dropped_; }

    const std::string& currentMusic() const { return currentMusic_; }
    bool musicPaused() const { return musicPaused_; }

private:
    void record(const std::string& call, const std::string& path = "", bool loop = false, float volume = 0,
                unsigned id = 0);

    std::vector<Request> requests_;
    std::size_t dropped_ = 0;
    std::string currentMusic_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned nextEffectId_ = 1;
};

}  // namespace engine
