// The native entry points the Android host calls: the library load, where the game data lies,
// and the renderer's reports (surface ready and changed, frames, touches, keys, pause and
// resume). All but the library load come on the host's GL thread, the engine's main-loop thread.
// The reward callback lives with the host bridge.
#include <memory>
#include <string>

#include "core/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/JniAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/GlesRenderer.h"
#include "engine/platform/HostRenderer.h"
#include "engine/platform/HostView.h"
#include "engine/platform/JniHelper.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "screens/TechnologyScene.h"

#ifdef __ANDROID__
#include <android/asset_manager_jni.h>

#include "engine/storage/AssetManagerArchive.h"
#else
#include "engine/storage/ZipArchive.h"
#endif

namespace {

// Android's key codes of the keys the game answers.
constexpr jint kKeyCodeBack = 4;
constexpr jint kKeyCodeMenu = 82;

std::string copyOf(JNIEnv* env, jstring text) {
    if (!text)
        return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy = chars ? chars : "";
    if (chars)
        env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// The GL ES renderer, made on the first surface while its context is current. Without a usable
// context (a JVM run with none) the game runs and draws nothing.
std::unique_ptr<engine::GlesRenderer>& glesRenderer() {
    static std::unique_ptr<engine::GlesRenderer> renderer;
    return renderer;
}

void attachRenderer() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getRenderer())
        return;
    auto renderer = std::make_unique<engine::GlesRenderer>();
    if (!renderer->initialise()) {
        engine::log("host: no GL ES 2 context on the renderer's thread; nothing is drawn");
        return;
    }
    director->setRenderer(renderer.get());
    glesRenderer() = std::move(renderer);
}

void touch(engine::HostRenderer::TouchPhase phase, jint id, jfloat x, jfloat y) {
    engine::HostRenderer::touch(phase, id, x, y);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    (void)reserved;
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

#ifdef __ANDROID__
// The APK's assets through the asset manager (org.bubble.engine.HostAssets keeps the manager
// object referenced), and the app's files folder for the save data.
JNIEXPORT void JNICALL Java_org_bubble_engine_HostAssets_nativeSetAssetManager(JNIEnv* env, jclass cls,
                                                                                 jobject manager,
                                                                                 jstring writable) {
    (void)cls;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({});
    files->addSearchArchive(std::make_shared<engine::AssetManagerArchive>(AAssetManager_fromJava(env, manager)));
    files->setWritablePath(copyOf(env, writable));
}
#else
// Off the device: the game data from a zip laid out as the APK's assets.
JNIEXPORT jboolean JNICALL Java_org_bubble_engine_HostRenderer_nativeSetAssetArchive(JNIEnv* env, jclass cls,
                                                                                    jstring zip, jstring writable) {
    (void)cls;
    std::shared_ptr<engine::ZipArchive> archive = engine::ZipArchive::open(copyOf(env, zip));
    if (!archive)
        return JNI_FALSE;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({});
    files->addSearchArchive(archive);
    files->setWritablePath(copyOf(env, writable));
    return JNI_TRUE;
}
#endif

// Where the game data lies (a folder) and where it may write.
JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeSetPaths(JNIEnv* env, jclass cls,
                                                                          jstring assets, jstring writable) {
    (void)cls;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({copyOf(env, assets)});
    files->setWritablePath(copyOf(env, writable));
}

// GLSurfaceView.Renderer.onSurfaceCreated: the first time the game starts; later the context
// was recreated and everything drawn is brought back onto it.
JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeInit(JNIEnv* env, jclass cls, jint width,
                                                                      jint height) {
    (void)env;
    (void)cls;
    if (!engine::HostView::getInstance()) {
        attachRenderer();
        // Sound through the host's Java side (org.bubble.engine.HostAudio).
        engine::AudioEngine::getInstance()->setDevice(std::make_unique<engine::JniAudioDevice>());
    }
    engine::HostRenderer::surfaceCreated(width, height,
                                         [] { return new AppDelegate(&TechnologyScene::startScene); });
}

// GLSurfaceView.Renderer.onSurfaceChanged.
JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeSurfaceChanged(JNIEnv* env, jclass cls,
                                                                                jint width, jint height) {
    (void)env;
    (void)cls;
    engine::HostRenderer::surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeRender(JNIEnv* env, jclass cls, jfloat dt) {
    (void)env;
    (void)cls;
    engine::Director::getInstance()->mainLoop(dt);
}

// Touches: the pointer id of MotionEvent and the position in the view's pixels.
JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeTouchBegan(JNIEnv* env, jclass cls, jint id,
                                                                            jfloat x, jfloat y) {
    (void)env;
    (void)cls;
    touch(engine::HostRenderer::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeTouchMoved(JNIEnv* env, jclass cls, jint id,
                                                                            jfloat x, jfloat y) {
    (void)env;
    (void)cls;
    touch(engine::HostRenderer::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeTouchEnded(JNIEnv* env, jclass cls, jint id,
                                                                            jfloat x, jfloat y) {
    (void)env;
    (void)cls;
    touch(engine::HostRenderer::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_org_bubble_engine_HostRenderer_nativeTouchCancelled(JNIEnv* env, jclass cls,
                                                                                jint id, jfloat x, jfloat y) {
    (void)env;
    (void)cls;
    touch(engine::HostRenderer::TouchPhase::Cancelled, id, x, y);
}

// A key went down (Android's key code): true when the game takes it (back, menu).
JNIEXPORT jboolean JNICALL Java_org_bubble_engine_HostRenderer_nativeKeyDown(JNIEnv* env, jclass cls,
                                                                             jint keyCode) {
    (void)env;
    (void)cls;
    if (keyCode == kKeyCodeBack) {
        engine::HostRenderer::backKey();
        return JNI_TRUE;
    }
    if (keyCode == kKeyCodeMenu) {
        engine::HostRenderer::menuKey();
        return JNI_TRUE;
    }
    return JNI_FALSE;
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
