package org.bubble.probe;

/** Calls into the game's host bridge and state (libbubbleprobe), as the game's screens would make them. */
public final class HostProbe {
    private HostProbe() {}

    public static native boolean isVideoReady();
    public static native boolean hasOffer();
    public static native void share();
    public static native void showIcon(float a, float b, float c, float d);
    public static native void onEvent(String id, String key, int value);
    public static native int coinsKept();

    /** An off-screen GL ES 2 surface (EGL), current on the calling thread: the phone's GLSurfaceView. */
    public static native boolean openSurface(int width, int height);
    /** Its context destroyed and a new one made, as after a return from the background. */
    public static native boolean recreateSurface();
    public static native void openLevel(int level);
    public static native int shotsLeft();
    public static native int drawCalls();
}
