package org.bubble.engine;

import android.content.res.AssetManager;

/** Hands the APK's assets and the app's files folder to the game library. */
public final class HostAssets {
    private HostAssets() {}

    // Held for the life of the process: the library reads through the native manager behind it.
    private static AssetManager assets;

    /** Call on the main thread before the GL surface exists. */
    public static void install(AssetManager manager, String writableFolder) {
        assets = manager;
        nativeSetAssetManager(manager, writableFolder.endsWith("/") ? writableFolder : writableFolder + "/");
    }

    public static AssetManager assets() {
        return assets;
    }

    private static native void nativeSetAssetManager(AssetManager manager, String writable);
}
