/*
 * Keeps the process-wide table of armature records and the list of names each file contributed. A
 * path is read to text, parsed into a temporary record, and only then moved into the two maps, so
 * a failed read or parse leaves them unchanged. The maps must change together: removal relies on a
 * file's list naming exactly the armatures it added. Records are handed out as shared pointers to
 * const data, so erasing one here only drops the registry's own reference.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureFileParser.h"
#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// Returns a reference to the pointer so that getInstance() and destroyInstance() can both assign
// it. After a destroy it is null again, and the next getInstance() builds a fresh, empty registry.
ArmatureDataManager*& instance() {
    static ArmatureDataManager* manager = nullptr;
    return manager;
}

// Keeps the trailing slash, since the folder is later joined by plain concatenation:
// "anim/hero.json" gives "anim/", and "hero.json" gives "".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Pictures are looked up beside the animation file first, then as written (paths like
// "Ray/xxx.png" that name a shared picture folder).
std::string resolvePicturePath(const std::string& folder, const std::string& path) {
    // Paths starting with a slash skip the folder lookup. A picture not found beside the file is
    // no error here; its path is passed on as written.
    if (!folder.empty() && !path.empty() && path[0] != '/') {
        std::string beside = folder + path;
        if (FileUtils::getInstance()->isFileExist(beside))
            return beside;
    }
    return path;
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!instance()) {
        instance() = new ArmatureDataManager();
        EngineLifetimes::created(EngineLifetimes::Singleton::ArmatureDataManager, &ArmatureDataManager::destroyInstance);
    }
    return instance();
}

void ArmatureDataManager::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    if (isFileRegistered(path))
        return true;
    std::string text;
    if (path.empty() || !FileUtils::getInstance()->getFileData(path, "r", text)) {
        log("ArmatureDataManager: animation file \"%s\" not found", path.c_str());
        return false;
    }
    return addArmatureFileFromText(text, folderOf(path), path);
}

// `folder` must be empty or end in a slash. The key is checked again because this can be called
// directly, without addArmatureFileInfo().
bool ArmatureDataManager::addArmatureFileFromText(const std::string& text, const std::string& folder,
                                                  const std::string& key) {
    if (isFileRegistered(key))
        return true;
    ArmatureFileData file;
    std::string error;
    if (!ArmatureFileParser::parse(text, file, error)) {
        log("ArmatureDataManager: animation file \"%s\" is malformed (%s); nothing registered", key.c_str(),
            error.c_str());
        return false;
    }
    registerFile(file, folder, key);
    return true;
}

void ArmatureDataManager::registerFile(ArmatureFileData& file, const std::string& folder,
                                       const std::string& key) {
    // Creates the entry even if every armature below is skipped, so the path still counts as
    // registered.
    std::vector<std::string>& names = files_[key];
    for (ArmatureData& armature : file.armatures) {
        if (armatures_.count(armature.name)) {
            log("ArmatureDataManager: armature \"%s\" of \"%s\" is already registered; the first one stays",
                armature.name.c_str(), key.c_str());
            // Skipping before the name is listed keeps removal of this file from erasing the
            // armature that another one registered.
            continue;
        }
        for (auto& entry : armature.pictures)
            entry.second.resolvedPath = resolvePicturePath(folder, entry.second.path);
        // Copied first because the move below empties the record, its name included.
        std::string name = armature.name;
        names.push_back(name);
        armatures_[name] = std::make_shared<const ArmatureData>(std::move(armature));
    }
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    auto file = files_.find(path);
    if (file == files_.end())
        return;
    for (const std::string& name : file->second)
        armatures_.erase(name);
    files_.erase(file);
}

void ArmatureDataManager::removeAll() {
    files_.clear();
    armatures_.clear();
    // Clearing this lets messages already logged appear once more; removing a single file does
    // not.
    logged_.clear();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto found = armatures_.find(name);
    return found == armatures_.end() ? nullptr : found->second;
}

void ArmatureDataManager::logOnce(const std::string& message) {
    // The whole message is the key, so text that varies between calls would be logged each time.
    // It goes through "%s" because a name in it may contain a percent sign.
    if (logged_.insert(message).second)
        log("%s", message.c_str());
}

}  // namespace engine
