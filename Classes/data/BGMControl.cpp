/*
 * Plays sounds by name, using a table read from a JSON list when the single instance is built. An
 * effect request is looked up, then either started at once, dropped because the same file started
 * too recently, or, for the bomb sound, queued. The queue only moves when `upPlayEffect()` is
 * called regularly, one sound at a time. Background music has its own on/off switch, a remembered
 * track name and a count of holds that keeps it paused.
 */
#include "data/BGMControl.h"

#include <cmath>

#include <rapidjson/document.h>

#include "data/GameLifetimes.h"
#include "data/UserData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFields.h"

namespace {
BGMControl* g_soundControl = nullptr;

const char* const kSoundListFile = "voice/voice.json";
const char* const kMusicName = "bgm";
const char* const kBombSoundPath = "voice/bubblebomb.mp3";
// Repeats of one effect file closer than this are dropped; bomb sounds are spaced by it.
const int kGuardMillis = 69;

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

int timepieceMillis(const engine::JsonFields& entry) {
    // Seconds become whole milliseconds with the fraction cut off: 0.0015 gives 1. The test is
    // written as a negated range so that NaN, which fails both comparisons, also ends as 0 instead
    // of reaching the cast.
    double millis = std::trunc(entry.getDouble("timepiece") * 1000.0);
    if (!(millis > -2147483648.0 && millis < 2147483647.0)) {
        return 0;
    }
    return static_cast<int>(millis);
}
}  // namespace

BGMControl* BGMControl::sharedSoundControl() {
    if (!g_soundControl) {
        g_soundControl = new BGMControl();
        // Registers the destroy function once per instance; it resets the pointer, so a later call
        // builds a new one.
        GameLifetimes::created(GameLifetimes::Singleton::BGMControl, &BGMControl::destroyInstance);
    }
    return g_soundControl;
}

void BGMControl::destroyInstance() {
    delete g_soundControl;
    g_soundControl = nullptr;
}

BGMControl::BGMControl() {
    UserData* user = UserData::sharedUserData();
    // The stored names run crosswise to the members: `IsMusicOn` governs effects and `IsSoundOn`
    // the background music. The two setters below use the same pairing, so change them together.
    effectsOn_ = user->GetIsMusicOn();
    musicOn_ = user->GetIsSoundOn();
    lastQueueTick_ = nowMillis();
    loadSoundList();
}

int BGMControl::nowMillis() {
    return static_cast<int>(engine::Clock::nowMillis() & 0x7FFFFFFF);
}

// The clock is kept in 31 bits, so it wraps every 24.8 days; the elapsed time is taken modulo
// 2^31 so that a guard never stays closed after the wrap.
bool BGMControl::atLeastGuardApart(int now, int then) {
    // Example across the wrap: then = 2147483640 and now = 80 give 88, which passes the guard,
    // where a plain signed difference would be hugely negative.
    const int elapsed =
        static_cast<int>((static_cast<unsigned>(now) - static_cast<unsigned>(then)) & 0x7FFFFFFFu);
    return elapsed >= kGuardMillis;
}

void BGMControl::loadSoundList() {
    rapidjson::Document doc;
    engine::JsonFieldReader::parseFile(kSoundListFile, doc);
    if (!doc.IsObject()) {
        return;
    }
    sounds_.clear();
    // A mistyped field reads as closed, empty or 0, and nothing is logged.
    engine::JsonFieldReader reader(engine::BadField::Zero);
    engine::JsonFields root(reader, doc);
    if (const rapidjson::Value* list = root.getArray("soundUrl")) {
        for (const rapidjson::Value& item : list->GetArray()) {
            engine::JsonFields fields = root.fieldsOf(item);
            SOUNDPARAM entry;
            entry.open = fields.getBool("open");
            entry.name = fields.getString("name");
            entry.path = fields.getString("path");
            entry.timepiece = timepieceMillis(fields);
            entry.lastRequest = 1;
            if (entry.name != kMusicName && !entry.path.empty()) {
                audio()->preloadEffect(entry.path);
            }
            // Closed entries and those without a path are stored too, so positions match the file;
            // the lookup's fallback depends on the second position.
            sounds_.push_back(entry);
        }
    }
    musicName_ = kMusicName;
}

