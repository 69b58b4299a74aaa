package org.bubble.engine;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** The host's sound as the JVM test plays it: records every call the game library makes, in order. */
public final class HostAudio {
    private HostAudio() {}

    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    private static boolean musicPlaying = false;
    private static int nextEffect = 1;

    public static void preloadBackgroundMusic(String path) { calls.add("preloadBackgroundMusic " + path); }
    public static void playBackgroundMusic(String path, boolean loop) {
        calls.add("playBackgroundMusic " + path + " " + loop);
        musicPlaying = true;
    }
    public static void stopBackgroundMusic() { calls.add("stopBackgroundMusic"); musicPlaying = false; }
    public static void pauseBackgroundMusic() { calls.add("pauseBackgroundMusic"); }
    public static void resumeBackgroundMusic() { calls.add("resumeBackgroundMusic"); }
    public static boolean isBackgroundMusicPlaying() { return musicPlaying; }
    public static void setBackgroundMusicVolume(float volume) { calls.add("setBackgroundMusicVolume " + volume); }
    public static int playEffect(String path, boolean loop) {
        calls.add("playEffect " + path + " " + loop);
        return nextEffect++;
    }
    public static void stopEffect(int id) { calls.add("stopEffect " + id); }
    public static void stopAllEffects() { calls.add("stopAllEffects"); }
    public static void preloadEffect(String path) { calls.add("preloadEffect " + path); }
    public static void unloadEffect(String path) { calls.add("unloadEffect " + path); }
    public static void setEffectsVolume(float volume) { calls.add("setEffectsVolume " + volume); }

    /** Index of the first call at or after `from` that starts with `prefix`, or -1. */
    public static int indexOf(String prefix, int from) {
        synchronized (calls) {
            for (int i = Math.max(0, from); i < calls.size(); i++) {
                if (calls.get(i).startsWith(prefix)) return i;
            }
        }
        return -1;
    }
}
