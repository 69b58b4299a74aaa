// The desktop backend of JniHelper: host methods are native functions of the JniRegistry.
#ifndef BUBBLE_REAL_JNI

#include "engine/core/Log.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/JniRegistry.h"
#include "engine/platform/JniSignature.h"

namespace engine {

namespace {

// The return-type counterpart of argumentFits(): exact type, no conversion. A 'V' method has to
// answer std::monostate, so a native function that returns a value for a void signature is
// refused.
bool answerFits(char returnType, const JniValue& answer) {
    switch (returnType) {
        case 'V':
            return std::holds_alternative<std::monostate>(answer);
        case 'Z':
            return std::holds_alternative<bool>(answer);
        case 'I':
            return std::holds_alternative<int>(answer);
        case 'F':
            return std::holds_alternative<float>(answer);
        case 'S':
            return std::holds_alternative<std::string>(answer);
        default:
            return false;
    }
}

}  // namespace

bool JniHelper::invoke(const std::string& className, const std::string& methodName,
                       const std::string& signature, const JniSignature& parsed, const JniArgs& args,
                       JniValue* result) {
    const JniRegistry::Method* method = JniRegistry::getInstance()->find(className, methodName, signature);
    // A registered but empty std::function counts as missing; calling it would throw
    // std::bad_function_call.
    if (!method || !*method)
        return false;
    JniValue answer = (*method)(args);
    // The function has already run here, so its side effects remain even when a wrong answer type
    // turns the call into a failure and *result is left alone.
    if (!answerFits(parsed.returnType(), answer)) {
        log("JNI: host method %s.%s%s answered the wrong type", className.c_str(), methodName.c_str(),
            signature.c_str());
        return false;
    }
    *result = std::move(answer);
    return true;
}

}  // namespace engine

#endif  // !BUBBLE_REAL_JNI
