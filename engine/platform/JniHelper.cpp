/*
 * Calls static host methods by class, name and signature. A typed call first checks the return
 * type in the signature text, then callStaticMethod() parses the signature, matches the arguments
 * and hands over to invoke(), which each backend implements. A failed step ends the call with
 * false. On the JVM backend setJavaVM() must come before the first call, because invoke() gets its
 * environment from that pointer.
 */
#include "engine/platform/JniHelper.h"

#include "engine/core/Log.h"
#include "engine/platform/JniSignature.h"

namespace engine {

namespace {

// Handed over by the library-load entry point; null on the desktop.
JavaVM* g_javaVM = nullptr;

// Compares the type held, with no conversion: an int given for an 'F' parameter is refused, so
// callers pass 2.0f and not 2. An empty value fits no parameter.
bool argumentFits(char type, const JniValue& value) {
    switch (type) {
        case 'Z':
            return std::holds_alternative<bool>(value);
        case 'I':
            return std::holds_alternative<int>(value);
        case 'F':
            return std::holds_alternative<float>(value);
        case 'S':
            return std::holds_alternative<std::string>(value);
        default:
            return false;
    }
}

bool argumentsFit(const JniSignature& signature, const JniArgs& args) {
    if (signature.parameters().size() != args.size())
        return false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!argumentFits(signature.parameters()[i], args[i]))
            return false;
    }
    return true;
}

// The typed calls refuse a method of another return type before anything is called.
bool returns(const std::string& className, const std::string& methodName, const std::string& signature,
             char type) {
    // The last ')' must be followed by exactly one character, the wanted type. In "(I)Z" it is at
    // 2, the length is 4 and character 3 is 'Z'; "()[I" has one character too many and fails.
    size_t close = signature.rfind(')');
    if (close != std::string::npos && signature.size() == close + 2 && signature[close + 1] == type)
        return true;
    log("JNI: %s.%s%s does not return '%c'", className.c_str(), methodName.c_str(), signature.c_str(), type);
    return false;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_javaVM = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return g_javaVM;
}

bool JniHelper::callStaticMethod(const std::string& className, const std::string& methodName,
                                 const std::string& signature, const JniArgs& args, JniValue* result) {
    JniSignature parsed;
    if (!JniSignature::parse(signature, &parsed))
        return false;
    if (!argumentsFit(parsed, args)) {
        log("JNI: arguments do not fit %s.%s%s", className.c_str(), methodName.c_str(), signature.c_str());
        return false;
    }
    // The JVM backend stores a value even when the method threw, so the answer goes to a local
    // first and the caller's result stays untouched on failure.
    JniValue answer;
    if (!invoke(className, methodName, signature, parsed, args, &answer))
        return false;
    if (result)
        *result = answer;
    return true;
}

bool JniHelper::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, const JniArgs& args) {
    if (!returns(className, methodName, signature, 'V'))
        return false;
    return callStaticMethod(className, methodName, signature, args);
}

bool JniHelper::callStaticBooleanMethod(const std::string& className, const std::string& methodName,
                                        const std::string& signature, bool* answer, const JniArgs& args) {
    if (!returns(className, methodName, signature, 'Z'))
        return false;
    JniValue result;
    if (!callStaticMethod(className, methodName, signature, args, &result))
        return false;
    // get_if answers null for another held type instead of throwing, so a mismatch becomes a
    // logged failure.
    const bool* value = std::get_if<bool>(&result);
    if (!value) {
        log("JNI: %s.%s%s does not answer a boolean", className.c_str(), methodName.c_str(),
            signature.c_str());
        return false;
    }
    if (answer)
        *answer = *value;
    return true;
}

bool JniHelper::callStaticIntMethod(const std::string& className, const std::string& methodName,
                                    const std::string& signature, int* answer, const JniArgs& args) {
    if (!returns(className, methodName, signature, 'I'))
        return false;
    JniValue result;
    if (!callStaticMethod(className, methodName, signature, args, &result))
        return false;
    const int* value = std::get_if<int>(&result);
    if (!value) {
        log("JNI: %s.%s%s does not answer an int", className.c_str(), methodName.c_str(), signature.c_str());
        return false;
    }
    // A caller that does not need the value may pass null.
    if (answer)
        *answer = *value;
    return true;
}

}  // namespace engine
