/*
 * Forwards the game's requests to static Java methods of the host through JNI. Calls without
 * arguments go through callHostVoid() or callHostBoolean(), which fix the signature; those with
 * arguments spell out their own. The Java names often differ from the C++ ones, and a wrong name
 * or signature shows only at run time, not when compiling. callIsVideoReady() keeps its last
 * answer in _isVideoReady; the other queries start from false on each call.
 */
#include "host/OpJni.h"

#include "engine/platform/JniHelper.h"

bool OpJni::_isVideoReady = false;
int OpJni::_coinsReward = 0;

void OpJni::callHostVoid(const char* method) {
    engine::JniHelper::callStaticVoidMethod(kHostClass, method, "()V");
}

bool OpJni::callHostBoolean(const char* method, bool* answer) {
    return engine::JniHelper::callStaticBooleanMethod(kHostClass, method, "()Z", answer);
}

void OpJni::callBegin() {
    callHostVoid("showLaunchAd");
}

void OpJni::toaWakenCoin() {
    callHostVoid("callOnRewardAwaken");
}

void OpJni::callStartRewardAwaken() {
    callHostVoid("callStartRewardAwaken");
}

bool OpJni::callOnBackPressed() {
    bool handled = false;
    callHostBoolean("callOnBackPressed", &handled);
    return handled;
}

void OpJni::callToMarket() {
    callHostVoid("callViewInMarket");
}

void OpJni::callShare() {
    callHostVoid("callShare");
}

void OpJni::showBanner() {
    callHostVoid("showBanner");
}

void OpJni::hiddenBanner() {
    callHostVoid("hideBanner");
}

void OpJni::setLevel(int level) {
    engine::JniHelper::callStaticVoidMethod(kHostClass, "setLevel", "(I)V", {level});
}

bool OpJni::callIsVideoReady() {
    bool ready = false;
    if (callHostBoolean("callIsVideoReady", &ready))
        _isVideoReady = ready;
    return _isVideoReady;
}

void OpJni::callVideoPlay() {
    callHostVoid("callVideoPlay");
}

void OpJni::callOfferWall() {
    // The method is looked up by this exact spelling, so the string can change only together with
    // the Java method.
    callHostVoid("callOferrwallPlay");
}

bool OpJni::hasOffer() {
    bool available = false;
    // Both must hold: the call went through and the host answered yes.
    return callHostBoolean("hasOffer", &available) && available;
}

bool OpJni::isNativeAdsAvailable() {
    bool available = false;
    return callHostBoolean("usableNativeAds", &available) && available;
}

void OpJni::hiddenNativeAd() {
    callHostVoid("concealNativeAd");
    // The banner goes as well, so a caller that wants it to stay has to call showBanner()
    // afterwards.
    callHostVoid("hideBanner");
}

void OpJni::mustbeShowInterstitial() {
    callHostVoid("InterstitialForNecessary");
}

bool OpJni::hasIcon() {
    bool available = false;
    return callHostBoolean("hasIcon", &available) && available;
}

void OpJni::showIcon(float a, float b, float c, float d) {
    // The four F in the signature stand for the four floats; signature and argument list must
    // change together.
    engine::JniHelper::callStaticVoidMethod(kHostClass, "showIcon", "(FFFF)V", {a, b, c, d});
}

void OpJni::hiddenIcon() {
    callHostVoid("hiddenIcon");
}

void OpJni::iconClick() {
    callHostVoid("clickIcon");
}

void OpJni::showGiftAd() {
    callHostVoid("getGiftAd");
}

void OpJni::onEvent(const std::string& id, const std::string& key, int value) {
    int ignored = 0;
    engine::JniHelper::callStaticIntMethod(kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I",
                                           &ignored, {id, key, value});
}
