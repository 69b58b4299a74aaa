#pragma once

#include <filesystem>
#include <string>

// Keeps a level played in the window in step with its files on disk, so a designer sees an
// edit without restarting the program: when the level's source (assets-src/levels/Level_<n>.txt)
// changes, its level file is made again into a working folder that stands first on the game's
// search paths; when the level file itself changes, any older working copy gives way to it. The
// game reads the level file at every start of the level, so the change plays from the next start
// (replay, next level, or F5, which starts it again at once).
class LevelReloader {
public:
    LevelReloader(std::string sourceDir, std::string workDir);

    // Looks at level `level`'s files; true when the level plays differently from its next start.
    // A source that cannot be read is reported in one log line and changes nothing.
    bool check(int level);

    // The reloader of the running window (--level N or the editor's play-tests), or null.
    static LevelReloader* current();
    // Starts watching the level being played in the window: the working folder (a temporary one
    // of its own when `workDir` is "") goes first on the search paths, the files are looked at
    // twice a second, and F5 restarts the level.
    static void startWatching(const std::string& sourceDir, std::string workDir = "");
    static void stopWatching();

private:
    std::filesystem::file_time_type sourceTime(int level) const;
    std::string workingCopy(int level) const;
    // The level file the working copy stands in front of ("" when there is none).
    std::string levelFile(int level) const;

    std::string sourceDir_;
    std::string workDir_;
    int level_ = 0;
    std::filesystem::file_time_type seenSource_{};
    std::filesystem::file_time_type seenLevelFile_{};
};
