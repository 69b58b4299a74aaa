// Lets the JVM test reach the host bridge directly, as the game's screens would.
#include <string>

#include "engine/platform/JniTypes.h"
#include "host/OpJni.h"

namespace {

// A null string, or one whose characters can't be obtained, becomes an empty string. The
// characters are released only if they were obtained, and only after the copy is made.
std::string copyOf(JNIEnv* env, jstring text) {
    const char* chars = text ? env->GetStringUTFChars(text, nullptr) : nullptr;
    std::string copy = chars ? chars : "";
    if (chars)
        env->ReleaseStringUTFChars(text, chars);
    return copy;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_bubble_probe_HostProbe_isVideoReady(JNIEnv*, jclass) {
    return OpJni::callIsVideoReady() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_bubble_probe_HostProbe_hasOffer(JNIEnv*, jclass) {
    return OpJni::hasOffer() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_bubble_probe_HostProbe_share(JNIEnv*, jclass) {
    OpJni::callShare();
}

JNIEXPORT void JNICALL Java_org_bubble_probe_HostProbe_showIcon(JNIEnv*, jclass, jfloat a, jfloat b, jfloat c,
                                                                jfloat d) {
    OpJni::showIcon(a, b, c, d);
}

// The copies are temporaries that live until onEvent() returns, so the bridge gets native strings
// and the Java ones are already released by then.
JNIEXPORT void JNICALL Java_org_bubble_probe_HostProbe_onEvent(JNIEnv* env, jclass, jstring id, jstring key,
                                                               jint value) {
    OpJni::onEvent(copyOf(env, id), copyOf(env, key), value);
}

// Reads the bridge's counter without changing it, so a test can call this repeatedly and compare
// values before and after a reward.
JNIEXPORT jint JNICALL Java_org_bubble_probe_HostProbe_coinsKept(JNIEnv*, jclass) {
    return OpJni::_coinsReward;
}

}  // extern "C"
