package org.bubble.probe;

/** Calls into the game's host bridge (libbubbleprobe), as the game's screens would make them. */
public final class HostProbe {
    private HostProbe() {}

    public static native boolean isVideoReady();
    public static native boolean hasOffer();
    public static native void share();
    public static native void showIcon(float a, float b, float c, float d);
    public static native void onEvent(String id, String key, int value);
    public static native int coinsKept();
}
