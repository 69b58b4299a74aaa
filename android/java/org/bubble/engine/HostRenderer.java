package org.bubble.engine;

/** The renderer's reports to the game library (libbubble). */
public final class HostRenderer {
    private HostRenderer() {}

    /** Where the game data lies and where the game may write; both end with a slash. */
    public static native void nativeSetPaths(String assets, String writable);

    /** The drawing surface is ready: the first time the game starts, later its context was recreated. */
    public static native void nativeInit(int width, int height);

    /** One frame of dt seconds. */
    public static native void nativeRender(float dt);

    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
