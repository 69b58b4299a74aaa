/*
 * Turns each request into an entry of one bounded list and keeps just enough music state to answer
 * queries. The action methods pass through record(), which is the one place that trims the list,
 * and then update the music flags if the call affects them. Nothing is loaded or checked on disk,
 * so a path that does not exist is recorded like any other.
 */
#include "engine/audio/RecordingAudioDevice.h"

namespace engine {

void RecordingAudioDevice::record(const std::string& call, const std::string& path, bool loop, float volume,
                                  unsigned id) {
    Request request;
    request.call = call;
    request.path = path;
    request.loop = loop;
    request.volume = volume;
    request.id = id;
    // Trimming happens before the append, so the newest request is kept. At 65536 entries the
    // oldest 32768 go and the list continues with 32769; dropping half at once avoids shifting the
    // whole list on every later call.
    if (requests_.size() >= kMaxKept) {
        std::size_t drop = kMaxKept / 2;
        requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
    requests_.push_back(request);
}

std::vector<RecordingAudioDevice::Request> RecordingAudioDevice::requestsOf(const std::string& call) const {
    std::vector<Request> matching;
    for (const Request& request : requests_) {
        if (request.call == call) {
            matching.push_back(request);
        }
    }
    return matching;
}

void RecordingAudioDevice::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path);
}

void RecordingAudioDevice::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path, loop);
    currentMusic_ = path;
    // An empty path is recorded too, but leaves no music playing.
    musicPlaying_ = !path.empty();
    musicPaused_ = false;
}

void RecordingAudioDevice::stopBackgroundMusic() {
    record("stopBackgroundMusic");
    currentMusic_.clear();
    musicPlaying_ = false;
    musicPaused_ = false;
}

// Paused music still counts as playing, as with SDL_mixer: it resumes where it stopped.
void RecordingAudioDevice::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Pausing with no music playing must not leave a paused flag behind.
    musicPaused_ = musicPlaying_;
}

void RecordingAudioDevice::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

void RecordingAudioDevice::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume", "", false, volume);
}

unsigned RecordingAudioDevice::playEffect(const std::string& path, bool loop) {
    // An empty path yields id 0 and uses up no number, so the ids of real effects stay
    // consecutive.
    unsigned id = path.empty() ? 0 : nextEffectId_++;
    record("playEffect", path, loop, 0, id);
    return id;
}

void RecordingAudioDevice::stopEffect(unsigned id) {
    record("stopEffect", "", false, 0, id);
}

void RecordingAudioDevice::stopAllEffects() {
    record("stopAllEffects");
}

void RecordingAudioDevice::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
}

void RecordingAudioDevice::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
}

void RecordingAudioDevice::setEffectsVolume(float volume) {
    record("setEffectsVolume", "", false, volume);
}

}  // namespace engine
