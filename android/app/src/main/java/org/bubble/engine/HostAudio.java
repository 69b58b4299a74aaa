package org.bubble.engine;

import android.content.res.AssetFileDescriptor;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;
import java.io.IOException;
import java.util.HashMap;
import java.util.Map;

/**
 * The game's sound on Android, called by the library (JniAudioDevice) on the GL thread: effects
 * through a SoundPool, background music through one MediaPlayer. Paths are asset names.
 */
public final class HostAudio {
    private HostAudio() {}

    private static final String TAG = "bubble";
    private static final SoundPool pool = new SoundPool.Builder()
            .setMaxStreams(16)
            .setAudioAttributes(new AudioAttributes.Builder()
                    .setUsage(AudioAttributes.USAGE_GAME)
                    .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                    .build())
            .build();
    private static final Map<String, Integer> sounds = new HashMap<>();
    private static MediaPlayer music;
    private static String musicPath;
    private static float musicVolume = 1f;
    private static float effectsVolume = 1f;

    private static AssetFileDescriptor open(String path) throws IOException {
        return HostAssets.assets().openFd(path);
    }

    private static synchronized int sound(String path) {
        Integer id = sounds.get(path);
        if (id != null) return id;
        try (AssetFileDescriptor fd = open(path)) {
            int loaded = pool.load(fd, 1);
            sounds.put(path, loaded);
            return loaded;
        } catch (IOException e) {
            Log.w(TAG, "effect " + path + " cannot be opened: " + e);
            sounds.put(path, 0);
            return 0;
        }
    }

    public static synchronized void preloadBackgroundMusic(String path) {
        prepareMusic(path);
    }

    private static boolean prepareMusic(String path) {
        if (music != null && path.equals(musicPath)) return true;
        stopBackgroundMusic();
        try (AssetFileDescriptor fd = open(path)) {
            MediaPlayer player = new MediaPlayer();
            player.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
            player.prepare();
            player.setVolume(musicVolume, musicVolume);
            music = player;
            musicPath = path;
            return true;
        } catch (IOException | RuntimeException e) {
            Log.w(TAG, "music " + path + " cannot be played: " + e);
            return false;
        }
    }

    public static synchronized void playBackgroundMusic(String path, boolean loop) {
        if (!prepareMusic(path)) return;
        music.setLooping(loop);
        music.seekTo(0);
        music.start();
    }

    public static synchronized void stopBackgroundMusic() {
        if (music == null) return;
        music.release();
        music = null;
        musicPath = null;
    }

    public static synchronized void pauseBackgroundMusic() {
        if (music != null && music.isPlaying()) music.pause();
    }

    public static synchronized void resumeBackgroundMusic() {
        if (music != null && !music.isPlaying()) music.start();
    }

    public static synchronized boolean isBackgroundMusicPlaying() {
        return music != null;  // paused music still counts as playing, as the game expects
    }

    public static synchronized void setBackgroundMusicVolume(float volume) {
        musicVolume = volume;
        if (music != null) music.setVolume(volume, volume);
    }

    /** Returns the stream id, 0 when nothing plays (a sound still loading plays nothing). */
    public static int playEffect(String path, boolean loop) {
        int id = sound(path);
        if (id == 0) return 0;
        return pool.play(id, effectsVolume, effectsVolume, 1, loop ? -1 : 0, 1f);
    }

    public static void stopEffect(int streamId) {
        pool.stop(streamId);
    }

    public static void stopAllEffects() {
        pool.autoPause();
    }

    public static void preloadEffect(String path) {
        sound(path);
    }

    public static synchronized void unloadEffect(String path) {
        Integer id = sounds.remove(path);
        if (id != null && id != 0) pool.unload(id);
    }

    public static void setEffectsVolume(float volume) {
        effectsVolume = volume;
    }
}
