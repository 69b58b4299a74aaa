package org.bubble.probe;

import com.common.utils.UmengEvent;
import com.mirvanplug.OpMain;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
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

    public static void main(String[] args) throws Exception {
        String resources = args[0].endsWith("/") ? args[0] : args[0] + "/";
        Path save = Files.createTempDirectory("bubble-jvm-");
        System.loadLibrary("bubble");
        System.loadLibrary("bubbleprobe");

        HostRenderer.nativeSetPaths(resources, save.toString() + "/");
        HostRenderer.nativeInit(720, 1280);
        HostRenderer.nativeRender(1.0f / 60);
        check(OpMain.count("showLaunchAd") == 1, "start-up shows the launch advertisement once");
        check(OpMain.count("callOnRewardAwaken") == 1, "start-up wakes the rewards once");
        check(OpMain.calls.indexOf("showLaunchAd") < OpMain.calls.indexOf("callOnRewardAwaken"),
              "the launch advertisement comes before the reward wake-up");

        // A recreated drawing context: no second start-up.
        HostRenderer.nativeInit(720, 1280);
        check(OpMain.count("showLaunchAd") == 1, "a recreated context starts nothing again");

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

        HostRenderer.nativeOnPause();
        HostRenderer.nativeOnResume();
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
