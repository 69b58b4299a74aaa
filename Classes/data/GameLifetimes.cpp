#include "data/GameLifetimes.h"

#include <utility>

#include "engine/core/EngineLifetimes.h"

namespace {

using DestroyFunction = void (*)();

DestroyFunction g_destroy[GameLifetimes::kCount] = {};

GameLifetimes::TeardownObserver& teardownObserver() {
    static GameLifetimes::TeardownObserver observer;
    return observer;
}

const char* const kNames[GameLifetimes::kCount] = {
    "CustomsJsonData",  "GB2ShapeCache",    "UpBumperQiuCSV", "BGMControl",     "UserData",     "GlobalData",
    "DownBumperQiuCSV", "BumperQiuCSVData", "HCSVFile",       "CustomsCSVData", "UiConfigRead",
};

}  // namespace

void GameLifetimes::created(Singleton which, void (*destroy)()) {
    g_destroy[static_cast<int>(which)] = destroy;
    // The engine's teardown ends the game's singletons in their place among its own.
    engine::EngineLifetimes::created(engine::EngineLifetimes::Singleton::ProgramSingletons,
                                     &GameLifetimes::destroyAll);
}

void GameLifetimes::destroyAll() {
    for (int i = 0; i < kCount; ++i) {
        // Taken out first: a singleton made again while later ones go reports itself anew.
        DestroyFunction destroy = std::exchange(g_destroy[i], nullptr);
        if (destroy)
            destroy();
        if (teardownObserver())
            teardownObserver()(kNames[i]);
    }
}

const char* GameLifetimes::nameOf(Singleton which) {
    return kNames[static_cast<int>(which)];
}

void GameLifetimes::setTeardownObserver(TeardownObserver observer) {
    teardownObserver() = std::move(observer);
}
