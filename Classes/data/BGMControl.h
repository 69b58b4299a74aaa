#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// One entry of "voice/voice.json".
struct SOUNDPARAM {
    bool open = false;    // only open entries can be found by name
    std::string name;     // short name the game asks for
    std::string path;     // sound file
    int lastRequest = 1;  // time of the last request for the name, ms
    int timepiece = 0;    // "timepiece" seconds as ms; kept, not used by playback
};

// The one way the game makes sound: effects and music by short names, the two switches kept in
// step with the saved data, a 69 ms guard against restarting one effect file in a burst, and a
// queue that spaces out bomb sounds instead of dropping them.
//
// Mind the pairing the saved data relies on: the "music" switch (MUSIC_ON) governs the effects,
// the "sound" switch (SOUND_ON) the background music.
class BGMControl {
public:
    static BGMControl* sharedSoundControl();
    static void destroyInstance();

    // Plays a short sound; effects never loop, whatever the flag says.
    void playEffect(const std::string& name, bool loop = false);
    // Starts the next queued bomb sound when 69 ms have passed since the last one; every frame.
    void upPlayEffect();
    void playBackgroundMusic(const std::string& name, bool loop);
    void SetIsMusicOn(bool on);  // effects
    bool GetIsMusicOn() const { return effectsOn_; }
    void SetIsSoundOn(bool on);  // music
    bool GetIsSoundOn() const { return musicOn_; }
    void pullBackgroundMusic();
    // Resumes the paused music unless its switch is off or a hold keeps it paused.
    void resumeBackgroundMusic();
    // A screen that wants silence (the result dialog) holds the music paused without touching
    // the player's switch; it resumes when the last hold is released. Unpaired releases do nothing.
    void holdBackgroundMusic();
    void releaseBackgroundMusic();
    int getMusicHolds() const { return musicHolds_; }
    // The open entry of the name, with its last request set to time unless time is 0; without
    // one the second entry of the list, or an empty entry.
    SOUNDPARAM useNameFindPath(const std::string& name, int time);

    const std::vector<SOUNDPARAM>& getSoundList() const { return sounds_; }
    const std::string& getCurrentMusicName() const { return musicName_; }
    bool isMusicPlaying() const { return musicPlaying_; }
    size_t queuedBombSounds() const { return bombQueue_.size(); }

    // Milliseconds of the engine clock, kept in 31 bits as the timers expect.
    static int nowMillis();

private:
    BGMControl();
    void loadSoundList();
    void startEffect(const std::string& path);
    static bool atLeastGuardApart(int now, int then);

    bool effectsOn_ = true;
    bool musicOn_ = true;
    std::string musicName_;
    bool musicPlaying_ = false;
    int musicHolds_ = 0;
    std::vector<SOUNDPARAM> sounds_;
    int lastQueueTick_ = 0;
    std::map<std::string, int> lastStart_;  // effect path -> time of its last start
    std::deque<std::string> bombQueue_;
};
