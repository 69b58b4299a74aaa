package org.bubble.probe;

import com.common.utils.UmengEvent;
import com.mirvanplug.OpMain;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.bubble.engine.HostAudio;
import org.bubble.engine.HostRenderer;

/** Loads the Android game library into a real JVM and checks the host bridge both ways. */
public final class HostJvmTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static void deleteTree(Path root) throws java.io.IOException {
        try (java.util.stream.Stream<Path> paths = Files.walk(root)) {
            paths.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }

    private static void render(int frames) {
        for (int i = 0; i < frames; i++) HostRenderer.nativeRender(1.0f / 60);
    }

    public static void main(String[] args) throws Exception {
        String archive = args[0];
        Path save = Files.createTempDirectory("bubble-jvm-");
        System.loadLibrary("bubble");
        System.loadLibrary("bubbleprobe");

        // As on the phone: a GL ES 2 surface on this thread, the game data from one archive.
        check(HostProbe.openSurface(720, 1280), "an off-screen GL ES 2 surface opens");
        check(HostRenderer.nativeSetAssetArchive(archive, save.toString() + "/"), "the game data archive opens");
        HostRenderer.nativeInit(720, 1280);
        HostRenderer.nativeSurfaceChanged(720, 1280);
        HostRenderer.nativeRender(1.0f / 60);
        check(OpMain.count("showLaunchAd") == 1, "start-up shows the launch advertisement once");
        check(OpMain.count("callOnRewardAwaken") == 1, "start-up wakes the rewards once");
        check(OpMain.calls.indexOf("showLaunchAd") < OpMain.calls.indexOf("callOnRewardAwaken"),
              "the launch advertisement comes before the reward wake-up");

        render(60);
        check(HostProbe.drawCalls() > 0, "the main menu is drawn through GL ES: " + HostProbe.drawCalls());
        check(HostAudio.indexOf("playBackgroundMusic voice/bgm.ogg", 0) >= 0,
              "the menu's music goes to the Java side: " + HostAudio.calls);

        // A recreated drawing context: no second start-up, and drawing goes on.
        check(HostProbe.recreateSurface(), "the surface's context is recreated");
        HostRenderer.nativeInit(720, 1280);
        check(OpMain.count("showLaunchAd") == 1, "a recreated context starts nothing again");
        render(1);
        check(HostProbe.drawCalls() > 0, "the recreated context is drawn on");

        OpMain.videoReady = true;
        check(HostProbe.isVideoReady(), "callIsVideoReady answers what the host answers (true)");
        OpMain.videoReady = false;
        check(!HostProbe.isVideoReady(), "callIsVideoReady answers what the host answers (false)");

        check(!HostProbe.hasOffer(), "a missing host method answers false");
        HostProbe.share();
        check(OpMain.count("callShare") == 1, "the next call after a missing method works");
        HostProbe.showIcon(1.5f, 2f, 3f, 4f);
        check(OpMain.calls.contains("showIcon(1.5,2.0,3.0,4.0)"), "floats reach the host");

        HostProbe.onEvent("into_level", "level_id", 7);
        HostProbe.onEvent("prop_bomb", "prop_bomb", 1);
        List<String> events = UmengEvent.events;
        check(events.contains("into_level|level_id|7") && events.contains("prop_bomb|prop_bomb|1"),
              "onEvent receives the id, key and value: " + events);

        OpMain.coinsReward(12);
        check(HostProbe.coinsKept() == 12, "the reward callback reaches the game");

        // One aimed shot through the touch entry points, straight up from the launcher.
        HostProbe.openLevel(2);
        render(360);
        int shots = HostProbe.shotsLeft();
        check(shots > 0, "level 2 is in play with shots left: " + shots);
        HostRenderer.nativeTouchBegan(0, 365f, 500f);
        render(2);
        HostRenderer.nativeTouchMoved(0, 360f, 480f);
        render(2);
        HostRenderer.nativeTouchEnded(0, 360f, 480f);
        render(120);
        check(HostProbe.shotsLeft() == shots - 1, "the shot is taken: shots left " + shots + " -> " + HostProbe.shotsLeft());

        // The back key opens the pause dialog, which tells analytics; the key's sound comes first.
        int beforeBack = HostAudio.calls.size();
        check(HostRenderer.nativeKeyDown(4), "the back key is taken");
        render(60);
        check(UmengEvent.events.contains("into_pause|into_pause|1"), "the pause dialog opens: " + UmengEvent.events);
        check(HostAudio.indexOf("playEffect voice/btn.ogg", beforeBack) >= 0,
              "the back key's sound goes to the Java side: " + HostAudio.calls.subList(beforeBack, HostAudio.calls.size()));
        check(!HostRenderer.nativeKeyDown(24), "other keys are left to the host");

        int beforePause = HostAudio.calls.size();
        HostRenderer.nativeOnPause();
        HostRenderer.nativeOnResume();
        int paused = HostAudio.indexOf("pauseBackgroundMusic", beforePause);
        check(paused >= 0 && HostAudio.indexOf("resumeBackgroundMusic", paused) > paused,
              "music pauses in the background and resumes after: " + HostAudio.calls.subList(beforePause, HostAudio.calls.size()));
        String analytics = new String(Files.readAllBytes(save.resolve("analytics.jsonl")), StandardCharsets.UTF_8);
        int start = analytics.indexOf("\"call\":\"startLevel\",\"args\":[\"01\"]");
        int finish = analytics.indexOf("\"call\":\"finishLevel\",\"args\":[\"01\"]");
        check(start >= 0 && finish > start, "analytics records the start-up's level 01");
        check(analytics.contains("applicationDidEnterBackground")
                  && analytics.contains("applicationWillEnterForeground"),
              "analytics records the moves to the background and back");

        System.out.println(failures == 0 ? "all passed" : failures + " failed; save folder kept: " + save);
        if (failures == 0) deleteTree(save);
        System.exit(failures == 0 ? 0 : 1);
    }
}
