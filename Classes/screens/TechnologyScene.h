#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "screens/UiDelegate.h"

namespace engine {
class Scene;
}
class BumperQiuStart;
class OperationLayer;
class WatchAndDownloadReward;

// The main scene: shows a loading picture while it registers every animation file and starts
// the music, then hosts the main menu or the level map and, above them, the free-coins dialog.
// The child screens report through UiDelegate and this scene swaps them.
class TechnologyScene : public engine::Layer, public UiDelegate {
public:
    enum UiType { kMainMenu = 0, kLevelMap = 1 };
    static constexpr int kLoadingBackgroundTag = 2233;
    static constexpr int kFreeCoinsZOrder = 35;
    static constexpr const char* kBackground = "MasterMap/bg_game&level&main.jpg";
    static constexpr const char* kLoadingCaption = "MasterMap/loading.png";
    static constexpr const char* kSpinner = "MasterMap/load_imge.png";
    static constexpr float kLoadCheckInterval = 0.1f;
    static constexpr float kLoadDelay = 0.2f;

    static engine::Scene* scene(int type);
    // The game's first scene: the main scene with its loading phase, then the main menu. The
    // program hands it to the application (AppDelegate) it creates.
    static engine::Scene* startScene();
    static TechnologyScene* create(int type);
    bool initWithType(int type);

    void initCurrentUi(int type);
    void removeThisNode(int code, engine::Node* node) override;
    void addVideoLoadFailLayer() override {}
    void keyBackClicked() override;
    void onExit() override;

    bool isLoaded() const { return loaded_; }
    int getUiType() const { return uiType_; }
    BumperQiuStart* getMainMenu() const { return mainMenu_; }
    OperationLayer* getLevelMap() const { return levelMap_; }
    WatchAndDownloadReward* getFreeCoinsDialog() const { return freeCoins_; }

    // The animation files one table row names: the pattern itself when the count is below 1,
    // else the pattern with n (1 to count) for its integer fields.
    static std::vector<std::string> armatureFilesOf(const std::string& pattern, int count);
    // Every animation file the game registers before its first screen, in registration order.
    static std::vector<std::string> armatureFilesToLoad();

    // The "LOADING" caption and the spinning wheel over a loading background picture.
    static void addLoadingCaption(engine::Node* picture);
    // Puts a picture at the window centre, stretched on each axis to the window size.
    static void fitToWindow(engine::Node* picture);

private:
    TechnologyScene() = default;

    void loadJson(float dt);
    void doLoadJson();
    void loadFinishedCall(float dt);
    void showMainMenu();
    void showLevelMap();
    void showFreeCoins();
    void closeGiftDialog(engine::Node* gift);

    int uiType_ = kMainMenu;
    bool loaded_ = false;
    BumperQiuStart* mainMenu_ = nullptr;           // child
    OperationLayer* levelMap_ = nullptr;           // child
    WatchAndDownloadReward* freeCoins_ = nullptr;  // child
};
