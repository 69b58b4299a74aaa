#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/desktop/editor/EditorSession.h"
#include "app/desktop/editor/LevelEditorLayer.h"
#include "app/desktop/editor/LevelPreview.h"
#include "app/desktop/editor/LevelReloader.h"
#include "data/CustomsJsonData.h"
#include "board/ExhibitionMapLayer.h"
#include "board/Shoot.h"
#include "screens/DeveloperScreens.h"
#include "tests/board/BoardSceneTestSupport.h"

namespace {

constexpr int kLevel = 3;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The editor on a copy of a shipped level's source, in folders of the test's own, on the side-bar
// screen the editor opens with.
class LevelEditorScreenTest : public boardscene::BoardSceneTest {
protected:
    void SetUp() override {
        boardscene::BoardSceneTest::SetUp();
        root_ = std::filesystem::temp_directory_path() / ("editor-test-" + std::to_string(::getpid()));
        for (const char* folder : {"sources", "levels", "work"})
            std::filesystem::create_directories(root_ / folder);
        writeFile(sources() + "/Level_3.txt",
                  readFile(BUBBLE_SOURCE_DIR "/assets-src/levels/Level_" + std::to_string(kLevel) + ".txt"));
        useSearchPaths({work() + "/", BUBBLE_SOURCE_DIR "/Resources/", BUBBLE_GENERATED_DIR "/"});
        engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
        for (const std::string& file : TechnologyScene::armatureFilesToLoad())
            armatures->addArmatureFileInfo(file);
    }

