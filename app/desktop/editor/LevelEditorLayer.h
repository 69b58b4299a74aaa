#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

class EditorSession;
class ExhibitionMapLayer;

namespace engine {
class LabelTTF;
class LayerColor;
class Scene;
}  // namespace engine

// The level editor's screen: the board of the level being edited, built and drawn by the game's
// own board (same sprites, covers, pieces, grid geometry and screen shape) but never played,
// with the palette of brushes on the left, the level's settings on the right and the linter's
// findings marked at their cells. Mouse: click or drag on cells to paint with the brush, click a
// brush or a setting to choose it, the wheel scrolls. Keys: see kHelp in the source.
class LevelEditorLayer : public engine::Layer {
public:
    static engine::Scene* scene(EditorSession* session);
    ~LevelEditorLayer() override;

    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onEnter() override;
    void onExit() override;

    // The cell under a point of the screen (world coordinates); false off the grid.
    bool cellAt(const engine::Vec2& world, int& row, int& col) const;
    // Handles one key as the keyboard does (tests and the event watch call it).
    void handleKey(SDL_Keycode key, Uint16 modifiers);
    void scrollBy(float designUnits);
    ExhibitionMapLayer* board() const { return board_; }
    // The cells marked with a linter finding on the board.
    const std::vector<std::pair<int, int>>& markedCells() const { return markedCells_; }

protected:
    LevelEditorLayer() = default;
    bool init(EditorSession* session);

private:
    static int watchEvents(void* self, SDL_Event* event);
    void handleEvent(const SDL_Event& event);
    void rebuildBoard();
    void buildPalette();
    void buildPanel();
    std::vector<engine::LabelTTF*> addLines(size_t count, float size, float x, float& y, float step);
    void refreshPanel();
    void refreshMarkers();
    void placeCursor();
    void paintAt(int row, int col);
    void say(const std::string& message);
    void playTest();
    void leave();
    void refreshMeasurement();
    // Which palette entry or setting line lies under the point; -1 for none.
    int paletteEntryAt(const engine::Vec2& world) const;
    int fieldLineAt(const engine::Vec2& world) const;
    float maxViewShift() const;

    EditorSession* session_ = nullptr;
    ExhibitionMapLayer* board_ = nullptr;
    engine::Node* boardHolder_ = nullptr;
    engine::Node* boardOverlay_ = nullptr;  // markers and cursor, moved with the board
    engine::LayerColor* cursor_ = nullptr;
    std::vector<engine::Node*> paletteRows_;
    engine::LayerColor* paletteMark_ = nullptr;
    std::vector<engine::LabelTTF*> fieldLines_;
    engine::LayerColor* fieldMark_ = nullptr;
    engine::LabelTTF* title_ = nullptr;
    engine::LabelTTF* status_ = nullptr;
    std::vector<engine::LabelTTF*> findingLines_;
    std::vector<engine::LabelTTF*> measureLines_;
    int measuredShown_ = -1;
    unsigned leaveWarnedAt_ = 0;
    std::vector<SDL_Event> pending_;
    bool dirty_ = true;
    bool painting_ = false;
    bool watching_ = false;
    int lastRow_ = -1;
    int lastCol_ = -1;
    float sideWidth_ = 0;
    std::vector<std::pair<int, int>> markedCells_;
};
