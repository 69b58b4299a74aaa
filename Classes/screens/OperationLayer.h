#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "engine/ui/Widget.h"

namespace engine {
class Armature;
class AtlasLabel;
class Ref;
class TableView;
class TouchGroup;
}  // namespace engine
class UiDelegate;

// The level select screen: a scrolling list with one button per configured level and a top bar
// with the coin balance, the back button and the free-coins buttons. Levels up to 5 start
// through the loading screen, later ones through the gift dialog.
class OperationLayer : public engine::Layer,
                       public engine::TableViewDataSource,
                       public engine::TableViewDelegate {
public:
    static constexpr const char* kLayoutFile = "UI/Level_UI.ExportJson";
    static constexpr const char* kBackground = "MasterMap/bg_game&level&main.jpg";
    static constexpr int kTopBarZOrder = 15;
    static constexpr int kGiftZOrder = 500;
    static constexpr int kFirstGiftLevel = 6;
    static constexpr float kGiftDelay = 0.3f;
    static constexpr float kCellHeight = 155.0f;
    static constexpr float kListHeight = 930.0f;

    ENGINE_CREATE_FUNC(OperationLayer)
    bool init() override;
    void onExit() override;

    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    UiDelegate* getDelegate() const { return delegate_; }
    // The main scene that hosts the map; only a node to the map, which reports to it through the
    // delegate.
    void setMainScene(engine::Node* scene) { mainScene_ = scene; }
    engine::Node* getMainScene() const { return mainScene_; }

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void scrollViewDidScroll(engine::TableView*) override {}
    void scrollViewDidZoom(engine::TableView*) override {}

    void goToMainScene(engine::Node* sender);
    void showGift(float dt);
    void onPlay(engine::Node* sender);
    void flushShow();
    // Called without an object by the coin reward layer: the coin shower, then the refresh.
    void flushShow(engine::Ref* object);
    void btnCalback(engine::Widget* widget, engine::TouchEventType type);

    // The measure of every list size: the screen's height relative to the design.
    static float sizeFactor();
    // Where the list content rests for the current level `level` of `count` levels, with rows
    // `rowHeight` high.
    static float contentOffsetFor(int level, int count, float rowHeight);

    engine::TableView* getTableView() const { return table_; }
    engine::TouchGroup* getTopBar() const { return topBar_; }

private:
    OperationLayer() = default;
    void addBackground();
    void createList();
    bool createTopBar();
    void attachButton(engine::Widget* widget, int tag);
    // Plays the coin shower for `rounds` rounds of its movement, then takes it away.
    static void rainCoinsFor(engine::Armature* shower, int rounds);

    UiDelegate* delegate_ = nullptr;        // not owned
    engine::Node* mainScene_ = nullptr;     // not owned
    engine::TableView* table_ = nullptr;    // child
    engine::TouchGroup* topBar_ = nullptr;  // child
    engine::AtlasLabel* coinLabel_ = nullptr;
    engine::Widget* backButton_ = nullptr;
    engine::Widget* coinButton_ = nullptr;
    engine::Widget* freeCoinsButton_ = nullptr;
    engine::Widget* addMarker_ = nullptr;
};
