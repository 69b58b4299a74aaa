#pragma once

#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Sound on Android: every request goes to a static method of the host's Java class
// "org/bubble/engine/HostAudio" (SoundPool for effects, MediaPlayer for music there), through
// JniHelper, so that the library needs no native audio library. Paths are the game's asset names
// ("voice/btn.ogg"), which the Java side opens from the APK's assets. A failed call (no such
// class or method) plays nothing; the JNI facility logs it.
//
// On the desktop JniHelper reaches native functions registered under the same names, so the
// same device is tested there too.
class JniAudioDevice : public AudioDevice {
public:
    static constexpr const char* kClass = "org/bubble/engine/HostAudio";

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
};

}  // namespace engine
