#pragma once

#include <string>

// The game's calls into the host plug-in (advertising, rewarded video, offer wall, promotion icon,
// store page, sharing) and the host's event class. Each looks up one static method of the host
// class by name and signature and calls it; when the lookup fails nothing is called and a query
// answers false. The operations without a host method do nothing.
class OpJni {
public:
    static constexpr const char* kHostClass = "com/mirvanplug/OpMain";
    static constexpr const char* kEventClass = "com/common/utils/UmengEvent";

    // Launch advertisement and the reward wake-up, both once at start-up.
    static void callBegin();
    static void toaWakenCoin();
    static void callStartRewardAwaken();
    // The host's own back-key handling on the main menu; its answer is not needed by the game.
    static bool callOnBackPressed();
    static void callToMarket();
    static void callShare();
    static void showBanner();
    static void hiddenBanner();
    static void setLevel(int level);

    // The host's answer, remembered in _isVideoReady; a failed lookup returns the remembered one.
    static bool callIsVideoReady();
    // The reward arrives later through the host's coins callback.
    static void callVideoPlay();
    static void callOfferWall();
    static bool hasOffer();

    static bool isNativeAdsAvailable();
    // Hides the native advertisement and the banner.
    static void hiddenNativeAd();
    static void mustbeShowInterstitial();

    static bool hasIcon();
    static void showIcon(float a, float b, float c, float d);
    static void hiddenIcon();
    static void iconClick();
    static void showGiftAd();

    // An analytics event of the host's event class; the answer is not used.
    static void onEvent(const std::string& id, const std::string& key, int value);

    // Operations the host offers no method for.
    static bool GiftAdAvailable() { return false; }
    static bool hasDevAdSwitch() { return false; }
    static int getOnlineParam(int which) {
        (void)which;
        return 0;
    }
    static float getOnlineParamByName(const std::string& name) {
        (void)name;
        return 1.0f;
    }
    static void showGameAdBefore() {}
    static void showGameAdAfter() {}
    static void giftAd() {}
    static void showNativeByInterstitial(int which) { (void)which; }
    static void showNativeByInterstitial(float where) { (void)where; }
    static void pauseAd(float where) { (void)where; }
    static void gameResultAd(float where) { (void)where; }
    static void umengStartLevel(int level) { (void)level; }
    static void umengFinishLevel(int level) { (void)level; }
    static void umengFialLevel(int level) { (void)level; }
    static void showlog() {}

    // The last answer of callIsVideoReady (false until the host has answered).
    static bool _isVideoReady;
    // Coins of the last reward, read by the coin reward layer.
    static int _coinsReward;

private:
    static void callHostVoid(const char* method);
    // False when the method is missing.
    static bool callHostBoolean(const char* method, bool* answer);
};
