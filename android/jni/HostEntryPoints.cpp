// The native entry points the Android host calls: the library load, and the renderer's reports
// (surface ready, frames, pause and resume). The reward callback lives with the host bridge.
#include <string>

#include "core/AppDelegate.h"
#include "engine/platform/HostRenderer.h"
#include "engine/platform/JniHelper.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "screens/TechnologyScene.h"

namespace {

std::string copyOf(JNIEnv* env, jstring text) {
    if (!text)
        return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy = chars ? chars : "";
    if (chars)
        env->ReleaseStringUTFChars(text, chars);
    return copy;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    (void)reserved;
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// Where the game data lies and where it may write, before the first surface.
JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeSetPaths(JNIEnv* env, jclass cls,
                                                                          jstring assets, jstring writable) {
    (void)cls;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({copyOf(env, assets)});
    files->setWritablePath(copyOf(env, writable));
}

JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeInit(JNIEnv* env, jclass cls, jint width,
                                                                      jint height) {
    (void)env;
    (void)cls;
    engine::HostRenderer::surfaceCreated(width, height,
                                         [] { return new AppDelegate(&TechnologyScene::startScene); });
}

JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeRender(JNIEnv* env, jclass cls, jfloat dt) {
    (void)env;
    (void)cls;
    engine::Director::getInstance()->mainLoop(dt);
}

JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeOnPause(JNIEnv* env, jclass cls) {
    (void)env;
    (void)cls;
    engine::HostRenderer::paused();
}

JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeOnResume(JNIEnv* env, jclass cls) {
    (void)env;
    (void)cls;
    engine::HostRenderer::resumed();
}

}  // extern "C"
