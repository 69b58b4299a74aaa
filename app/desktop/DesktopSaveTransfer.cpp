#include "DesktopSaveTransfer.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/core/EngineLifetimes.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/KeyValueStoreTransfer.h"

namespace {

using engine::KeyValueStoreTransfer;

// Where the game keeps its store in that folder (or the default one).
std::string storePath(const std::string& saveDir) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!saveDir.empty())
        files->setWritablePath(saveDir);
    std::string path = files->getWritablePath() + "UserDefault.sqlite";
    engine::EngineLifetimes::destroyAll();
    return path;
}

bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

int DesktopSaveTransfer::exportSave(const std::string& saveDir, const std::string& file) {
    const std::string path = storePath(saveDir);
    if (!exists(path)) {  // opening it would make an empty store, and an empty backup
        std::fprintf(stderr, "bubble: there is no save at %s; nothing exported\n", path.c_str());
        return kFailed;
    }
    engine::KeyValueStore store(path);
    std::string error;
    if (KeyValueStoreTransfer::exportToFile(store, file, error) != KeyValueStoreTransfer::Result::Done) {
        std::fprintf(stderr, "bubble: export failed: %s\n", error.c_str());
        return kFailed;
    }
    std::printf("bubble: exported %zu keys from %s to %s\n", store.keysWithTypes().size(), path.c_str(),
                file.c_str());
    return kDone;
}

int DesktopSaveTransfer::importSave(const std::string& saveDir, const std::string& file) {
    std::string error, json;
    // The file is read and checked before the save is even opened: a bad file changes nothing at
    // all, and the backup below may be the very file being imported.
    if (KeyValueStoreTransfer::readImportFile(file, json, error) != KeyValueStoreTransfer::Result::Done ||
        KeyValueStoreTransfer::checkJson(json, error) != KeyValueStoreTransfer::Result::Done) {
        if (error.rfind(file, 0) != 0)
            error = file + ": " + error;
        std::fprintf(stderr, "bubble: import refused: %s\n", error.c_str());
        return kInvalidFile;
    }
    const std::string path = storePath(saveDir);
    engine::KeyValueStore store(path);
    const std::string backup = backupPath(path);
    const bool keepsBackup = !store.keysWithTypes().empty();
    // The save being replaced goes beside it first, so that importing the backup undoes this.
    if (keepsBackup && KeyValueStoreTransfer::exportToFile(store, backup, error) != KeyValueStoreTransfer::Result::Done) {
        std::fprintf(stderr, "bubble: import failed: the save it would replace cannot be kept: %s\n", error.c_str());
        return kFailed;
    }
    KeyValueStoreTransfer::Result result = KeyValueStoreTransfer::importJson(store, json, error);
    if (result != KeyValueStoreTransfer::Result::Done) {
        std::fprintf(stderr, "bubble: import failed: %s\n", error.c_str());
        return kFailed;
    }
    std::printf("bubble: imported %zu keys from %s into %s\n", store.keysWithTypes().size(), file.c_str(),
                path.c_str());
    if (keepsBackup)
        std::printf("bubble: the save it replaced is kept in %s (import that file to undo)\n", backup.c_str());
    return kDone;
}

std::string DesktopSaveTransfer::backupPath(const std::string& storePath) {
    return storePath + ".before-import.json";
}
