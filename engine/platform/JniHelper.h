#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/platform/JniTypes.h"

namespace engine {

class JniSignature;

// A value passed to or returned by a host method: nothing (void), boolean, int, float or text.
using JniValue = std::variant<std::monostate, bool, int, float, std::string>;
using JniArgs = std::vector<JniValue>;

// Finds a static method of a host class by class, name and signature and calls it.
//
// On Android (and in the JVM test) the library is built with BUBBLE_REAL_JNI and this is real
// JNI over the virtual machine that the library-load entry point hands over. On the desktop the
// host plug-in registers native functions under the same class, name and signature in the
// JniRegistry, so game code calls the host the same way on both.
//
// A call answers false, and nothing is called, when the class or the method is missing or the
// arguments do not fit the signature; the pending Java error of a failed lookup is cleared so
// that the next call works.
class JniHelper {
public:
    static bool callStaticMethod(const std::string& className, const std::string& methodName,
                                 const std::string& signature, const JniArgs& args = {},
                                 JniValue* result = nullptr);
    static bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, const JniArgs& args = {});
    // *answer is written only when the call took place.
    static bool callStaticBooleanMethod(const std::string& className, const std::string& methodName,
                                        const std::string& signature, bool* answer, const JniArgs& args = {});
    static bool callStaticIntMethod(const std::string& className, const std::string& methodName,
                                    const std::string& signature, int* answer, const JniArgs& args = {});

    // The virtual machine of the Android host (null on the desktop and before the library load).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

private:
    // The backend of the build: real JNI or the desktop registry.
    static bool invoke(const std::string& className, const std::string& methodName,
                       const std::string& signature, const JniSignature& parsed, const JniArgs& args,
                       JniValue* result);
};

}  // namespace engine