    void TearDown() override {
        session_.reset();
        boardscene::BoardSceneTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::string sources() const { return (root_ / "sources").string(); }
    std::string levels() const { return (root_ / "levels").string(); }
    std::string work() const { return (root_ / "work").string(); }

    EditorSession& session() {
        if (!session_)
            session_ = std::make_unique<EditorSession>(kLevel, sources(), levels(), work());
        return *session_;
    }

    LevelEditorLayer* openScreen() {
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(1280, 960);
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
        GlobalData::sharedGlobalData()->haveSideBar = true;
        engine::Scene* scene = LevelEditorLayer::scene(&session());
        director->runWithScene(scene);
        step(2);
        return dynamic_cast<LevelEditorLayer*>(scene->getChildren().front());
    }

    // Where the cell's bubble is drawn on the screen.
    engine::Vec2 screenPointOf(LevelEditorLayer* editor, int row, int col) const {
        return editor->board()->convertToWorldSpace(editor->board()->getPosByRowAndCol(row, col));
    }

    std::filesystem::path root_;
    std::unique_ptr<EditorSession> session_;
};

}  // namespace

TEST_F(LevelEditorScreenTest, SavingWritesTheSourceAndLevelFileThatLoadBackUnchanged) {
    LevelEditor& editor = session().editor();
    ASSERT_TRUE(editor.paint(EditorBrush::gem(4), 12, 5));
    ASSERT_TRUE(editor.paint(EditorBrush::piece("star"), 12, 5));
    ASSERT_TRUE(editor.change([](LevelSource& level) { level.shots = 33; }));
    std::string message;
    ASSERT_TRUE(session().save(message)) << message;
    EXPECT_FALSE(editor.isModified());

    const LevelSource saved = editor.level();
    std::string error;
    EXPECT_EQ(readFile(sources() + "/Level_3.txt"), saved.write());
    EXPECT_EQ(readFile(levels() + "/Level_3.json"), saved.toLevelFile(error)) << error;
    // The kept comment still names the level.
    EXPECT_EQ(saved.comments.front().rfind("# Level 3", 0), 0u);

    EditorSession reopened(kLevel, sources(), levels(), work());
    EXPECT_EQ(reopened.editor().level(), saved);
    EXPECT_FALSE(reopened.editor().isModified());
}

TEST_F(LevelEditorScreenTest, TheLintersFindingsReachTheEditorAtTheirCells) {
    // A bubble far below the rest hangs from nothing.
    ASSERT_TRUE(session().editor().paint(EditorBrush::bubble("red"), 30, 4));
    session().lint();
    bool found = false;
    for (const LevelFinding& finding : session().findings()) {
        int row = -1, col = -1;
        if (EditorSession::findingCell(finding, row, col) && row == 30 && col == 4)
            found = true;
    }
    EXPECT_TRUE(found) << "no finding names row 30, column 4";

    LevelEditorLayer* editor = openScreen();
    ASSERT_NE(editor, nullptr);
    const auto& marked = editor->markedCells();
    EXPECT_NE(std::find(marked.begin(), marked.end(), std::make_pair(30, 4)), marked.end());
}

TEST_F(LevelEditorScreenTest, DrawsTheLevelWithTheGamesBoardAndPaintsWhereClicked) {
    LevelEditorLayer* editor = openScreen();
    ASSERT_NE(editor, nullptr);
    ExhibitionMapLayer* board = editor->board();
    ASSERT_NE(board, nullptr);
    // Every bubble of the source stands in its cell on the game's own board.
    for (const auto& [cell, bubble] : session().editor().level().bubbles) {
        Shoot* shown = board->getBubble(cell.first, cell.second);
        ASSERT_NE(shown, nullptr) << "row " << cell.first << ", column " << cell.second;
        EXPECT_EQ(shown->getBubbleData().key, bubble.key);
    }

    // A click on an empty cell paints it with the chosen brush (the first: red).
    const int row = session().editor().level().lastRow() + 1, col = 3;
    int hitRow = -1, hitCol = -1;
    ASSERT_TRUE(editor->cellAt(screenPointOf(editor, row, col), hitRow, hitCol));
    EXPECT_EQ(hitRow, row);
    EXPECT_EQ(hitCol, col);
    tap(screenPointOf(editor, row, col));
    step();
    EXPECT_EQ(session().editor().level().tokenAt(row, col), "r");
    ASSERT_NE(editor->board()->getBubble(row, col), nullptr);

    // A drag along the row paints every cell it passes in one undo step.
    press(screenPointOf(editor, row, 5));
    for (int c = 6; c <= 8; ++c) {
        drag(screenPointOf(editor, row, c));
        step();
    }
    release(screenPointOf(editor, row, 8));
    step();
    for (int c = 5; c <= 8; ++c)
        EXPECT_EQ(session().editor().level().tokenAt(row, c), "r");
    editor->handleKey(SDLK_z, KMOD_LCTRL);
    step();
    for (int c = 5; c <= 8; ++c)
        EXPECT_EQ(session().editor().level().tokenAt(row, c), ".");
    EXPECT_EQ(session().editor().level().tokenAt(row, col), "r");
    editor->handleKey(SDLK_y, KMOD_LCTRL);
    EXPECT_EQ(session().editor().level().tokenAt(row, 8), "r");

    // Far off the board nothing is painted.
    EXPECT_FALSE(editor->cellAt(engine::Vec2(-500, -500), hitRow, hitCol));
}

TEST_F(LevelEditorScreenTest, KeysReachEverySetting) {
    LevelEditorLayer* editor = openScreen();
    ASSERT_NE(editor, nullptr);
    const int shots = session().editor().level().shots;
    editor->handleKey(SDLK_EQUALS, 0);                    // shots + 1
    editor->handleKey(SDLK_EQUALS, KMOD_LSHIFT);          // shots + 10
    EXPECT_EQ(session().editor().level().shots, shots + 11);
    editor->handleKey(SDLK_TAB, 0);                       // the goal type
    editor->handleKey(SDLK_EQUALS, 0);
    EXPECT_EQ(session().editor().level().goalType, LevelSource::kGems);
    EXPECT_EQ(session().editor().level().goalKey, "gemgoal");
    // The cursor and Space paint without a mouse; ] chooses the next brush.
    editor->handleKey(SDLK_RIGHTBRACKET, 0);
    EXPECT_EQ(session().brush().key, "yellow");
    for (int i = 0; i < 12; ++i)
        editor->handleKey(SDLK_DOWN, 0);
    editor->handleKey(SDLK_SPACE, 0);
    EXPECT_EQ(session().editor().level().tokenAt(12, 0), "y");
    editor->handleKey(SDLK_DELETE, 0);
    EXPECT_EQ(session().editor().level().tokenAt(12, 0), ".");
}

// The preview's screen is tall enough for every row: each bubble of a deep level is drawn inside
// it, none below its bottom edge as in the game's scrolling band.
TEST_F(LevelEditorScreenTest, APreviewShowsEveryRowOfADeepLevel) {
    constexpr int kDeepLevel = 20;
    const int height = LevelPreview::screenHeightFor(kDeepLevel);
    EXPECT_GT(height, 1280);
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(LevelPreview::kWidth, static_cast<float>(height));
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    GlobalData::sharedGlobalData()->haveSideBar = false;
    engine::Scene* scene = LevelPreview::scene(kDeepLevel);
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
    step(2);
    ExhibitionMapLayer* board = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<ExhibitionMapLayer*>(child))
            board = found;
    ASSERT_NE(board, nullptr);
    const float visibleHeight = director->getVisibleSize().height;
    int bubbles = 0, deepest = 0;
    for (int row = 0; row < 200; ++row)
        for (int col = 0; col < (row % 2 == 0 ? 11 : 10); ++col) {
            if (!board->getBubble(row, col))
                continue;
            const engine::Vec2 at = board->convertToWorldSpace(board->getPosByRowAndCol(row, col));
            EXPECT_GT(at.y, 30.0f) << "row " << row << " is below the picture";
            EXPECT_LT(at.y, visibleHeight) << "row " << row << " is above the picture";
            ++bubbles;
            deepest = std::max(deepest, row);
        }
    EXPECT_GT(bubbles, 0);
    EXPECT_GT(deepest, 22);  // deeper than the game's one screen shows
}

