// Costs of the UI layer that a screen pays: building a widget tree from a parsed layout file
// (every dialog opening), finding the widget under a finger in a large tree (every touch-down),
// scrolling a long list whose rows are built as they come into view (the level map), and finding
// every button a finger could press (the desktop's keyboard focus asks that every frame).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/TouchTargets.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

// A panel of `rows` x 10 buttons and labels (no pictures: only the tree is measured).
std::string gridLayout(int rows) {
    std::string json = R"({"root": {"type": "Panel", "name": "root", "size": [720, 1280], "children": [)";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 10; ++c) {
            if (r || c)
                json += ",";
            std::string name = std::to_string(r) + "_" + std::to_string(c);
            json += R"({"type": "Panel", "name": "cell_)" + name + R"(", "position": [)" +
                    std::to_string(c * 72) + ", " + std::to_string(r * 40) +
                    R"(], "size": [72, 40], "children": [)" + R"({"type": "Button", "name": "btn_)" + name +
                    R"(", "size": [60, 30], "position": [36, 20]},)" +
                    R"({"type": "AtlasLabel", "name": "num_)" + name + R"(", "text": "12"}]})";
        }
    }
    return json + "]}}";
}

struct LayoutFixture {
    explicit LayoutFixture(int rows) {
        setLogSink([](const std::string&) {});
        char pattern[] = "/tmp/bench_ui_XXXXXX";
        folder = mkdtemp(pattern);
        std::ofstream(folder + "/grid.json") << gridLayout(rows);
        FileUtils::getInstance()->setSearchPaths({folder});
    }
    ~LayoutFixture() {
        unlink((folder + "/grid.json").c_str());
        rmdir(folder.c_str());
        ActionManagerEx::destroyInstance();
        GUIReader::destroyInstance();
        Director::destroyInstance();
        FileUtils::destroyInstance();
        setLogSink({});
    }
    std::string folder;
};

void BM_BuildLayoutTree(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    LayoutFixture fixture(rows);
    GUIReader::getInstance()->widgetFromJsonFile("grid.json");  // parsed once, as screens reopen
    for (auto _ : state) {
        Widget* root = GUIReader::getInstance()->widgetFromJsonFile("grid.json");
        benchmark::DoNotOptimize(root);
        Director::getInstance()->mainLoop(0);  // frees the tree
    }
    state.counters["widgets"] = rows * 30 + 1;
}
BENCHMARK(BM_BuildLayoutTree)->Arg(2)->Arg(30);

// The grid layout in a widget group on the running scene.
TouchGroup* gridOnStage() {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);
    TouchGroup* group = TouchGroup::create();
    group->addWidget(GUIReader::getInstance()->widgetFromJsonFile("grid.json"));
    scene->addChild(group);
    return group;
}

void BM_TouchDownInLargeTree(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    LayoutFixture fixture(rows);
    TouchGroup* group = gridOnStage();
    int i = 0;
    for (auto _ : state) {
        // Alternately the first and the last button drawn (the farthest in the search).
        Vec2 at = (i++ % 2) ? Vec2(36, 20) : Vec2(9 * 72 + 36, (rows - 1) * 40 + 20);
        benchmark::DoNotOptimize(group->widgetAt(at));
    }
}
BENCHMARK(BM_TouchDownInLargeTree)->Arg(2)->Arg(30);

void listenToButtons(Node* node) {
    for (Node* child : node->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && widget->getName().rfind("btn_", 0) == 0)
            widget->addTouchEventListener([](Widget*, TouchEventType) {});
        listenToButtons(child);
    }
}

void BM_FindTouchTargets(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    LayoutFixture fixture(rows);
    listenToButtons(gridOnStage());
    const Rect screen(0, 0, 720, 1280);
    const TouchDispatcher& touches = *Director::getInstance()->getTouchDispatcher();
    for (auto _ : state)
        benchmark::DoNotOptimize(TouchTargets::reachable(touches, screen));
    state.counters["buttons"] = rows * 10;
}
BENCHMARK(BM_FindTouchTargets)->Arg(2)->Arg(30);

struct Rows : TableViewDataSource {
    unsigned numberOfCellsInTableView(TableView*) override { return 1000; }
    Size tableCellSizeForIndex(TableView*, unsigned) override { return Size(720, 155); }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize(Size(720, 155));
        }
        return cell;
    }
};

void BM_ScrollLongList(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);
    Rows rows;
    TableView* table = TableView::create(&rows, Size(720, 930));
    scene->addChild(table);
    table->reloadData();
    const float min = table->minContainerOffset().y;
    float y = min;
    for (auto _ : state) {
        y += 40;  // one finger move per frame
        if (y > 0)
            y = min;
        table->setContentOffset(Vec2(0, y));
    }
    Director::destroyInstance();
}
BENCHMARK(BM_ScrollLongList);

}  // namespace

BENCHMARK_MAIN();
