/*
 * Sets up one editing session, shows its scene and clears everything away at the end. The session
 * is owned here, and the scene gets a raw pointer to it, so it has to live until close. The
 * working folder and the search path come before the scene, and the file watch starts only once
 * the scene stands.
 */
#include "app/desktop/editor/EditorLauncher.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/editor/EditorSession.h"
#include "app/desktop/editor/LevelReloader.h"
#include "app/desktop/editor/LevelEditorLayer.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "screens/TechnologyScene.h"

namespace {

std::unique_ptr<EditorSession> g_session;
std::string g_workDir;

}  // namespace

bool EditorLauncher::open(int level) {
    std::error_code error;
    // The process id in the name keeps two editors running at once out of each other's folder.
    g_workDir = (std::filesystem::temp_directory_path(error) / ("bubble-editor-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(g_workDir, error);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    // The first place makes the working copy win over a shipped level of the same name.
    paths.insert(paths.begin(), g_workDir + "/");
    files->setSearchPaths(paths);
    // The board's bubbles and pieces are animations: load every file the main scene would.
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    for (const std::string& animation : TechnologyScene::armatureFilesToLoad())
        armatures->addArmatureFileInfo(animation);
    g_session = std::make_unique<EditorSession>(level, BUBBLE_SOURCE_DIR "/assets-src/levels",
                                                BUBBLE_SOURCE_DIR "/Resources/EmigratedLeve", g_workDir);
    EditorSession::setCurrent(g_session.get());
    engine::Scene* scene = LevelEditorLayer::scene(g_session.get());
    // The session and the folder stay after this failure; close removes them.
    if (!scene) {
        engine::log("editor: the editor's screen cannot be built");
        return false;
    }
    engine::Director::getInstance()->replaceScene(scene);
    LevelReloader::startWatching(BUBBLE_SOURCE_DIR "/assets-src/levels", g_workDir);
    return true;
}

void EditorLauncher::close() {
    // The watch uses the working folder, so it ends before that folder is deleted.
    LevelReloader::stopWatching();
    // Closing the window does not ask: unsaved changes are kept beside the source instead.
    if (g_session && g_session->editor().isModified())
        g_session->keepUnsaved();
    // Cleared before the session is destroyed, so that current never returns a dangling pointer.
    EditorSession::setCurrent(nullptr);
    g_session.reset();
    if (!g_workDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_workDir, ignored);
        g_workDir.clear();
    }
}
