/*
 * Plays music and effects through SDL_mixer, reading files through FileUtils. Play and preload
 * requests both go through a lookup by path that loads on first use and remembers failures, so a
 * bad file costs one read and one log line. An effect id is tied to the mixer channel it started
 * on, and the id stays valid for stopping until that channel is given to another effect. open()
 * must succeed before a device exists, and the destructor undoes what it set up.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// Upper bound on effects sounding at once; music has its own stream and takes none of these
// channels.
constexpr int kChannels = 16;

SDL_RWops* memoryStream(const std::string& bytes) {
    return bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}
constexpr int kSampleRate = 44100;
constexpr int kChunkSize = 1024;

int mixerVolume(float volume) {
    if (!(volume > 0))
        return 0;
    return volume >= 1 ? MIX_MAX_VOLUME : static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no sound output (%s); playing silently", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        log("Audio: no sound output (%s); playing silently", Mix_GetError());
        // A failed open undoes the earlier steps in reverse, leaving the audio subsystem as it was
        // before the call.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::MixerAudioDevice() {
    int channels = Mix_AllocateChannels(kChannels);
    // Sized by the count the mixer really allocated, so that channel numbers index it directly; 0
    // marks a channel that has not started an effect yet.
    channelEffect_.assign(static_cast<size_t>(channels), 0);
}

MixerAudioDevice::~MixerAudioDevice() {
    // Playback stops first, since channels and the music stream read from the chunks and music
    // freed below. Those in turn must be freed before the mixer closes. musicBytes_ is a member
    // and so is still alive while this body runs.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : effects_)
        Mix_FreeChunk(entry.second);
    for (auto& entry : musics_)
        Mix_FreeMusic(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- music ---

Mix_Music* MixerAudioDevice::music(const std::string& path) {
    auto found = musics_.find(path);
    if (found != musics_.end())
        return found->second;
    if (path.empty() || missingMusic_.count(path))
        return nullptr;
    // Read through FileUtils (a folder or an archive); the stream decodes from these bytes while
    // it plays, so they stay as long as the music does.
    std::string bytes;
    const bool read = FileUtils::getInstance()->getFileData(path, "rb", bytes);
    // The final 1 hands the stream to SDL_mixer, which closes it, also when loading fails.
    Mix_Music* loaded = read ? Mix_LoadMUS_RW(memoryStream(bytes), 1) : nullptr;
    if (!loaded) {
        log("Audio: music \"%s\" cannot be played: %s", path.c_str(), read ? Mix_GetError() : "not found");
        missingMusic_[path] = true;
        return nullptr;
    }
    musics_[path] = loaded;
    musicBytes_[path] = std::move(bytes);
    return loaded;
}

void MixerAudioDevice::preloadBackgroundMusic(const std::string& path) {
    music(path);
}

void MixerAudioDevice::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* stream = music(path);
    if (!stream)
        return;
    // The loop counts differ between the two calls: for music 1 means play once, while for a
    // channel in playEffect 0 does. In both, -1 repeats until stopped.
    if (Mix_PlayMusic(stream, loop ? -1 : 1) != 0)
        log("Audio: music \"%s\" cannot start: %s", path.c_str(), Mix_GetError());
}

void MixerAudioDevice::stopBackgroundMusic() {
    Mix_HaltMusic();
}

void MixerAudioDevice::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void MixerAudioDevice::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

// Paused music still counts as playing, as on the phone.
bool MixerAudioDevice::isBackgroundMusicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

void MixerAudioDevice::setBackgroundMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

// --- effects ---

Mix_Chunk* MixerAudioDevice::effect(const std::string& path) {
    auto found = effects_.find(path);
    if (found != effects_.end())
        return found->second;
    if (path.empty() || missingEffects_.count(path))
        return nullptr;
    // Effects are decoded whole at once: the bytes may go right after.
    std::string bytes;
    const bool read = FileUtils::getInstance()->getFileData(path, "rb", bytes);
    Mix_Chunk* loaded = read ? Mix_LoadWAV_RW(memoryStream(bytes), 1) : nullptr;
    if (!loaded) {
        log("Audio: effect \"%s\" cannot be played: %s", path.c_str(), read ? Mix_GetError() : "not found");
        missingEffects_[path] = true;
        return nullptr;
    }
    effects_[path] = loaded;
    return loaded;
}

unsigned MixerAudioDevice::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* chunk = effect(path);
    if (!chunk)
        return 0;
    // Channel -1 asks the mixer for the first free channel; it returns -1 when there is none.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelEffect_.size()))
        return 0;  // every channel busy: the effect is dropped, as a phone would
    // Sets the current effects volume on the channel that was just chosen.
    Mix_Volume(channel, effectsVolume_);
    unsigned id = nextEffectId_++;
    // Skips 0 when the counter wraps, because 0 means nothing plays: after 4294967295 the next id
    // is 1.
    if (nextEffectId_ == 0)
        nextEffectId_ = 1;
    // Overwrites the id of the effect that used this channel before, so stopping that older id can
    // no longer silence the new one.
    channelEffect_[static_cast<size_t>(channel)] = id;
    return id;
}

int MixerAudioDevice::channelOf(unsigned id) const {
    // 0 must be turned away before the search, or it would match the first channel that has not
    // been used.
    if (id == 0)
        return -1;
    for (size_t channel = 0; channel < channelEffect_.size(); ++channel) {
        if (channelEffect_[channel] == id)
            return static_cast<int>(channel);
    }
    return -1;
}

bool MixerAudioDevice::isEffectPlaying(unsigned id) const {
    int channel = channelOf(id);
    // The id stays recorded after the sound ends, so the mixer has to be asked whether the channel
    // is still active.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioDevice::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_HaltChannel(channel);
}

void MixerAudioDevice::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void MixerAudioDevice::preloadEffect(const std::string& path) {
    effect(path);
}

void MixerAudioDevice::unloadEffect(const std::string& path) {
    // Forgetting the failure lets the next play or preload try the file again, for instance once
    // it exists.
    missingEffects_.erase(path);
    auto found = effects_.find(path);
    if (found == effects_.end())
        return;
    // A chunk must not be freed while a channel still reads it.
    for (int channel = 0; channel < static_cast<int>(channelEffect_.size()); ++channel) {
        // The mixer reports the last chunk of a channel even after it finished; halting an idle
        // channel does nothing.
        if (Mix_GetChunk(channel) == found->second)
            Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(found->second);
    effects_.erase(found);
}

void MixerAudioDevice::setEffectsVolume(float volume) {
    effectsVolume_ = mixerVolume(volume);
    // Channel -1 applies the volume to all channels, so effects already sounding change too.
    Mix_Volume(-1, effectsVolume_);
}

}  // namespace engine
