/*
 * Hands each reported singleton to one shared TeardownOrder and enters destroyAll in the engine's
 * own teardown, again on every creation, so instances made after a teardown are covered too.
 */
#include "data/GameLifetimes.h"

#include <utility>

#include "engine/core/EngineLifetimes.h"
#include "engine/core/TeardownOrder.h"

namespace {

engine::TeardownOrder& order() {
    // The enum value cast to int selects the name, so both lists must keep the same order:
    // UserData is 4 in each.
    static engine::TeardownOrder singletons(
        {"CustomsJsonData", "GB2ShapeCache", "UpBumperQiuCSV", "BGMControl", "UserData", "GlobalData",
         "DownBumperQiuCSV", "BumperQiuCSVData", "HCSVFile", "CustomsCSVData", "UiConfigRead"});
    return singletons;
}

}  // namespace

void GameLifetimes::created(Singleton which, void (*destroy)()) {
    order().created(static_cast<int>(which), destroy);
    // The engine's teardown ends the game's singletons in their place among its own.
    engine::EngineLifetimes::created(engine::EngineLifetimes::Singleton::ProgramSingletons,
                                     &GameLifetimes::destroyAll);
}

void GameLifetimes::destroyAll() {
    order().destroyAll();
}

const char* GameLifetimes::nameOf(Singleton which) {
    return order().nameOf(static_cast<int>(which));
}

void GameLifetimes::setTeardownObserver(TeardownObserver observer) {
    order().setObserver(std::move(observer));
}