// Returns a copy of the first open entry with this name. A non-zero `time` is stamped on the
// stored entry, while 0 leaves it alone.
SOUNDPARAM BGMControl::useNameFindPath(const std::string& name, int time) {
    for (SOUNDPARAM& entry : sounds_) {
        if (entry.open && entry.name == name) {
            if (time != 0) {
                entry.lastRequest = time;
            }
            return entry;
        }
    }
    // An unknown or closed name falls back to the list's second entry, whether that one is open or
    // not.
    return sounds_.size() >= 2 ? sounds_[1] : SOUNDPARAM();
}

void BGMControl::playEffect(const std::string& name, bool /*loop*/) {
    if (!effectsOn_) {
        return;
    }
    const int now = nowMillis();
    SOUNDPARAM entry = useNameFindPath(name, now);
    if (entry.path.empty()) {
        return;
    }
    // Bomb sounds are delayed, not dropped: five requested in one frame are all played, the last
    // at least 4 * 69 = 276 ms after the first.
    if (entry.path == kBombSoundPath) {
        bombQueue_.push_back(entry.path);
        return;
    }
    // The guard is kept by path, so two names that share a file also share its guard.
    auto last = lastStart_.find(entry.path);
    if (last != lastStart_.end() && !atLeastGuardApart(now, last->second)) {
        return;
    }
    startEffect(entry.path);
}

void BGMControl::startEffect(const std::string& path) {
    audio()->playEffect(path, false);
    lastStart_[path] = nowMillis();
}

void BGMControl::upPlayEffect() {
    const int now = nowMillis();
    if (!atLeastGuardApart(now, lastQueueTick_)) {
        return;
    }
    // The tick moves on even when the queue is empty, so a newly queued sound may still wait for
    // the current interval to pass.
    lastQueueTick_ = now;
    if (!bombQueue_.empty()) {
        // Copied before the pop, which destroys the queue's own string.
        std::string path = bombQueue_.front();
        bombQueue_.pop_front();
        audio()->playEffect(path, false);
    }
}

void BGMControl::playBackgroundMusic(const std::string& name, bool loop) {
    if (!musicOn_) {
        return;
    }
    SOUNDPARAM entry = useNameFindPath(name, 0);
    if (entry.path.empty()) {
        return;
    }
    // Remembered even while music is playing, although the running track is not changed;
    // `SetIsSoundOn(true)` starts this name after the music was switched off.
    musicName_ = name;
    if (!musicPlaying_) {
        audio()->playBackgroundMusic(entry.path, loop);
        audio()->setBackgroundMusicVolume(audio()->getBackgroundMusicVolume());
        musicPlaying_ = true;
    }
}

void BGMControl::SetIsSoundOn(bool on) {
    // Must be set before the call below, because `playBackgroundMusic()` returns at once while the
    // flag is off.
    musicOn_ = on;
    UserData::sharedUserData()->SetIsSoundOn(on);
    if (!on) {
        if (musicPlaying_) {
            audio()->stopBackgroundMusic();
        }
        musicPlaying_ = false;
    } else if (!musicPlaying_) {
        playBackgroundMusic(musicName_, true);
    }
}

void BGMControl::SetIsMusicOn(bool on) {
    effectsOn_ = on;
    UserData::sharedUserData()->SetIsMusicOn(on);
    if (!on) {
        audio()->stopAllEffects();
    }
}

void BGMControl::pullBackgroundMusic() {
    // Pauses without counting a hold, so a single `resumeBackgroundMusic()` can undo it.
    audio()->pauseBackgroundMusic();
}

void BGMControl::resumeBackgroundMusic() {
    if (!musicOn_ || musicHolds_ > 0) {
        return;
    }
    audio()->resumeBackgroundMusic();
    audio()->setBackgroundMusicVolume(audio()->getBackgroundMusicVolume());
}

void BGMControl::holdBackgroundMusic() {
    // Holds nest: only the first pauses, and after two holds the music waits for the second
    // release.
    if (musicHolds_++ == 0) {
        audio()->pauseBackgroundMusic();
    }
}

void BGMControl::releaseBackgroundMusic() {
    // A release without a hold is ignored, which keeps the count from going negative.
    if (musicHolds_ == 0) {
        return;
    }
    // Counted down before resuming, since `resumeBackgroundMusic()` refuses while a hold remains.
    if (--musicHolds_ == 0) {
        resumeBackgroundMusic();
    }
}
