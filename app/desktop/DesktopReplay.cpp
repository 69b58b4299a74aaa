/*
 * Turns a level run into an input log and plays such a log back, with one state object carrying
 * everything between the static calls. For a replay, load() fills the options and a private save
 * folder, and start() then builds the player from the parsed log. For a recording, takeSave()
 * supplies the save that start() writes into the header of the new log. Both can be on at once,
 * and then the replayed input is recorded again. finish() writes the log and prints the result,
 * and cleanUp() undoes the clock and the folder.
 */
#include "app/desktop/DesktopReplay.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/desktop/DesktopOptions.h"
#include "core/LevelRunReport.h"
#include "data/LevelFileVersion.h"
#include "engine/core/Clock.h"
#include "engine/input/InputLog.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/KeyValueStoreTransfer.h"
#include "hud/PlayerAbilityLayer.h"

namespace {

// Lives from load() or takeSave() through to cleanUp(). The player and recorder exist only between
// start() and finish(), and a null pointer means that half is not in use.
struct ReplayState {
    engine::InputLog replayed;  // the log --replay plays
    bool replaying = false;
    std::string ownSaveDir;  // made for the replay, taken away after it
    std::unique_ptr<engine::InputPlayer> player;
    std::unique_ptr<engine::InputRecorder> recorder;
    std::string startSave;  // the save a recorded run starts from, as one line of JSON
    // The level's result on the last frame a level was running: a run that leaves the level
    // (through the result dialog, to the map or the next level) reports how the level ended.
    LevelRunResult lastInLevel;
    // Its address identifies the per-frame callback to the scheduler, in start() and again in
    // finish(); the value is not read.
    int watchTarget = 0;
};

// After every other per-frame update.
constexpr int kWatchPriority = 1000000;

ReplayState& state() {
    static ReplayState instance;
    return instance;
}

// Returns false in every case, so that a caller can report and fail in one return statement.
bool refuse(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "bubble: the replay \"%s\" is refused: %s\n", path.c_str(), why.c_str());
    return false;
}

// The whole text must be the number: "12x" stops at the x and is refused. Empty text needs its own
// test, since strtol would return 0 with `end` on the terminator and pass for a real zero. `out`
// is written only on success.
bool readWholeNumber(const std::string& text, long min, long max, long& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < min || value > max)
        return false;
    out = value;
    return true;
}

// "540x960" splits at the first x into 540 and 960. "540x960x2" fails, because "960x2" is not a
// whole number. Neither output changes unless both halves read.
bool readSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !readWholeNumber(text.substr(0, x), 1, 16384, w) ||
        !readWholeNumber(text.substr(x + 1), 1, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The same name DesktopSaveTransfer opens in the save folder; a save imported under another name
// would not be found there.
constexpr const char* kStoreFile = "UserDefault.sqlite";

// The export writes one key a line; JSON allows any blank between them, and a header value is
// one line.
std::string oneLine(std::string json) {
    // Replacing raw line breaks cannot alter a value, because JSON strings hold theirs as escapes.
    for (char& c : json) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return json;
}

// mkdtemp fills in the X's in place, so it needs the string's own buffer. The result ends in a
// slash because file names are appended to it directly; "" means failure.
std::string makeOwnSaveDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bubble-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return "";
    return pattern + "/";
}

}  // namespace

bool DesktopReplay::isAsked(const DesktopOptions& options) {
    return !options.recordPath.empty() || !options.replayPath.empty();
}

