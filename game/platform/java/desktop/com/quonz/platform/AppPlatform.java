package com.quonz.platform;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * The bridge's Java side on a desktop: links open in the desktop's browser, shares go to the clipboard
 * and an interstitial is a log line. Programs are started with an argument vector, never a shell, and
 * without the deployment settings in their environment.
 */
public final class AppPlatform {
    private static final AppPlatform instance = new AppPlatform();

    private AppPlatform() {}

    public static AppPlatform getAppPlatform() {
        return instance;
    }

    public static void openUrl(String url) {
        String lower = url.toLowerCase(Locale.ROOT);
        if (!(lower.startsWith("https://") || lower.startsWith("http://")) || hasControlCharacter(url)) {
            System.err.println("desktop host: refused to open a link that is not http or https");
            return;
        }
        start(List.of("xdg-open", url), null);
    }

    public static void shareMsg(String title, String subject, String message, String picture) {
        List<List<String>> tools = new ArrayList<>();
        if (System.getenv("WAYLAND_DISPLAY") != null) tools.add(List.of("wl-copy"));
        tools.add(List.of("xclip", "-selection", "clipboard"));
        tools.add(List.of("xsel", "--clipboard", "--input"));
        byte[] text = message.getBytes(StandardCharsets.UTF_8);
        for (List<String> tool : tools) {
            if (start(tool, text)) return;
        }
        System.err.println("desktop host: no clipboard tool (wl-copy, xclip or xsel) took the share text");
    }

    public void showGDTInterstitial(String appId, String placementId) {
        // The ids are deployment settings: not for the log.
        System.err.println("desktop host: a full-screen ad would show here");
    }

    public static native void nativeLoadConfig();
    public static native void nativeTimeLimit();
    public static native void nativeDidFindMatch(String players);
    public static native void nativeMatchEnded();
    public static native void nativeOnRealTimeMessageReceived(String json);
    public static native void nativeLookupPlayersOver(String json);

    private static boolean hasControlCharacter(String s) {
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c < 0x20 || c == 0x7F) return true;
        }
        return false;
    }

    /** Starts the program; with input, writes it to the program's stdin and waits for success. */
    private static boolean start(List<String> command, byte[] input) {
        ProcessBuilder builder = new ProcessBuilder(command);
        builder.environment().keySet().removeAll(AppConfig.KEYS);
        builder.redirectOutput(ProcessBuilder.Redirect.DISCARD);
        builder.redirectError(ProcessBuilder.Redirect.INHERIT);
        if (input == null) builder.redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")));
        try {
            Process p = builder.start();
            if (input == null) return true;
            try (OutputStream in = p.getOutputStream()) {
                in.write(input);
            }
            return p.waitFor() == 0;
        } catch (IOException e) {
            return false;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return false;
        }
    }
}
