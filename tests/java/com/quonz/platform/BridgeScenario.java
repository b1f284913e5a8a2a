package com.quonz.platform;

import com.quonz.brumblet.GameLauncher;

import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * libbrumblet.so driven as an application drives it: loaded with System.load, the game run through the
 * launcher with an input script, then every native called, also from eight threads at once. Exits non-zero
 * with the reason on the first thing that is not as expected.
 * Arguments: calling-thread|own-thread, the library, the input script.
 */
public final class BridgeScenario {
    private BridgeScenario() {}

    static final String FOLLOW_US = "openUrl | https://www.facebook.com/quonz";
    /** The share's message ends with the store page, then comes the picture. */
    static final String SHARE_END = "https://play.google.com/store/apps/details?id=com.quonz.Brumblet | screenshoot.png";

    public static void main(String[] args) throws Exception {
        boolean ownThread = args[0].equals("own-thread");
        GameLauncher.load(new File(args[1]).getAbsolutePath());

        Path data = Files.createTempDirectory("brumblet-jvm-");
        try {
            AppPlatform.keepAll = true;
            String[] game = {"--headless", "--frames", "1950", "--seed", "5", "--lang", "en", "--data-dir",
                             data.toString(), "--script", args[2]};
            int status = ownThread ? GameLauncher.nativeRunGameOnOwnThread(game) : GameLauncher.nativeRunGame(game);
            expect(status == 0, "the game ended with status " + status);
            List<String> calls = AppPlatform.takeCalls();
            expect(calls.size() == 2 && calls.get(0).startsWith("shareMsg | ") && calls.get(0).endsWith(SHARE_END)
                       && calls.get(1).equals(FOLLOW_US),
                   "the game's calls into Java were " + calls);
            System.out.println("the game called Java: " + calls);
        } finally {
            try (Stream<Path> files = Files.walk(data)) {
                files.sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
            }
        }

        AppPlatform.nativeLoadConfig();
        expect(AppConfig.callCount() == 1, "initConfig was called " + AppConfig.callCount() + " times");
        String config = AppConfig.describeLastConfig();
        expect(config.startsWith("java.util.HashMap\n") && config.split("\n").length == 10,
               "the configuration was " + config.split("\n")[0] + " with " + (config.split("\n").length - 1) + " entries");
        AppPlatform.nativeTimeLimit();
        AppPlatform.nativeDidFindMatch("4 players");
        AppPlatform.nativeMatchEnded();
        AppPlatform.nativeOnRealTimeMessageReceived("{\"a\":[1]}");
        AppPlatform.nativeLookupPlayersOver("{\"playerid\":\"p\",\"alias\":\"\\ud800\"}");
        AppPlatform.nativeLookupPlayersOver("{");
        AppPlatform.callEveryNativeFromThreads(8, 2000);
        expect(AppConfig.callCount() == 1 + 8 * 40, "initConfig was called " + AppConfig.callCount() + " times");
        expect(AppPlatform.takeCalls().isEmpty(), "the callbacks called into Java");
        System.out.println("bridge scenario passed (" + args[0] + ")");
    }

    private static void expect(boolean ok, String what) {
        if (!ok) {
            System.err.println("bridge scenario failed: " + what);
            System.exit(1);
        }
    }
}
