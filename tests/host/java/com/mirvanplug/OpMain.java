package com.mirvanplug;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The host plug-in as the JVM test plays it: records every call and answers the queries. It has
 * no hasOffer method on purpose, so the game's lookup of it fails.
 */
public final class OpMain {
    private OpMain() {}

    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    public static volatile boolean videoReady = false;

    public static int count(String method) {
        int n = 0;
        for (String call : calls) {
            if (call.equals(method) || call.startsWith(method + "(")) n++;
        }
        return n;
    }

    /** The reward callback into the game library. */
    public static native void coinsReward(int coins);

    public static void showLaunchAd() { calls.add("showLaunchAd"); }
    public static void callOnRewardAwaken() { calls.add("callOnRewardAwaken"); }
    public static void callStartRewardAwaken() { calls.add("callStartRewardAwaken"); }
    public static boolean callOnBackPressed() { calls.add("callOnBackPressed"); return true; }
    public static void callViewInMarket() { calls.add("callViewInMarket"); }
    public static void callShare() { calls.add("callShare"); }
    public static void hideBanner() { calls.add("hideBanner"); }
    public static void showBanner() { calls.add("showBanner"); }
    public static void setLevel(int level) { calls.add("setLevel(" + level + ")"); }
    public static boolean callIsVideoReady() { calls.add("callIsVideoReady"); return videoReady; }
    public static void callVideoPlay() { calls.add("callVideoPlay"); }
    public static void callOferrwallPlay() { calls.add("callOferrwallPlay"); }
    public static boolean usableNativeAds() { calls.add("usableNativeAds"); return false; }
    public static void concealNativeAd() { calls.add("concealNativeAd"); }
    public static void InterstitialForNecessary() { calls.add("InterstitialForNecessary"); }
    public static boolean hasIcon() { calls.add("hasIcon"); return false; }
    public static void showIcon(float a, float b, float c, float d) {
        calls.add("showIcon(" + a + "," + b + "," + c + "," + d + ")");
    }
    public static void hiddenIcon() { calls.add("hiddenIcon"); }
    public static void clickIcon() { calls.add("clickIcon"); }
    public static void getGiftAd() { calls.add("getGiftAd"); }
}
