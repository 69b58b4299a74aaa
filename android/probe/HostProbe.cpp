// Lets the JVM test reach the host bridge directly, as the game's screens would.
#include <string>

#include "data/GameTags.h"
#include "engine/platform/EglOffscreenContext.h"
#include "engine/platform/JniTypes.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "host/OpJni.h"
#include "hud/PlayerAbilityLayer.h"
#include "screens/DeveloperScreens.h"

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

// The phone's GL surface, off screen: made current on the thread that runs the frames.
engine::EglOffscreenContext& surface() {
    static engine::EglOffscreenContext context;
    return context;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_bubble_probe_HostProbe_openSurface(JNIEnv*, jclass, jint width, jint height) {
    return surface().open(width, height) ? JNI_TRUE : JNI_FALSE;
}

// The context goes and a new one comes, as when an Android app returns from the background.
JNIEXPORT jboolean JNICALL Java_org_bubble_probe_HostProbe_recreateSurface(JNIEnv*, jclass) {
    const int width = surface().width(), height = surface().height();
    surface().close();
    return surface().open(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_bubble_probe_HostProbe_openLevel(JNIEnv*, jclass, jint level) {
    DeveloperScreens::openLevel(level);
}

// Shots left in the level being played, -1 when no level is.
JNIEXPORT jint JNICALL Java_org_bubble_probe_HostProbe_shotsLeft(JNIEnv*, jclass) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* game = scene ? scene->getChildByTag(GameTags::kGameLayer) : nullptr;
    auto* hud = game ? dynamic_cast<PlayerAbilityLayer*>(game->getChildByTag(GameTags::kHudLayer)) : nullptr;
    return hud ? hud->getLaveBubbleNum() : -1;
}

// Draw calls of the last frame: the GL ES renderer drew something.
JNIEXPORT jint JNICALL Java_org_bubble_probe_HostProbe_drawCalls(JNIEnv*, jclass) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    return renderer ? static_cast<jint>(renderer->drawCalls()) : -1;
}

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