// An edited source plays from the level's next start; a level file rebuilt afterwards wins over
// that working copy; a broken source changes nothing.
TEST_F(LevelEditorScreenTest, LevelsPlayTheirFilesAsTheyAreOnDiskAtTheirNextStart) {
    // The level file in a game-data folder of the test's own, behind the working folder.
    const std::string source = sources() + "/Level_3.txt";
    std::filesystem::create_directories(root_ / "data" / "EmigratedLeve");
    const std::string levelFile = (root_ / "data" / "EmigratedLeve" / "Level_3.json").string();
    writeFile(levelFile, readFile(BUBBLE_SOURCE_DIR "/Resources/EmigratedLeve/Level_3.json"));
    useSearchPaths({work() + "/", (root_ / "data").string() + "/", BUBBLE_SOURCE_DIR "/Resources/"});
    auto shotsNow = [] {
        CustomsJsonData::getInstance()->InitLveleData(kLevel);
        return CustomsJsonData::getInstance()->ballNumber;
    };
    auto touch = [](const std::string& path, int seconds) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                                   std::chrono::seconds(seconds));
    };
    LevelReloader reloader(sources(), work());
    const int shipped = shotsNow();
    EXPECT_FALSE(reloader.check(kLevel));  // first sight: as it stands

    LevelSource edited;
    std::string error;
    ASSERT_TRUE(LevelSource::parse(readFile(source), edited, error)) << error;
    edited.shots = shipped + 7;
    writeFile(source, edited.write());
    touch(source, 1);
    EXPECT_TRUE(reloader.check(kLevel));
    EXPECT_EQ(shotsNow(), shipped + 7);
    EXPECT_FALSE(reloader.check(kLevel));  // nothing new

    writeFile(source, "shots many\n");
    touch(source, 2);
    EXPECT_FALSE(reloader.check(kLevel));
    EXPECT_EQ(shotsNow(), shipped + 7);

    touch(levelFile, 3);
    EXPECT_TRUE(reloader.check(kLevel));
    EXPECT_EQ(shotsNow(), shipped);
}