bool DesktopReplay::readHeader(const engine::InputLog& log, DesktopOptions& options, std::string& why) {
    long level = 0, seed = 0;
    int width = 0, height = 0;
    if (!readWholeNumber(log.header("level"), 1, 1000000, level))
        why = "the header has no level number (\"level N\")";
    else if (!readWholeNumber(log.header("seed"), LONG_MIN, LONG_MAX, seed))
        why = "the header has no seed (\"seed S\")";
    else if (!readSize(log.header("size"), width, height))
        why = "the header has no screen size (\"size WxH\")";
    else if (log.header("level-file").empty())
        why = "the header has no level-file version";
    else if (log.frameTime != kFrameTime)
        why = "it was recorded with another frame time than 1/60 s";
    else {
        // Reached only when every check has passed, which keeps `options` untouched on failure.
        // The level limit of 1000000 makes the narrowing to int lossless.
        options.level = static_cast<int>(level);
        options.seed = seed;
        options.hasSeed = true;
        options.width = width;
        options.height = height;
        // A picture of a replay may show an earlier frame than its last (--frames F).
        options.frames = options.framesGiven ? std::min(options.frames, log.frames) : log.frames;
        return true;
    }
    return false;
}

bool DesktopReplay::load(DesktopOptions& options) {
    ReplayState& s = state();
    std::ifstream in(options.replayPath, std::ios::binary);
    if (!in)
        return refuse(options.replayPath, "it cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!engine::InputLog::parse(text.str(), s.replayed, error) || !readHeader(s.replayed, options, error))
        return refuse(options.replayPath, error);
    const engine::InputLog& log = s.replayed;
    // Made only after the log has passed its checks, so a malformed log leaves no folder behind.
    s.ownSaveDir = makeOwnSaveDir();
    if (s.ownSaveDir.empty())
        return refuse(options.replayPath, "no folder for its save can be made");
    options.saveDir = s.ownSaveDir;
    if (log.hasHeader("save")) {
        // The store is scoped to this block, so it is closed again before the game opens the same
        // file.
        engine::KeyValueStore store(s.ownSaveDir + kStoreFile);
        if (engine::KeyValueStoreTransfer::importJson(store, log.header("save"), error) !=
            engine::KeyValueStoreTransfer::Result::Done) {
            DesktopReplay::cleanUp();
            return refuse(options.replayPath, "the save in its header does not read: " + error);
        }
    }
    s.startSave = log.header("save");  // a replay that records again starts from the same save
    // Set last: start() builds a player only after a load that succeeded in full.
    s.replaying = true;
    return true;
}

// Reads from the current writable path, so that path must be settled first. It overwrites the save
// that load() kept from a log.
void DesktopReplay::takeSave() {
    engine::KeyValueStore store(engine::FileUtils::getInstance()->getWritablePath() + kStoreFile);
    state().startSave = oneLine(engine::KeyValueStoreTransfer::exportJson(store));
}

bool DesktopReplay::checkLevelFile() {
    const ReplayState& s = state();
    // readHeader() has already accepted this text as a number in range, so atoi is enough here.
    const int level = std::atoi(s.replayed.header("level").c_str());
    const std::string file = LevelFileVersion::fileName(level);
    const std::string now = LevelFileVersion::of(level);
    const std::string then = s.replayed.header("level-file");
    // The logged version is never empty after readHeader(), so a missing level file, which gives
    // an empty `now`, cannot match.
    if (now == then)
        return true;
    std::fprintf(stderr,
                 "bubble: the replay is refused: it was recorded on another version of %s (the log "
                 "has %s, the file now is %s)\n",
                 file.c_str(), then.c_str(), now.empty() ? "missing" : now.c_str());
    return false;
}

void DesktopReplay::start(const DesktopOptions& options, engine::HeadlessBackend* backend) {
    ReplayState& s = state();
    engine::Director* director = engine::Director::getInstance();
    s.lastInLevel = LevelRunResult();
    // While no level runs, the callback leaves the last result as it was, which is what finish()
    // falls back on.
    director->getScheduler()->scheduleUpdate(&s.watchTarget, kWatchPriority, false, [](float) {
        // Read only if the level is left before the run ends: hashed only on frames that may be
        // its last.
        if (const PlayerAbilityLayer* hud = LevelRunReport::runningHud())
            state().lastInLevel =
                LevelRunReport::mayBeLeft(*hud) ? LevelRunReport::of(*hud) : LevelRunReport::summaryOf(*hud);
    });
    if (s.replaying) {
        s.player = std::make_unique<engine::InputPlayer>(director, s.replayed);
        engine::InputPlayer* player = s.player.get();
        // The hook keeps a plain pointer to the player, so no frame may run through it once
        // finish() has released the player. A window has no backend here and gets the same call
        // from beforeFrame().
        if (backend)
            backend->beforeFrame = [player] { player->deliverBeforeFrame(); };
    }
    if (!options.recordPath.empty()) {
        s.recorder = std::make_unique<engine::InputRecorder>(director);
        engine::InputLog& log = s.recorder->log();
        // These keys and the "WxH" form must stay in step with readHeader(), which refuses a log
        // lacking any of these four.
        log.setHeader("level", std::to_string(options.level));
        log.setHeader("seed", std::to_string(options.seed));
        log.setHeader("size", std::to_string(options.width) + "x" + std::to_string(options.height));
        log.setHeader("level-file", LevelFileVersion::of(options.level));
        if (!s.startSave.empty())
            log.setHeader("save", s.startSave);
        log.frameTime = kFrameTime;
    }
}

// Meaningful only after start(), which creates the player.
std::function<void()> DesktopReplay::beforeFrame() {
    engine::InputPlayer* player = state().player.get();
    if (!player)
        return {};
    return [player] { player->deliverBeforeFrame(); };
}

void DesktopReplay::useFrameClock() {
    // The sound guard's milliseconds follow the frames, not the machine, from the first scene on.
    engine::Clock::setSource([] {
        // Asks for an existing director so that reading the clock never creates one; until then
        // the time is 0. Frame 1 gives 16 ms and frame 90 gives 1500 ms, with fractions cut off.
        const engine::Director* director = engine::Director::getExistingInstance();
        const double frames = director ? director->getTotalFrames() : 0;
        return static_cast<int64_t>(frames * kFrameTime * 1000.0);
    });
}

bool DesktopReplay::finish(const DesktopOptions& options, unsigned frames, const std::string& skill) {
    ReplayState& s = state();
    engine::Director* director = engine::Director::getInstance();
    if (s.player)
        s.player->deliverBeforeFrame();  // what came as the recorded run ended
    bool written = true;
    if (s.recorder) {
        // Stopped after the player's last delivery, so that input can still reach a log being
        // recorded again.
        s.recorder->stop();
        std::ofstream out(options.recordPath, std::ios::binary | std::ios::trunc);
        out << s.recorder->log().toText();
        // Flushing before the test brings out errors that buffering would hide, such as a full
        // disk. A file that failed to open also tests false.
        out.flush();
        written = static_cast<bool>(out);
        if (!written)
            std::fprintf(stderr, "bubble: the input log cannot be written to \"%s\"\n",
                         options.recordPath.c_str());
    }
    {
        // A level still running reports itself; otherwise the last one watched does. If no level
        // ever ran, the line still names the level asked for. It is printed even when the log
        // could not be written.
        LevelRunResult result = LevelRunReport::ofRunningLevel();
        if (!result.inLevel && s.lastInLevel.inLevel)
            result = s.lastInLevel;
        if (!result.inLevel)
            result.level = options.level;
        std::printf("%s\n", result.toJson(options.seed, skill, frames).c_str());
        std::fflush(stdout);
    }
    director->getScheduler()->unscheduleUpdate(&s.watchTarget);
    s.player.reset();
    s.recorder.reset();
    return written;
}

void DesktopReplay::cleanUp() {
    // Comes before the early return because a plain recording has no folder of its own but may
    // have replaced the clock.
    engine::Clock::setSource(nullptr);
    ReplayState& s = state();
    if (s.ownSaveDir.empty())
        return;
    std::error_code ignored;
    // Deletes only a folder that makeOwnSaveDir() made, never the player's own. The error code
    // form does not throw on a failed removal, and clearing the path makes a second call harmless.
    std::filesystem::remove_all(s.ownSaveDir, ignored);
    s.ownSaveDir.clear();
}
