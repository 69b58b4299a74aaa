#include "engine/core/EngineLifetimes.h"

#include <utility>

namespace engine {

namespace {

using DestroyFunction = void (*)();

DestroyFunction g_destroy[EngineLifetimes::kCount] = {};

EngineLifetimes::TeardownObserver& teardownObserver() {
    static EngineLifetimes::TeardownObserver observer;
    return observer;
}

const char* const kNames[EngineLifetimes::kCount] = {
    "Director",    "HostApplication", "ProgramSingletons", "ActionManagerEx", "GUIReader",
    "ArmatureDataManager", "NotificationCenter", "HostView", "JniRegistry",   "KeyValueStore",
    "AudioEngine", "TextureCache",    "FileUtils",         "AutoreleasePool",
};

}  // namespace

void EngineLifetimes::created(Singleton which, void (*destroy)()) {
    g_destroy[static_cast<int>(which)] = destroy;
}

void EngineLifetimes::destroyAll() {
    for (int i = 0; i < kCount; ++i) {
        // Taken out first: a service made again while later ones go reports itself anew.
        DestroyFunction destroy = std::exchange(g_destroy[i], nullptr);
        if (destroy)
            destroy();
        if (teardownObserver())
            teardownObserver()(kNames[i]);
    }
}

const char* EngineLifetimes::nameOf(Singleton which) {
    return kNames[static_cast<int>(which)];
}

void EngineLifetimes::setTeardownObserver(TeardownObserver observer) {
    teardownObserver() = std::move(observer);
}

}  // namespace engine
