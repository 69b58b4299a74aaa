#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "bottom/DownBumperQiuCSV.h"
#include "bottom/GB2ShapeCache.h"
#include "bottom/UpBumperQiuCSV.h"
#include "data/GlobalData.h"
#include "data/BGMControl.h"
#include "data/BumperQiuCSVData.h"
#include "data/CustomsCSVData.h"
#include "data/CustomsJsonData.h"
#include "data/GameLifetimes.h"
#include "data/HCSVFile.h"
#include "data/UiConfigRead.h"
#include "data/UserData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "storage/TempFolder.h"

namespace datatest {

inline std::string shippedDir() {
    // Joins two adjacent string literals, so BUBBLE_SOURCE_DIR has to be defined as a quoted
    // literal by the build.
    return BUBBLE_SOURCE_DIR "/Resources/";
}

// Destroys every game singleton, in the application's teardown order.
inline void destroyDataSingletons() {
    GameLifetimes::destroyAll();
}

// A fresh engine and game; a fresh folder that is the only search path and holds the save data; a
// recording audio device; a clock the test sets; captured log lines. Everything is undone
// afterwards.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineLifetimes::destroyAll();
        folder_ = testsupport::makeTempFolder();
        engine::FileUtils::getInstance()->setSearchPaths({folder_});
        engine::FileUtils::getInstance()->setWritablePath(folder_ + "save/");
        engine::KeyValueStore::setDefaultPath(folder_ + "UserDefault.sqlite");
        auto device = std::make_unique<engine::RecordingAudioDevice>();
        audio_ = device.get();
        engine::AudioEngine::getInstance()->setDevice(std::move(device));
        engine::Clock::setSource([this] { return now_; });
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }

    void TearDown() override {
        // The scenes, an application, the game's singletons and the engine's services, in the
        // program's teardown order.
        engine::EngineLifetimes::destroyAll();
        engine::Clock::setSource({});
        engine::setLogSink({});
    }

    // Writes a file under the test folder, creating its folders.
    void write(const std::string& relative, const std::string& bytes) {
        std::string path = folder_ + relative;
        // Creates one folder per slash after the test folder: "UI/ui_cfg.json" makes "UI" first.
        // mkdir fails on a folder that exists, and that result is ignored.
        for (size_t slash = path.find('/', folder_.size()); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            mkdir(path.substr(0, slash).c_str(), 0755);
        }
        testsupport::writeFile(path, bytes);
    }

    // Replaces the whole list, so the temporary folder is no longer searched unless it is passed
    // too.
    void useSearchPaths(const std::vector<std::string>& paths) {
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }

    bool logged(const std::string& text) const {
        for (const std::string& line : logLines_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

    std::string folder_;
    engine::RecordingAudioDevice* audio_ = nullptr;
    int64_t now_ = 1000000;
    std::vector<std::string> logLines_;
};

}  // namespace datatest
