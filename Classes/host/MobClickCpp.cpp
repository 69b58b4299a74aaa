/*
 * Writes game events to the analytics log and keeps one running total, g_foregroundSeconds.
 * mainloop() adds frame times to it and applicationDidEnterBackground() records it. The start, the
 * return to the foreground and reset() set it back to 0, so it covers the time since the last of
 * these.
 */
#include "host/MobClickCpp.h"

#include "host/AnalyticsLog.h"

namespace umeng {

namespace {
double g_foregroundSeconds = 0;
}

void MobClickCpp::doNotCallItFromYourCode(const std::string& appKey, const std::string& channel) {
    g_foregroundSeconds = 0;
    AnalyticsLog::getInstance()->append("start", {appKey, channel});
}

void MobClickCpp::startLevel(const std::string& level) {
    AnalyticsLog::getInstance()->append("startLevel", {level});
}

void MobClickCpp::finishLevel(const std::string& level) {
    AnalyticsLog::getInstance()->append("finishLevel", {level});
}

void MobClickCpp::failLevel(const std::string& level) {
    AnalyticsLog::getInstance()->append("failLevel", {level});
}

void MobClickCpp::setUserLevel(const std::string& level) {
    AnalyticsLog::getInstance()->append("setUserLevel", {level});
}

void MobClickCpp::applicationDidEnterBackground() {
    // The total is recorded but not cleared here; frames of 0.5 and 0.25 seconds give
    // "args":[0.75].
    AnalyticsLog::getInstance()->append("applicationDidEnterBackground", {g_foregroundSeconds});
}

void MobClickCpp::applicationWillEnterForeground() {
    g_foregroundSeconds = 0;
    AnalyticsLog::getInstance()->append("applicationWillEnterForeground", {});
}

void MobClickCpp::mainloop(float dt) {
    // A zero or negative frame time is skipped, so counting cannot lower the total.
    if (dt > 0)
        g_foregroundSeconds += dt;
}

double MobClickCpp::foregroundSeconds() {
    return g_foregroundSeconds;
}

void MobClickCpp::reset() {
    g_foregroundSeconds = 0;
}

}  // namespace umeng
