/*
 * Turns each audio request into a static call on the Java class named by kClass, pairing a method
 * name with its JNI signature. Requests without a result share one helper, while the two that
 * return a value call JniHelper directly with a local that already holds the quiet answer. The
 * object keeps no state of its own.
 */
#include "engine/audio/JniAudioDevice.h"

#include "engine/platform/JniHelper.h"

namespace engine {

namespace {

void call(const char* method, const char* signature, const JniArgs& args = {}) {
    JniHelper::callStaticVoidMethod(JniAudioDevice::kClass, method, signature, args);
}

}  // namespace

void JniAudioDevice::preloadBackgroundMusic(const std::string& path) {
    call("preloadBackgroundMusic", "(Ljava/lang/String;)V", {path});
}

void JniAudioDevice::playBackgroundMusic(const std::string& path, bool loop) {
    // The signature must agree with the argument list in order and type: String then Z here, for
    // path and loop.
    call("playBackgroundMusic", "(Ljava/lang/String;Z)V", {path, loop});
}

void JniAudioDevice::stopBackgroundMusic() {
    call("stopBackgroundMusic", "()V");
}

void JniAudioDevice::pauseBackgroundMusic() {
    call("pauseBackgroundMusic", "()V");
}

void JniAudioDevice::resumeBackgroundMusic() {
    call("resumeBackgroundMusic", "()V");
}

bool JniAudioDevice::isBackgroundMusicPlaying() const {
    // Starts as false, so a call that stores nothing reads as no music playing.
    bool playing = false;
    JniHelper::callStaticBooleanMethod(kClass, "isBackgroundMusicPlaying", "()Z", &playing);
    return playing;
}

void JniAudioDevice::setBackgroundMusicVolume(float volume) {
    call("setBackgroundMusicVolume", "(F)V", {volume});
}

unsigned JniAudioDevice::playEffect(const std::string& path, bool loop) {
    int id = 0;
    JniHelper::callStaticIntMethod(kClass, "playEffect", "(Ljava/lang/String;Z)I", &id, {path, loop});
    // Zero and negative results all become 0, the id for nothing playing: -1 gives 0, 7 gives 7.
    return id > 0 ? static_cast<unsigned>(id) : 0;
}

void JniAudioDevice::stopEffect(unsigned id) {
    call("stopEffect", "(I)V", {static_cast<int>(id)});
}

void JniAudioDevice::stopAllEffects() {
    call("stopAllEffects", "()V");
}

void JniAudioDevice::preloadEffect(const std::string& path) {
    call("preloadEffect", "(Ljava/lang/String;)V", {path});
}

void JniAudioDevice::unloadEffect(const std::string& path) {
    call("unloadEffect", "(Ljava/lang/String;)V", {path});
}

void JniAudioDevice::setEffectsVolume(float volume) {
    call("setEffectsVolume", "(F)V", {volume});
}

}  // namespace engine
