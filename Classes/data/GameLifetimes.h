#pragma once

#include <functional>

// The one owner of the end of the game's process-wide singletons. Each one's accessor reports the
// instance it creates; at exit (and between tests) destroyAll() destroys those that live in the
// one fixed order below. Later ones may still be used while earlier ones go: the sound controller
// saves its switches through the player data, the global state reads the tables.
//
// It lives at the bottom of the game so that a singleton of any folder can report itself, and it
// needs no header of theirs. It reports itself to the engine's owner (engine::EngineLifetimes), so
// that one engine teardown ends the game's singletons too, after the scenes and the application
// and before the services they use.
class GameLifetimes {
public:
    // In the order of destruction.
    enum class Singleton {
        CustomsJsonData,
        GB2ShapeCache,
        UpBumperQiuCSV,
        BGMControl,
        UserData,
        GlobalData,
        DownBumperQiuCSV,
        BumperQiuCSVData,
        HCSVFile,
        CustomsCSVData,
        UiConfigRead,
    };
    static constexpr int kCount = static_cast<int>(Singleton::UiConfigRead) + 1;

    // Called by an accessor right after it created its instance; `destroy` ends that instance and
    // is harmless when it is gone already.
    static void created(Singleton which, void (*destroy)());
    // Destroys every singleton reported since the last call, in the order above; the observer is
    // told each singleton's name in that order.
    static void destroyAll();

    static const char* nameOf(Singleton which);
    using TeardownObserver = std::function<void(const char* singleton)>;
    static void setTeardownObserver(TeardownObserver observer);
};
