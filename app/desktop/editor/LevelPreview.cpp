/*
 * Builds a still scene of one whole level and works out how tall a screen must be to show it. The
 * height comes from the level's data alone, while the scene fills whatever visible area the
 * director reports, so the screen has to be sized before the scene is built. The scene stacks a
 * plain backdrop, the game's background and the board, whose ceiling is then moved onto its body
 * by hand.
 */
#include "app/desktop/editor/LevelPreview.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/ExhibitionMapLayer.h"
#include "board/GridGeometry.h"
#include "board/TouchListener.h"
#include "core/PlayerAbilityScene.h"
#include "data/CustomsJsonData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/TechnologyScene.h"

namespace {

constexpr int kScreenHeight = 1280;
// Above row 0 the ceiling; below the lowest row the launcher and its room.
constexpr int kAboveBoard = 40;
constexpr int kBelowBoard = 300;
const engine::Color4B kBackdrop(18, 22, 40, 255);

}  // namespace

int LevelPreview::screenHeightFor(int level) {
    CustomsJsonData* data = CustomsJsonData::getInstance();
    data->InitLveleData(level);
    // Stays -1 when both lists are empty, which marks a level with nothing to measure.
    int lastRow = -1;
    for (const LEVELDATA& entry : data->bubbleList)
        lastRow = std::max(lastRow, entry.x);
    for (const DOWNDATA& entry : data->tileList)
        lastRow = std::max(lastRow, entry.x);
    if (lastRow < 0)
        return kScreenHeight;
    const double rowStep = 2 * grid::kBubbleRadius * grid::kRowStepFactor;
    // Rows count from 0, so lastRow + 1 steps plus one radius are needed; ceil rounds a part pixel
    // up rather than cutting it off.
    const int board = static_cast<int>(std::ceil((lastRow + 1) * rowStep + grid::kBubbleRadius));
    // The two margins add 340, so a board of up to 940 keeps the usual 1280, while one of 1500
    // gets 1840.
    return std::max(kScreenHeight, kAboveBoard + board + kBelowBoard);
}

engine::Scene* LevelPreview::scene(int level) {
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    for (const std::string& animation : TechnologyScene::armatureFilesToLoad())
        armatures->addArmatureFileInfo(animation);
    engine::Scene* scene = engine::Scene::create();
    if (!scene)
        return nullptr;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    scene->addChild(engine::LayerColor::create(kBackdrop, visible.width, visible.height), -10);
    if (engine::Sprite* background = engine::Sprite::create(PlayerAbilityScene::kBackground)) {
        // The game's background, stretched over the taller screen.
        background->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        const engine::Size size = background->getContentSize();
        // The larger ratio covers both axes and lets the other one overhang; the size test avoids
        // a division by zero.
        if (size.width > 0 && size.height > 0)
            background->setScale(std::max(visible.width / size.width, visible.height / size.height));
        scene->addChild(background, -5);
    }
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -15.0f));
    // Shown, never played: the board's step, which the HUD would run, never runs here.
    ExhibitionMapLayer* board = ExhibitionMapLayer::create(level, scene, std::move(world));
    if (!board) {
        engine::log("preview: the board of level %d cannot be built", level);
        return nullptr;
    }
    holdStill(board);
    scene->addChild(board);
    return scene;
}

void LevelPreview::holdStill(ExhibitionMapLayer* board) {
    engine::Node* ceiling = board->getChildByTag(TouchListener::kCeilingTag);
    b2Body* body = board->getCeilingBody();
    if (!ceiling || !body)
        return;
    const b2Vec2 at = body->GetPosition();
    // The body's position is in physics units; kPtm scales it to the units nodes are placed in.
    ceiling->setPosition(at.x * grid::kPtm, at.y * grid::kPtm);
}
