// The engine's teardown ends every service it made, in one fixed order, so that what goes later is
// still there while what goes earlier ends; what comes back afterwards is new.
#include "engine/core/EngineLifetimes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/NotificationCenter.h"
#include "engine/platform/HostApplication.h"
#include "engine/platform/HostView.h"
#include "engine/platform/JniRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "storage/TempFolder.h"

using engine::EngineLifetimes;

namespace {

// An application that saves at its end, as a game does.
class SavingApplication : public engine::HostApplication {
public:
    // Runs inside destroyAll and asks for the store while it is being torn down, so the store has
    // to outlive the application: HostApplication is second in the fixed order and KeyValueStore
    // tenth.
    ~SavingApplication() override {
        engine::KeyValueStore::getInstance()->setIntegerForKey("savedAtExit", 7);
    }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A global, so that the callback makeEverything registers can set it without capturing the
// fixture.
bool g_programSingletonsEnded = false;

// Services are shared by the whole process, so each test both starts and finishes with a full
// teardown.
class EngineLifetimesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ends what an earlier test left behind before the store's path changes, so the store a
        // test makes opens its file in the new folder.
        EngineLifetimes::destroyAll();
        folder_ = testsupport::makeTempFolder();
        engine::KeyValueStore::setDefaultPath(folder_ + "store.sqlite");
    }
    void TearDown() override {
        // Taken off before the teardown below: the observer a test sets may hold a reference to
        // one of its locals, which is gone by now.
        EngineLifetimes::setTeardownObserver({});
        EngineLifetimes::destroyAll();
        engine::KeyValueStore::setDefaultPath("");
    }

    // Makes every service through its accessor.
    void makeEverything() {
        engine::Director::getInstance();
        // The pointer is not kept, because destroyAll ends the application; the value its
        // destructor saves is the proof.
        new SavingApplication();
        g_programSingletonsEnded = false;
        // The one service here without an accessor: it is registered by hand, with the callback
        // that runs when its turn comes.
        EngineLifetimes::created(EngineLifetimes::Singleton::ProgramSingletons,
                                 [] { g_programSingletonsEnded = true; });
        engine::ActionManagerEx::getInstance();
        engine::GUIReader::getInstance();
        engine::ArmatureDataManager::getInstance();
        engine::NotificationCenter::getInstance();
        engine::HostView::createWithFrameSize(720, 1280);
        engine::JniRegistry::getInstance();
        engine::KeyValueStore::getInstance();
        engine::AudioEngine::getInstance();
        engine::TextureCache::getInstance();
        engine::FileUtils::getInstance()->setSearchPaths({folder_});
        // Gives the autorelease pool something to hold, so the pool too has an end to report, the
        // last one.
        engine::Node::create();  // autoreleased
    }

    std::string folder_;
};

TEST_F(EngineLifetimesTest, TeardownEndsEveryServiceInTheFixedOrder) {
    makeEverything();
    std::vector<std::string> ended;
    EngineLifetimes::setTeardownObserver([&ended](const char* singleton) { ended.push_back(singleton); });

    EngineLifetimes::destroyAll();

    // makeEverything asks for the services in this same order, so a teardown running backwards
    // from creation would fail here.
    EXPECT_EQ(ended, (std::vector<std::string>{
                         "Director", "HostApplication", "ProgramSingletons", "ActionManagerEx", "GUIReader",
                         "ArmatureDataManager", "NotificationCenter", "HostView", "JniRegistry",
                         "KeyValueStore", "AudioEngine", "TextureCache", "FileUtils", "AutoreleasePool"}));
    // An enumerator's value is its place in the teardown: 0 is "Director", 1 is "HostApplication"
    // and 13 is "AutoreleasePool".
    for (int i = 0; i < EngineLifetimes::kCount; ++i)
        EXPECT_EQ(ended[i], EngineLifetimes::nameOf(static_cast<EngineLifetimes::Singleton>(i)));
    EXPECT_TRUE(g_programSingletonsEnded);
    EXPECT_EQ(engine::HostApplication::getInstance(), nullptr);
    EXPECT_EQ(engine::HostView::getInstance(), nullptr);
    // Asks for the existing director only, as getInstance would make a new one.
    EXPECT_EQ(engine::Director::getExistingInstance(), nullptr);
    // What comes back afterwards is new.
    EXPECT_TRUE(engine::FileUtils::getInstance()->getSearchPaths().empty());
}

// The application ends before the store, so what it saves at its end reaches the disk.
TEST_F(EngineLifetimesTest, TheApplicationSavesThroughTheStoreAtItsEnd) {
    makeEverything();
    EngineLifetimes::destroyAll();
    // A second store opened on the same file after the shared one has ended, so the 7 can only
    // come from disk.
    engine::KeyValueStore saved(folder_ + "store.sqlite");
    EXPECT_EQ(saved.getIntegerForKey("savedAtExit"), 7);
}

}  // namespace
