#pragma once

#include <string>

// `bubble --export-save FILE` and `bubble --import-save FILE`: copy the save in the save folder to
// or from a JSON file and exit, without a window and without starting the game.
class DesktopSaveTransfer {
public:
    static constexpr int kDone = 0;
    static constexpr int kFailed = 1;       // the save cannot be read or written, or FILE cannot be written
    static constexpr int kInvalidFile = 2;  // the file to import is missing, unreadable or not a save

    // `saveDir` empty: the default save folder. Messages go to stdout, errors to stderr.
    static int exportSave(const std::string& saveDir, const std::string& file);
    // A save with values is first exported beside the store (one backup, replaced by the next
    // import), so that importing the backup undoes the import.
    static int importSave(const std::string& saveDir, const std::string& file);

    // "UserDefault.sqlite.before-import.json" beside the store.
    static std::string backupPath(const std::string& storePath);
};
