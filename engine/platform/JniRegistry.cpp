/*
 * Keeps the native functions in a map keyed by class, name and signature, compared as exact text.
 * The single registry is made on first use, also after destroyInstance(), and then starts empty.
 */
#include "engine/platform/JniRegistry.h"

#include "engine/core/EngineLifetimes.h"

namespace engine {

namespace {
JniRegistry* g_registry = nullptr;
}

JniRegistry* JniRegistry::getInstance() {
    if (!g_registry) {
        g_registry = new JniRegistry();
        EngineLifetimes::created(EngineLifetimes::Singleton::JniRegistry, &JniRegistry::destroyInstance);
    }
    return g_registry;
}

void JniRegistry::destroyInstance() {
    delete g_registry;
    g_registry = nullptr;
}

void JniRegistry::registerStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature, Method method) {
    methods_[Key(className, methodName, signature)] = std::move(method);
}

void JniRegistry::unregisterClass(const std::string& className) {
    for (auto it = methods_.begin(); it != methods_.end();) {
        if (std::get<0>(it->first) == className) {
            // erase() invalidates the iterator and returns the next one, so the loop steps forward
            // itself just when nothing was removed.
            it = methods_.erase(it);
        } else {
            ++it;
        }
    }
}

const JniRegistry::Method* JniRegistry::find(const std::string& className, const std::string& methodName,
                                             const std::string& signature) const {
    auto it = methods_.find(Key(className, methodName, signature));
    // The pointer aims into the map: adding other methods leaves it valid, while
    // unregisterClass(), clear() or destroyInstance() can leave it dangling.
    return it == methods_.end() ? nullptr : &it->second;
}

bool JniRegistry::hasClass(const std::string& className) const {
    for (const auto& entry : methods_) {
        if (std::get<0>(entry.first) == className)
            return true;
    }
    return false;
}

}  // namespace engine
