// The Android backend of JniHelper: real JNI calls into the host application's virtual machine.
#ifdef BUBBLE_REAL_JNI

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/JniSignature.h"

namespace engine {

namespace {

// The JDK's jni.h declares AttachCurrentThread(void** env, ...), the NDK's C++ jni.h
// AttachCurrentThread(JNIEnv** env, ...). This converts to whichever the header in use asks for,
// so the same call compiles against both.
struct EnvOut {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

// The calling thread's environment, attaching the thread to the machine when it is new to it.
JNIEnv* currentEnv() {
    JavaVM* vm = JniHelper::getJavaVM();
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(EnvOut{&env}, nullptr) != JNI_OK)
            return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return env;
}

// A failed lookup or a throwing method leaves a Java error pending; any further JNI call with
// it pending is undefined, so it is always cleared here.
bool clearPendingError(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

// Local references of the text arguments, released once the call is done.
class LocalStrings {
public:
    // The object must live until the Java method has returned, since the argument array holds the
    // same references without owning them.
    explicit LocalStrings(JNIEnv* env) : env_(env) {}
    ~LocalStrings() {
        for (jstring text : strings_)
            env_->DeleteLocalRef(text);
    }
    jstring make(const std::string& text) {
        jstring made = env_->NewStringUTF(text.c_str());
        strings_.push_back(made);
        return made;
    }

private:
    JNIEnv* env_;
    std::vector<jstring> strings_;
};

// Relies on the arguments having passed callStaticMethod's check: a jvalue is a union, and the
// machine reads the member that the signature names, whichever one was filled here.
bool toJValues(JNIEnv* env, const JniArgs& args, LocalStrings* strings, std::vector<jvalue>* out) {
    for (const JniValue& arg : args) {
        jvalue value{};
        if (const bool* flag = std::get_if<bool>(&arg)) {
            value.z = *flag ? JNI_TRUE : JNI_FALSE;
        } else if (const int* number = std::get_if<int>(&arg)) {
            value.i = *number;
        } else if (const float* real = std::get_if<float>(&arg)) {
            value.f = *real;
        } else if (const std::string* text = std::get_if<std::string>(&arg)) {
            value.l = strings->make(*text);
            // NewStringUTF returns null with a Java error pending when it cannot build the string;
            // the error is cleared and the method is not called.
            if (!value.l) {
                clearPendingError(env);
                return false;
            }
        }
        out->push_back(value);
    }
    return true;
}

// The return type selects the JNI function, which has to agree with the method's signature. A
// throwing method still returns a value here; invoke looks for the pending error afterwards and
// reports failure.
JniValue callTyped(JNIEnv* env, jclass cls, jmethodID method, char returnType, const jvalue* args) {
    switch (returnType) {
        case 'Z':
            return env->CallStaticBooleanMethodA(cls, method, args) == JNI_TRUE;
        case 'I':
            return static_cast<int>(env->CallStaticIntMethodA(cls, method, args));
        case 'F':
            return static_cast<float>(env->CallStaticFloatMethodA(cls, method, args));
        case 'S': {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, method, args));
            std::string copy;
            // After a throw the reference has no meaning and GetStringUTFChars may not be called
            // with the error pending. A null Java string ends up as empty text.
            if (text && !env->ExceptionCheck()) {
                const char* chars = env->GetStringUTFChars(text, nullptr);
                if (chars) {
                    // The characters are copied because they belong to the machine and become
                    // invalid on release.
                    copy = chars;
                    env->ReleaseStringUTFChars(text, chars);
                }
            }
            if (text)
                env->DeleteLocalRef(text);
            return copy;
        }
        default:
            // 'V' arrives here; parse lets no other return code through besides those handled
            // above.
            env->CallStaticVoidMethodA(cls, method, args);
            return std::monostate();
    }
}

}  // namespace

bool JniHelper::invoke(const std::string& className, const std::string& methodName,
                       const std::string& signature, const JniSignature& parsed, const JniArgs& args,
                       JniValue* result) {
    JNIEnv* env = currentEnv();
    if (!env) {
        log("JNI: no virtual machine for %s.%s", className.c_str(), methodName.c_str());
        return false;
    }
    // FindClass expects slashes between the package names, as in "java/lang/String".
    jclass cls = env->FindClass(className.c_str());
    if (!cls) {
        clearPendingError(env);
        log("JNI: class %s not found", className.c_str());
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName.c_str(), signature.c_str());
    if (!method) {
        clearPendingError(env);
        // References are released by hand on each path: a native thread attached by currentEnv has
        // no returning Java frame that would free them.
        env->DeleteLocalRef(cls);
        log("JNI: static method %s.%s%s not found", className.c_str(), methodName.c_str(), signature.c_str());
        return false;
    }
    bool called = false;
    {
        // The inner block ends the life of the text references before the class reference is
        // released, after the call and the error check are over.
        LocalStrings strings(env);
        std::vector<jvalue> values;
        if (toJValues(env, args, &strings, &values)) {
            *result =
                callTyped(env, cls, method, parsed.returnType(), values.empty() ? nullptr : values.data());
            // *result may already hold a meaningless value when the method threw; callStaticMethod
            // passes a local and discards it on false.
            called = !clearPendingError(env);
            if (!called)
                log("JNI: %s.%s threw", className.c_str(), methodName.c_str());
        }
    }
    env->DeleteLocalRef(cls);
    return called;
}

}  // namespace engine

#endif  // BUBBLE_REAL_JNI
