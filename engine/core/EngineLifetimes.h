#pragma once

#include <functional>

namespace engine {

// The one owner of the end of the engine's process-wide services. Each accessor reports the
// instance it creates; at exit (and between tests) destroyAll() ends those that live in the one
// fixed order below. Later ones may still be used while earlier ones go: the scenes' nodes reach
// every service, the application's and the program's singletons save through the store, play
// sound and read files, and everything may read files until the end.
//
// It lives at the bottom of the engine so that a service of any folder can report itself, and it
// needs no header of theirs.
class EngineLifetimes {
public:
    // In the order of destruction.
    enum class Singleton {
        Director,
        HostApplication,
        // The singletons of the program built on the engine, ended by the program's own owner of
        // them, which reports itself here: after its application, before the services they use.
        ProgramSingletons,
        ActionManagerEx,
        GUIReader,
        ArmatureDataManager,
        NotificationCenter,
        HostView,
        JniRegistry,
        KeyValueStore,
        AudioEngine,
        TextureCache,
        FileUtils,
        AutoreleasePool,
    };
    static constexpr int kCount = static_cast<int>(Singleton::AutoreleasePool) + 1;

    // Called by an accessor right after it created its instance; `destroy` ends that instance and
    // is harmless when it is gone already.
    static void created(Singleton which, void (*destroy)());
    // Destroys every service reported since the last call, in the order above; the observer is
    // told each one's name in that order.
    static void destroyAll();

    static const char* nameOf(Singleton which);
    using TeardownObserver = std::function<void(const char* singleton)>;
    static void setTeardownObserver(TeardownObserver observer);
};

}  // namespace engine
