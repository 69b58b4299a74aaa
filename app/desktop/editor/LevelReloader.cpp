/*
 * Twice a second, compares the file times of the current level's text source and its built JSON
 * with those last seen. A changed source is converted to JSON in a work directory that stands
 * first in the search paths, so it is found before the built file; a changed built file deletes
 * that copy instead. F5 is only noted by the event watch and acted on in the next timer tick.
 * startWatching sets all this up once, and stopWatching undoes the watch, the timer and a work
 * directory made here.
 */
#include "app/desktop/editor/LevelReloader.h"

#include <SDL.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "app/desktop/editor/LevelSource.h"
#include "app/desktop/editor/RunWatcher.h"
#include "data/UserData.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/storage/FileUtils.h"
#include "screens/DeveloperScreens.h"

namespace {

std::unique_ptr<LevelReloader> g_reloader;
std::string g_ownWorkDir;  // made by startWatching itself, removed by stopWatching
// Only its address matters: with kWatchKey it identifies the timer, so unscheduling must pass the
// same pair.
int g_target = 0;
bool g_restartAsked = false;
constexpr const char* kWatchKey = "level_reloader";
constexpr float kInterval = 0.5f;

// A missing file or an empty path gives the default time, so a file that appears or vanishes also
// counts as a change.
std::filesystem::file_time_type timeOf(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    return error ? std::filesystem::file_time_type{} : time;
}

int watchKeys(void*, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_F5 && !event->key.repeat)
        g_restartAsked = true;
    return 0;
}

}  // namespace

LevelReloader::LevelReloader(std::string sourceDir, std::string workDir)
    : sourceDir_(std::move(sourceDir)), workDir_(std::move(workDir)) {}

std::filesystem::file_time_type LevelReloader::sourceTime(int level) const {
    return timeOf(sourceDir_ + "/Level_" + std::to_string(level) + ".txt");
}

// The part after the work directory must match the name built in levelFile, or the copy would not
// take the level file's place.
std::string LevelReloader::workingCopy(int level) const {
    return workDir_ + "/EmigratedLeve/Level_" + std::to_string(level) + ".json";
}

std::string LevelReloader::levelFile(int level) const {
    const std::string name = "EmigratedLeve/Level_" + std::to_string(level) + ".json";
    // The work directory is skipped, spelled with the slash startWatching adds. Otherwise a fresh
    // working copy would look like a changed level file, and the next check would delete it.
    for (const std::string& path : engine::FileUtils::getInstance()->getSearchPaths())
        if (path != workDir_ + "/" && std::filesystem::exists(path + name))
            return path + name;
    return "";
}

bool LevelReloader::check(int level) {
    const auto source = sourceTime(level);
    const auto file = timeOf(levelFile(level));
    // Only one level is remembered: playing 5, then 6, then 5 again takes a new baseline for 5.
    if (level != level_) {
        // A level seen for the first time plays as it stands; only later edits count.
        level_ = level;
        seenSource_ = source;
        seenLevelFile_ = file;
        return false;
    }
    bool changed = false;
    // Handled before the source, so when both changed since the last check the old copy goes first
    // and a new one is then written from the source.
    if (file != seenLevelFile_) {
        // The level file was rebuilt or edited itself: it wins over an older working copy.
        seenLevelFile_ = file;
        std::error_code ignored;
        std::filesystem::remove(workingCopy(level), ignored);
        engine::log("level %d: its level file changed on disk; it plays anew from the next start (F5: now)", level);
        changed = true;
    }
    if (source == seenSource_)
        return changed;
    // Stored before parsing, so a source with an error is reported once per save and not at every
    // tick.
    seenSource_ = source;
    const std::string path = sourceDir_ + "/Level_" + std::to_string(level) + ".txt";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    LevelSource parsed;
    std::string error, json;
    // Evaluated left to right: parsing needs a readable file, conversion needs a successful parse,
    // and an empty result means failure.
    if (!in || !LevelSource::parse(text.str(), parsed, error) || (json = parsed.toLevelFile(error)).empty()) {
        engine::log("level %d: %s changed but cannot be read (%s); the level plays as before", level, path.c_str(),
                    error.empty() ? "unreadable" : error.c_str());
        return changed;
    }
    std::error_code ignored;
    std::filesystem::create_directories(workDir_ + "/EmigratedLeve", ignored);
    // The temporary stream closes at the end of this statement, so the copy is written out before
    // the caller can restart the level.
    std::ofstream(workingCopy(level), std::ios::binary | std::ios::trunc) << json;
    engine::log("level %d: its source changed on disk; it plays anew from the next start (F5: now)", level);
    return true;
}

LevelReloader* LevelReloader::current() {
    return g_reloader.get();
}

void LevelReloader::startWatching(const std::string& sourceDir, std::string workDir) {
    if (g_reloader)
        return;
    if (workDir.empty()) {
        std::error_code ignored;
        // The process id keeps two running games from sharing a directory.
        workDir = (std::filesystem::temp_directory_path(ignored) / ("bubble-level-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(workDir, ignored);
        g_ownWorkDir = workDir;
    }
    g_reloader = std::make_unique<LevelReloader>(sourceDir, workDir);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    const std::string first = workDir + "/";
    // stopWatching leaves the search path in place, so a new start with the same directory must
    // not insert it twice.
    if (paths.empty() || paths.front() != first) {
        paths.insert(paths.begin(), first);
        files->setSearchPaths(paths);
    }
    SDL_AddEventWatch(&watchKeys, nullptr);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->schedule(
        [](float) {
            if (!g_reloader)
                return;
            const int level = UserData::sharedUserData()->currentLevel;
            // Checked before F5 is served, so a restart in the same tick already gets the new
            // copy.
            if (level > 0)
                g_reloader->check(level);
            // Only a level being played starts again: on the editor's screen F5 is its play-test,
            // and a menu or the map has no level to start.
            if (g_restartAsked && level > 0 && RunWatcher::levelShown())
                DeveloperScreens::openLevel(level);
            // Cleared even when nothing was restarted; otherwise an F5 pressed in a menu would
            // restart the next level opened.
            g_restartAsked = false;
        },
        &g_target, kWatchKey, kInterval, engine::Scheduler::kRepeatForever, 0, false);
}

void LevelReloader::stopWatching() {
    if (!g_reloader)
        return;
    SDL_DelEventWatch(&watchKeys, nullptr);
    // At shutdown the director may already be gone, and then there is no timer left to remove.
    if (engine::Director* director = engine::Director::getExistingInstance())
        director->getScheduler()->unschedule(kWatchKey, &g_target);
    g_reloader.reset();
    // Set only for a directory made here; one passed in by the caller is never deleted.
    if (!g_ownWorkDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_ownWorkDir, ignored);
        g_ownWorkDir.clear();
    }
}
