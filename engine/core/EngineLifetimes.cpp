/*
 * Gives the engine's services one shared teardown list, passing every call on to a single
 * TeardownOrder that is built on first use.
 */
#include "engine/core/EngineLifetimes.h"

#include <utility>

#include "engine/core/TeardownOrder.h"

namespace engine {

namespace {

TeardownOrder& order() {
    // The names follow the Singleton enum one for one, because its values are passed on as plain
    // ints: AudioEngine is 10, the eleventh name here. A new service must be added at the same
    // position in both.
    static TeardownOrder services({"Director", "HostApplication", "ProgramSingletons", "ActionManagerEx",
                                   "GUIReader", "ArmatureDataManager", "NotificationCenter", "HostView",
                                   "JniRegistry", "KeyValueStore", "AudioEngine", "TextureCache", "FileUtils",
                                   "AutoreleasePool"});
    return services;
}

}  // namespace

void EngineLifetimes::created(Singleton which, void (*destroy)()) {
    order().created(static_cast<int>(which), destroy);
}

void EngineLifetimes::destroyAll() {
    order().destroyAll();
}

const char* EngineLifetimes::nameOf(Singleton which) {
    return order().nameOf(static_cast<int>(which));
}

void EngineLifetimes::setTeardownObserver(TeardownObserver observer) {
    order().setObserver(std::move(observer));
}

}  // namespace engine
