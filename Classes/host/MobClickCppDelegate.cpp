/*
 * Registers a repeating scheduler callback that feeds the frame time to MobClickCpp::mainloop.
 * installMainLoop() and isMainLoopInstalled() must name the same target address and key, because
 * that pair is how the scheduler entry is found again.
 */
#include "host/MobClickCppDelegate.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "host/MobClickCpp.h"

namespace umeng {

namespace {
// The scheduler's target for the hook; only its address is used.
char g_mainLoopTarget;
const char kMainLoopKey[] = "umeng.mainloop";
}  // namespace

void MobClickCppDelegate::installMainLoop() {
    engine::Director::getInstance()->getScheduler()->schedule([](float dt) { MobClickCpp::mainloop(dt); },
                                                              &g_mainLoopTarget, kMainLoopKey, 0,
                                                              engine::Scheduler::kRepeatForever, 0, false);
}

bool MobClickCppDelegate::isMainLoopInstalled() {
    return engine::Director::getInstance()->getScheduler()->isScheduled(kMainLoopKey, &g_mainLoopTarget);
}

}  // namespace umeng
