// The level editor in the real window's event path, with the desktop's keys and game controllers
// hooked in as the program hooks them: the editor's own keys reach the editor, and the keys' and
// pads' virtual finger and focus stay out of its way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/desktop/editor/EditorSession.h"
#include "app/desktop/editor/LevelEditorLayer.h"
#include "board/GridGeometry.h"
#include "tests/desktop/KeyPlayTestSupport.h"

namespace {

constexpr int kLevel = 3;

class EditorKeysTest : public keyplay::KeyPlayTest {
protected:
    void SetUp() override {
        keyplay::KeyPlayTest::SetUp();
        root_ = std::filesystem::temp_directory_path() / ("editor-keys-test-" + std::to_string(::getpid()));
        for (const char* folder : {"sources", "levels", "work"})
            std::filesystem::create_directories(root_ / folder);
        std::ifstream in(BUBBLE_SOURCE_DIR "/assets-src/levels/Level_3.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::ofstream(root_ / "sources" / "Level_3.txt", std::ios::binary) << text.str();
    }

    void TearDown() override {
        keyplay::KeyPlayTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::string folder(const char* name) const { return (root_ / name).string(); }

    std::filesystem::path root_;
};

TEST_F(EditorKeysTest, ArrowsMoveTheEditorsCursorSpacePaintsAndNothingElseReacts) {
    startGame(640, 480);  // wide, as the editor opens
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    for (const std::string& file : TechnologyScene::armatureFilesToLoad())
        armatures->addArmatureFileInfo(file);
    EditorSession session(kLevel, folder("sources"), folder("levels"), folder("work"));
    engine::Scene* scene = LevelEditorLayer::scene(&session);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    frames(3);
    const LevelSource before = session.editor().level();
    const int brush = session.brushIndex();

    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    press(SDLK_DOWN);
    EXPECT_EQ(session.cursorRow, 1);
    EXPECT_EQ(session.cursorCol, 2);
    // The keys' first press would only show their focus, the second tap it: here both paint.
    press(SDLK_SPACE);
    press(SDLK_SPACE);
    press(SDLK_TAB);
    EXPECT_EQ(session.fieldIndex(), 1);
    press(SDLK_PAGEDOWN);
    press(SDLK_UP);
    press(SDLK_RETURN);
    frames(5);

    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    EXPECT_EQ(session.brushIndex(), brush) << "a tap reached the palette";
    const LevelSource& after = session.editor().level();
    const std::string painted = after.tokenAt(1, 2);
    EXPECT_NE(painted, before.tokenAt(1, 2));
    EXPECT_EQ(after.tokenAt(0, 2), painted);
    for (int row = 0; row < grid::kRows; ++row) {
        for (int col = 0; col < grid::colsInRow(row); ++col) {
            if (!((row == 0 || row == 1) && col == 2))
                EXPECT_EQ(after.tokenAt(row, col), before.tokenAt(row, col)) << "cell " << row << "," << col;
        }
    }
    // The editor offers the keys no button: their focus has nothing to frame or tap.
    EXPECT_TRUE(controls()->focus().targets().empty());
    EXPECT_EQ(controls()->focus().focused(), nullptr);
    EXPECT_FALSE(controls()->finger().isHolding());
}

}  // namespace
