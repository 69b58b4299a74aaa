// The Android sound path: every request of the game becomes one call of the host's Java class,
// with its arguments, in order. On the desktop the JNI facility reaches functions registered under
// the same class, name and signature (the JVM test checks the same against real Java).
#include "engine/audio/JniAudioDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/JniRegistry.h"

using engine::JniAudioDevice;
using engine::JniArgs;
using engine::JniValue;

namespace {

// Flattens one call into a line the tests can compare whole: the method name, then each argument
// after a space. An argument holding none of the four types adds nothing, so a void call is just
// its name.
std::string describe(const std::string& method, const JniArgs& args) {
    std::string text = method;
    // Each argument matches at most one branch, because a variant holds one alternative at a time.
    // Floats keep the first four characters of to_string's six decimals: 0.5 becomes "0.500000",
    // then "0.50". Test volumes should therefore fit in two decimals, or the difference is cut
    // off.
    for (const JniValue& arg : args) {
        if (const std::string* s = std::get_if<std::string>(&arg))
            text += " " + *s;
        else if (const bool* b = std::get_if<bool>(&arg))
            text += *b ? " true" : " false";
        else if (const int* i = std::get_if<int>(&arg))
            text += " " + std::to_string(*i);
        else if (const float* f = std::get_if<float>(&arg))
            text += " " + std::to_string(*f).substr(0, 4);
    }
    return text;
}

class JniAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([](const std::string&) {});
        // These methods return nothing to the caller, so one recording handler serves them all.
        // The two that answer a value are registered on their own below.
        const std::pair<const char*, const char*> methods[] = {
            {"preloadBackgroundMusic", "(Ljava/lang/String;)V"}, {"playBackgroundMusic", "(Ljava/lang/String;Z)V"},
            {"stopBackgroundMusic", "()V"},      {"pauseBackgroundMusic", "()V"},
            {"resumeBackgroundMusic", "()V"},    {"setBackgroundMusicVolume", "(F)V"},
            {"stopEffect", "(I)V"},              {"stopAllEffects", "()V"},
            {"preloadEffect", "(Ljava/lang/String;)V"}, {"unloadEffect", "(Ljava/lang/String;)V"},
            {"setEffectsVolume", "(F)V"},
        };
        for (const auto& [name, signature] : methods) {
            // C++17 does not let a lambda capture a structured binding, so the name is copied into
            // a plain variable first.
            std::string method = name;
            registry()->registerStaticMethod(JniAudioDevice::kClass, method, signature, [this, method](const JniArgs& a) {
                calls.push_back(describe(method, a));
                return JniValue();
            });
        }
        registry()->registerStaticMethod(JniAudioDevice::kClass, "playEffect", "(Ljava/lang/String;Z)I",
                                         [this](const JniArgs& a) {
                                             calls.push_back(describe("playEffect", a));
                                             // The call is recorded before it is counted, so the
                                             // id is its 1-based place in the list: a playEffect
                                             // that comes fifth answers 5.
                                             return JniValue(static_cast<int>(calls.size()));
                                         });
        // Answers true without recording, so asking for the state leaves no entry in the list.
        registry()->registerStaticMethod(JniAudioDevice::kClass, "isBackgroundMusicPlaying", "()Z",
                                         [](const JniArgs&) { return JniValue(true); });
    }
    void TearDown() override {
        // The handlers hold a pointer to this fixture, and the registry is reached through a
        // shared instance. Left registered, they would write into a destroyed list when a later
        // test makes a call.
        registry()->unregisterClass(JniAudioDevice::kClass);
        engine::setLogSink(nullptr);
    }
    static engine::JniRegistry* registry() { return engine::JniRegistry::getInstance(); }

    JniAudioDevice device;
    std::vector<std::string> calls;
};

TEST_F(JniAudioDeviceTest, EveryRequestIsOneJavaCallInOrder) {
    device.preloadBackgroundMusic("voice/bgm.ogg");
    device.playBackgroundMusic("voice/bgm.ogg", true);
    device.setBackgroundMusicVolume(0.5f);
    device.preloadEffect("voice/btn.ogg");
    // The id is handed on to stopEffect, so "stopEffect 5" in the list shows that the answer came
    // back and went out again unchanged.
    const unsigned id = device.playEffect("voice/btn.ogg", false);
    device.stopEffect(id);
    device.setEffectsVolume(0.25f);
    device.stopAllEffects();
    device.unloadEffect("voice/btn.ogg");
    device.pauseBackgroundMusic();
    device.resumeBackgroundMusic();
    device.stopBackgroundMusic();
    EXPECT_TRUE(device.isBackgroundMusicPlaying());
    EXPECT_EQ(id, 5u);  // the id the Java side answered
    // Twelve entries for thirteen requests: isBackgroundMusicPlaying is the one that does not
    // record.
    const std::vector<std::string> expected = {
        "preloadBackgroundMusic voice/bgm.ogg", "playBackgroundMusic voice/bgm.ogg true",
        "setBackgroundMusicVolume 0.50",        "preloadEffect voice/btn.ogg",
        "playEffect voice/btn.ogg false",       "stopEffect 5",
        "setEffectsVolume 0.25",                "stopAllEffects",
        "unloadEffect voice/btn.ogg",           "pauseBackgroundMusic",
        "resumeBackgroundMusic",                "stopBackgroundMusic",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(JniAudioDeviceTest, WithoutTheJavaClassNothingPlays) {
    // SetUp has just registered the class, so it is taken away again here.
    registry()->unregisterClass(JniAudioDevice::kClass);
    // With the handler still in place this would be 1, the first recorded call. Likewise the query
    // below would be true, so both values tell an absent class from a present one.
    EXPECT_EQ(device.playEffect("voice/btn.ogg", false), 0u);
    EXPECT_FALSE(device.isBackgroundMusicPlaying());
    device.playBackgroundMusic("voice/bgm.ogg", true);  // no crash, nothing recorded
    EXPECT_TRUE(calls.empty());
}

}  // namespace
