#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/platform/JniHelper.h"

namespace engine {

// The desktop's stand-in for the Java side: native functions registered under the class, name
// and signature of the host method they replace. JniHelper calls them when the library is built
// without a JVM. The function receives arguments that already fit the signature and answers a
// value of the signature's return type (std::monostate for void).
class JniRegistry {
public:
    using Method = std::function<JniValue(const JniArgs& args)>;

    static JniRegistry* getInstance();
    static void destroyInstance();

    // Replaces an earlier registration of the same class, name and signature.
    void registerStaticMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, Method method);
    void unregisterClass(const std::string& className);
    void clear() { methods_.clear(); }
    // Null when nothing is registered under exactly that class, name and signature.
    const Method* find(const std::string& className, const std::string& methodName,
                       const std::string& signature) const;
    bool hasClass(const std::string& className) const;

private:
    JniRegistry() = default;

    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Method> methods_;
};

}  // namespace engine
