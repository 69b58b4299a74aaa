package org.bubble.engine;

/**
 * The host's reports to the game library (libbubble). Everything but the paths is called on the
 * GL thread (GLSurfaceView's renderer thread), which is the game's main-loop thread.
 */
public final class HostRenderer {
    private HostRenderer() {}

    /** Where the game data lies (a folder) and where the game may write; both end with a slash. */
    public static native void nativeSetPaths(String assets, String writable);

    /**
     * Off the device only: the game data from a zip laid out as the APK's assets. On Android the
     * library takes the asset manager instead (nativeSetAssetManager, in the app module).
     */
    public static native boolean nativeSetAssetArchive(String zip, String writable);

    /** The drawing surface is ready: the first time the game starts, later its context was recreated. */
    public static native void nativeInit(int width, int height);

    /** The drawing surface has a new size in pixels. */
    public static native void nativeSurfaceChanged(int width, int height);

    /** One frame of dt seconds. */
    public static native void nativeRender(float dt);

    /** A finger (MotionEvent pointer id) at a position in the view's pixels, origin top-left. */
    public static native void nativeTouchBegan(int id, float x, float y);

    public static native void nativeTouchMoved(int id, float x, float y);

    public static native void nativeTouchEnded(int id, float x, float y);

    public static native void nativeTouchCancelled(int id, float x, float y);

    /** A key went down (KeyEvent key code); true when the game took it (back, menu). */
    public static native boolean nativeKeyDown(int keyCode);

    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