// F5 plays the level as it stands (unsaved changes included); leaving the level brings the editor
// back with the level as it was left.
TEST_F(LevelEditorScreenTest, APlayTestPlaysTheEditedLevelAndComesBack) {
    LevelEditorLayer* editor = openScreen();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(session().editor().change([](LevelSource& level) { level.shots = 42; }));
    editor->handleKey(SDLK_F5, 0);
    auto runningHud = [] {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        auto* game = running ? dynamic_cast<PlayerAbilityScene*>(running->getChildByTag(GameTags::kGameLayer)) : nullptr;
        return game ? game->getHud() : nullptr;
    };
    ASSERT_TRUE(stepUntil([&] { return runningHud() != nullptr; }, 600)) << "the level never started";
    EXPECT_EQ(CustomsJsonData::getInstance()->ballNumber, 42);
    step(10);
    // Out of the level (as through the pause dialog): the editor is back.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    ASSERT_TRUE(stepUntil(
        [] {
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            return running && !running->getChildren().empty() &&
                   dynamic_cast<LevelEditorLayer*>(running->getChildren().front()) != nullptr;
        },
        120));
    EXPECT_EQ(session().editor().level().shots, 42);
    EXPECT_TRUE(session().editor().isModified());
}

// F5 starts again the level being played, and only that: on the editor's screen it is the
// editor's play-test key, and on a menu or the map there is no level to start again.
TEST_F(LevelEditorScreenTest, FiveRestartsOnlyALevelBeingPlayed) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    auto pressFive = [] {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_F5;
        SDL_PushEvent(&event);  // the event watches see it as it comes
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    };
    openLevel(kLevel);
    LevelReloader::startWatching(sources(), work());
    engine::Scene* notALevel = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(notALevel);
    step(2);
    pressFive();
    step(60);  // past the reloader's look twice a second
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), notALevel) << "F5 off a level started one";

    openLevel(kLevel);
    step(2);
    engine::Scene* level = engine::Director::getInstance()->getRunningScene();
    pressFive();
    step(60);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), level) << "F5 in the level did not restart it";
    LevelReloader::stopWatching();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// A play-test started again (F5, or the pause dialog's replay) goes on through its loading screen
// in the level; only leaving the level for another screen brings the editor back.
TEST_F(LevelEditorScreenTest, APlayTestStartedAgainStaysInTheLevel) {
    LevelEditorLayer* editor = openScreen();
    ASSERT_NE(editor, nullptr);
    editor->handleKey(SDLK_F5, 0);
    auto runningHud = [] {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        auto* game = running ? dynamic_cast<PlayerAbilityScene*>(running->getChildByTag(GameTags::kGameLayer)) : nullptr;
        return game ? game->getHud() : nullptr;
    };
    auto editorShown = [] {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running && !running->getChildren().empty() &&
               dynamic_cast<LevelEditorLayer*>(running->getChildren().front()) != nullptr;
    };
    ASSERT_TRUE(stepUntil([&] { return runningHud() != nullptr; }, 600)) << "the level never started";
    PlayerAbilityLayer* first = runningHud();
    DeveloperScreens::openLevel(kLevel);  // what F5 does in a level
    ASSERT_TRUE(stepUntil([&] { return editorShown() || (runningHud() && runningHud() != first); }, 600));
    EXPECT_FALSE(editorShown()) << "starting the level again ended the play-test";
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    EXPECT_TRUE(stepUntil(editorShown, 120));
}

// Escape leaves the editor; with unsaved changes the first press only warns, and changes never
// saved are kept beside the source when the editor closes.
TEST_F(LevelEditorScreenTest, LeavingWarnsOfUnsavedChangesAndKeepsThem) {
    LevelEditorLayer* editor = openScreen();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(session().editor().change([](LevelSource& level) { level.shots = 31; }));
    editor->handleKey(SDLK_ESCAPE, 0);
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());
    editor->handleKey(SDLK_ESCAPE, 0);
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());

    session().keepUnsaved();
    LevelSource kept;
    std::string error;
    ASSERT_TRUE(LevelSource::parse(readFile(sources() + "/Level_3.txt.unsaved"), kept, error)) << error;
    EXPECT_EQ(kept.shots, 31);
    // The source itself is untouched.
    EXPECT_EQ(readFile(sources() + "/Level_3.txt"),
              readFile(BUBBLE_SOURCE_DIR "/assets-src/levels/Level_3.txt"));
}
