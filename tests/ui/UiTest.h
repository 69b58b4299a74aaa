/*
 * Prepares the files and the log that widget tests work with, on top of the engine fixture. SetUp
 * must run before any picture or text is written, because it creates the folder they go into. A
 * subclass that overrides SetUp therefore calls this one first, then writes its pictures and loads
 * its layouts.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "storage/TempFolder.h"
#include "support/EngineTest.h"

// Engine test with the UI fixtures and a fresh folder of generated pictures on the search path,
// and the log captured.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        // Starts from a new FileUtils, so no state of an earlier instance carries over.
        engine::FileUtils::destroyInstance();
        folder = testsupport::makeTempFolder();
        mkdir((folder + "pics").c_str(), 0755);
        // The temporary folder is listed ahead of the fixtures.
        engine::FileUtils::getInstance()->setSearchPaths(
            {folder, std::string(BUBBLE_TEST_DIR) + "/ui/fixtures/"});
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        // The engine is torn down while the sink is still set, so lines logged during teardown
        // land in logLines, which is still alive.
        EngineTest::TearDown();
        engine::setLogSink({});
    }

    // A plain picture of the given size at folder/relative.
    // The pictures the widget fixtures name (tests/ui/fixtures and the layouts built in tests).
    void writeWidgetPictures() {
        for (const char* name : {"btn_normal", "btn_pressed", "btn_disabled"})
            writePicture(std::string("pics/") + name + ".png", 100, 50);
        writePicture("pics/box.png", 40, 40);
        writePicture("pics/cross.png", 30, 30);
        writePicture("pics/bar.png", 200, 20);
        writePicture("pics/ball.png", 20, 20);
        writePicture("pics/digits.png", 100, 20);
        writePicture("pics/icon.png", 30, 30);
    }

    // Must return void, since a failing ASSERT leaves only this helper and the calling test goes
    // on. The subfolder has to exist already; SetUp makes just pics.
    void writePicture(const std::string& relative, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 80, 40, 255));
        ASSERT_EQ(IMG_SavePNG(surface, (folder + relative).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    void writeText(const std::string& relative, const std::string& text) {
        testsupport::writeFile(folder + relative, text);
    }

    int logCount(const std::string& fragment) const {
        int n = 0;
        // Adds 1 for a line that holds the fragment, however often it occurs there.
        for (const std::string& line : logLines)
            n += line.find(fragment) != std::string::npos;
        return n;
    }

    engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }

    std::string folder;
    std::vector<std::string> logLines;
};
