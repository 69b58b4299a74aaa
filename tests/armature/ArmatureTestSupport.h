#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/core/Log.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "support/EngineTest.h"

namespace armaturetest {

inline const std::string kFixtures = std::string(BUBBLE_TEST_DIR) + "/armature/fixtures";

// A fresh registry, texture cache and file access per test, and the log lines it produced.
class ArmatureTest : public EngineTest {
protected:
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::setLogSink(nullptr);
    }

    engine::ArmatureDataManager* registry() { return engine::ArmatureDataManager::getInstance(); }

    // Registers a file given as text; its pictures are looked up as written.
    bool registerText(const std::string& json, const std::string& key = "memory.ExportJson") {
        return registry()->addArmatureFileFromText(json, "", key);
    }

    // Puts a blank picture of the size into the texture cache under `path`.
    static void addPicture(const std::string& path, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        engine::TextureCache::getInstance()->addTexture(path, engine::Texture2D::createWithSurface(surface));
    }

    // Writes a real PNG file (what the texture cache decodes from disk).
    static void writePng(const std::string& path, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, 0xFF8040FFu);
        ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path;
        SDL_FreeSurface(surface);
    }

    size_t countLogLines(const std::string& part) const {
        size_t count = 0;
        for (const std::string& line : logLines)
            count += line.find(part) != std::string::npos;
        return count;
    }

    std::vector<std::string> logLines;
};

}  // namespace armaturetest
