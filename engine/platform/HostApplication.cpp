/*
 * Keeps the current application in a global pointer that the constructor sets and the destructor
 * clears. The constructor also hands EngineLifetimes destroyInstance(), which deletes through the
 * virtual destructor.
 */
#include "engine/platform/HostApplication.h"

#include "engine/core/EngineLifetimes.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
HostApplication* g_application = nullptr;
}

HostApplication* HostApplication::getInstance() {
    return g_application;
}

HostApplication::HostApplication() {
    if (g_application)
        log("HostApplication: a second application replaces the first");
    g_application = this;
    EngineLifetimes::created(EngineLifetimes::Singleton::HostApplication, &HostApplication::destroyInstance);
}

void HostApplication::destroyInstance() {
    delete g_application;  // the destructor forgets it
}

HostApplication::~HostApplication() {
    // A replaced application must not clear the pointer to its successor.
    if (g_application == this)
        g_application = nullptr;
}

int HostApplication::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace engine
