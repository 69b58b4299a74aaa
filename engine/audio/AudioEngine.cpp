/*
 * Forwards the game's audio requests to one replaceable output device and keeps the two chosen
 * volumes, so they outlive any single device. The shared instance is created on first use and
 * reported to EngineLifetimes, which ends it at teardown. From construction on there is always a
 * device, a silent one by default, so the forwarding methods call it without a null check.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/EngineLifetimes.h"

namespace engine {

namespace {

AudioEngine*& instance() {
    static AudioEngine* shared = nullptr;
    return shared;
}

// NaN counts as silence: a bad volume must never reach a device as garbage.
float clampVolume(float volume) {
    // The negated comparison is what catches NaN, since every comparison with NaN is false; volume
    // <= 0.0f would let it through. So -0.5 and NaN give 0, 0.3 stays 0.3 and 7 gives 1.
    if (!(volume > 0.0f)) {
        return 0.0f;
    }
    return volume > 1.0f ? 1.0f : volume;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!instance()) {
        instance() = new AudioEngine();
        // Each new instance is reported, including one created after a teardown, so that the next
        // destroyAll() ends it too.
        EngineLifetimes::created(EngineLifetimes::Singleton::AudioEngine, &AudioEngine::destroyInstance);
    }
    return instance();
}

void AudioEngine::destroyInstance() {
    delete instance();
    // The reset makes a second call harmless and lets getInstance() build a fresh engine later.
    instance() = nullptr;
}

AudioEngine::AudioEngine() : device_(std::make_unique<RecordingAudioDevice>()) {}

// A new device starts at the volumes the game already chose.
void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) {
    // Null is replaced here, which keeps device_ non-null for every other method.
    device_ = device ? std::move(device) : std::make_unique<RecordingAudioDevice>();
    device_->setBackgroundMusicVolume(musicVolume_);
    device_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    device_->preloadBackgroundMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    device_->playBackgroundMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic() {
    device_->stopBackgroundMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    device_->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    device_->resumeBackgroundMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return device_->isBackgroundMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    device_->setBackgroundMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    return device_->playEffect(path, loop);
}

void AudioEngine::stopEffect(unsigned id) {
    device_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    device_->stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& path) {
    device_->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    device_->unloadEffect(path);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    device_->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
