#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

// The registry of armatures: animation files are registered by path, armatures are then made
// by name (Armature::create). Armatures share the registered records read-only and keep them
// alive, so removing files never disturbs an armature that is already on the screen.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // Reads and registers every armature of the file (found through FileUtils). Registering a
    // path again does nothing. A missing or malformed file logs one line and registers nothing;
    // an armature whose name is already registered (from another file) is skipped with a log
    // line, the first one stays. Returns whether the path is registered afterwards.
    bool addArmatureFileInfo(const std::string& path);
    // The same for a file's text already in memory; `folder` is where its pictures are looked
    // up first and `key` stands in for the path (tools and tests).
    bool addArmatureFileFromText(const std::string& text, const std::string& folder, const std::string& key);
    // Forgets the armatures that the file registered.
    void removeArmatureFileInfo(const std::string& path);
    void removeAll();

    bool isFileRegistered(const std::string& path) const { return files_.count(path) != 0; }
    // Null when no registered file holds the armature.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    size_t getArmatureCount() const { return armatures_.size(); }

    // Logs "unknown armature"/"unknown movement" once per name, so a game that asks for the same
    // missing asset every frame does not flood the log.
    void logOnce(const std::string& message);

private:
    ArmatureDataManager() = default;
    void registerFile(ArmatureFileData& file, const std::string& folder, const std::string& key);

    std::map<std::string, std::vector<std::string>> files_;  // path -> armature names it added
    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    std::set<std::string> logged_;
};

}  // namespace engine
