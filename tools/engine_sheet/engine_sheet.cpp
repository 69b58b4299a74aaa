// Review sheet drawn through the engine itself: every picture of the game's resource trees and
// the first frame of every movement of every skeletal animation, each in a labelled cell, in one
// PNG. What it shows is what the game's renderer draws, so a picture that loads badly or an
// animation whose first pose is broken shows up here.
//
//   engine_sheet OUT.png RESOURCES_DIR...   (the game's search paths, in order)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileParser.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kColumns = 12;
constexpr float kCellWidth = 150;
constexpr float kCellHeight = 160;
constexpr float kBoxSize = 110;  // what a picture or a pose is fitted into
constexpr float kMargin = 10;

struct Cell {
    std::string picture;   // a picture cell, or
    std::string armature;  // an armature cell with its movement
    std::string movement;
    float fitScale = 1;
};

bool hasSuffix(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Every file below the roots, relative to its root, without repeats (the first root wins).
std::vector<std::string> relativeFiles(const std::vector<std::string>& roots) {
    std::vector<std::string> files;
    for (const std::string& root : roots) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it);
             it.increment(error)) {
            if (!it->is_regular_file())
                continue;
            std::string relative = fs::relative(it->path(), root).generic_string();
            if (std::find(files.begin(), files.end(), relative) == files.end())
                files.push_back(relative);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

float largestPictureSide(const ArmatureData& armature) {
    float side = 0;
    for (const auto& entry : armature.pictures) {
        if (Texture2D* texture = TextureCache::getInstance()->addImage(entry.second.path)) {
            side = std::max(side,
                            static_cast<float>(std::max(texture->getPixelsWide(), texture->getPixelsHigh())));
        }
    }
    return side;
}

std::vector<Cell> collectCells(const std::vector<std::string>& files) {
    std::vector<Cell> cells;
    for (const std::string& file : files) {
        if (hasSuffix(file, ".png") || hasSuffix(file, ".jpg"))
            cells.push_back(Cell{file, "", "", 1});
    }
    for (const std::string& file : files) {
        if (!hasSuffix(file, ".ExportJson"))
            continue;
        std::string text = FileUtils::getInstance()->getStringFromFile(file);
        ArmatureFileData data;
        std::string error;
        if (!ArmatureFileParser::parse(text, data, error))
            continue;  // a layout file, not an animation
        ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
        for (const ArmatureData& armature : data.armatures) {
            float side = largestPictureSide(armature);
            float scale = side > kBoxSize ? kBoxSize / side : 1;
            for (const MovementData& movement : armature.movements) {
                cells.push_back(Cell{"", armature.name, movement.name, scale});
            }
        }
    }
    return cells;
}

void addCell(Scene* scene, const Cell& cell, int index, float sheetHeight) {
    const float left = kMargin + static_cast<float>(index % kColumns) * kCellWidth;
    const float top = sheetHeight - kMargin - static_cast<float>(index / kColumns) * kCellHeight;
    const Vec2 boxCentre(left + kCellWidth / 2, top - 10 - kBoxSize / 2);
    auto* frame = LayerColor::create(Color4B(40, 46, 72, 255), kCellWidth - 6, kCellHeight - 6);
    frame->setPosition(left + 3, top - kCellHeight + 3);
    scene->addChild(frame, 0);
    std::string caption;
    if (!cell.picture.empty()) {
        if (Sprite* sprite = Sprite::create(cell.picture)) {
            Size size = sprite->getContentSize();
            float side = std::max(size.width, size.height);
            if (side > kBoxSize)
                sprite->setScale(kBoxSize / side);
            sprite->setPosition(boxCentre);
            scene->addChild(sprite, 1);
        }
        caption = cell.picture;
    } else {
        Armature* armature = Armature::create(cell.armature);
        armature->setScale(cell.fitScale);
        armature->setPosition(boxCentre);
        armature->getAnimation()->play(cell.movement);
        scene->addChild(armature, 1);
        caption = cell.movement;
    }
    LabelTTF* label =
        LabelTTF::create(caption, "DejaVuSans", 10, Size(kCellWidth - 10, 0), TextAlignment::Center);
    label->setPosition(left + kCellWidth / 2, top - kCellHeight + 22);
    scene->addChild(label, 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: engine_sheet OUT.png RESOURCES_DIR...\n");
        return 2;
    }
    // Off-screen drawing with SDL's software renderer: no display and no size limit of a GPU.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    std::vector<std::string> roots(argv + 2, argv + argc);
    std::vector<std::string> searchPaths;
    for (const std::string& root : roots)
        searchPaths.push_back(root + "/");
    FileUtils::getInstance()->setSearchPaths(searchPaths);
    setLogSink([](const std::string&) {});  // layouts read as animations are expected to fail

    std::vector<Cell> cells = collectCells(relativeFiles(roots));
    const int rows = (static_cast<int>(cells.size()) + kColumns - 1) / kColumns;
    const int width = static_cast<int>(2 * kMargin + kColumns * kCellWidth);
    const int height = static_cast<int>(2 * kMargin + static_cast<float>(rows) * kCellHeight);

    int status = 1;
    {
        SdlBackend backend;
        SdlBackend::Config config;
        config.width = width;
        config.height = height;
        config.hidden = true;
        config.vsync = false;
        if (backend.open(config)) {
            // One design unit per pixel.
            Director::getInstance()->setDesignResolutionSize(
                static_cast<float>(width), static_cast<float>(height), ResolutionPolicy::ShowAll);
            Scene* scene = Scene::create();
            scene->addChild(LayerColor::create(Color4B(20, 22, 36, 255)), -1);
            for (size_t i = 0; i < cells.size(); ++i)
                addCell(scene, cells[i], static_cast<int>(i), static_cast<float>(height));
            Director::getInstance()->runWithScene(scene);
            status = backend.renderScreenshot(2, argv[1]) ? 0 : 1;
        }
        setLogSink(nullptr);
        Director::destroyInstance();
    }
    TextureCache::destroyInstance();
    LabelTTF::closeFonts();
    IMG_Quit();
    SDL_Quit();
    std::printf("engine sheet: %zu cells (%d x %d px) -> %s\n", cells.size(), width, height, argv[1]);
    return status;
}
