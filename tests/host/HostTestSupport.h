#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppDelegate.h"
#include "data/DataTestSupport.h"
#include "data/GameLifetimes.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/NotificationCenter.h"
#include "engine/platform/HostView.h"
#include "engine/platform/JniRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/TextureCache.h"
#include "host/AnalyticsLog.h"
#include "host/MobClickCpp.h"
#include "host/OpJni.h"

namespace hosttest {

// One call that reached the registry's stand-in for the Java side.
struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    engine::JniArgs args;
};

// A fresh game folder and save folder per test (from the data tests), an empty host registry,
// a fresh director and no application; everything the host bridge keeps is reset afterwards.
class HostTest : public datatest::DataTest {
protected:
    void SetUp() override {
        datatest::DataTest::SetUp();
        resetHost();
    }

    void TearDown() override {
        // A test's observers point into it: they are gone before the teardown would tell them.
        GameLifetimes::setTeardownObserver({});
        UserData::setUnlockReporter({});
        // The scenes, the application and everything else in the program's teardown order.
        datatest::DataTest::TearDown();
        engine::LabelTTF::closeFonts();
        resetHost();
    }

    // What the host bridge keeps outside the engine's and the game's singletons.
    void resetHost() {
        AnalyticsLog::destroyInstance();
        umeng::MobClickCpp::reset();
        GameLifetimes::setTeardownObserver({});
        UserData::setUnlockReporter({});
        OpJni::_isVideoReady = false;
        OpJni::_coinsReward = 0;
    }

    // Registers a host method that records its calls and answers `answer`.
    void recordHostMethod(const std::string& className, const std::string& method,
                          const std::string& signature, engine::JniValue answer = engine::JniValue()) {
        engine::JniRegistry::getInstance()->registerStaticMethod(
            className, method, signature,
            [this, className, method, signature, answer](const engine::JniArgs& args) {
                hostCalls_.push_back(HostCall{className, method, signature, args});
                return answer;
            });
    }

    std::vector<std::string> hostMethodsCalled() const {
        std::vector<std::string> names;
        for (const HostCall& call : hostCalls_)
            names.push_back(call.method);
        return names;
    }

    // The "call" field of every analytics line, in order.
    std::vector<std::string> analyticsCalls() const {
        std::vector<std::string> calls;
        for (const std::string& line : analyticsLines()) {
            size_t start = line.find("\"call\":\"");
            if (start == std::string::npos)
                continue;
            start += 8;
            calls.push_back(line.substr(start, line.find('"', start) - start));
        }
        return calls;
    }

    std::vector<std::string> analyticsLines() const {
        std::vector<std::string> lines;
        std::string text = testsupport::readFile(AnalyticsLog::getInstance()->path());
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    void writeSoundList() {
        write("voice/voice.json",
              R"({"soundUrl": [{"open": true, "name": "bgm", "path": "voice/bgm.ogg", "timepiece": 0},
                              {"open": true, "name": "btn", "path": "voice/btn.ogg", "timepiece": 0.5}]})");
    }

    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> paths;
        for (const auto& request : audio_->requestsOf("playEffect"))
            paths.push_back(request.path);
        return paths;
    }

    std::vector<HostCall> hostCalls_;
};

}  // namespace hosttest
