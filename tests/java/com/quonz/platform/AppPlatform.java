package com.quonz.platform;

/**
 * Test stand-in for the application's bridge class: records the last call the native side made and lets
 * tests call the native callbacks from Java, the way the application does.
 */
public class AppPlatform {
    private static final AppPlatform instance = new AppPlatform();
    private static String[] lastCall = new String[0];
    private static int calls;
    /** When false, getAppPlatform returns null, as before the application has set up its bridge. */
    public static volatile boolean available = true;

    public static AppPlatform getAppPlatform() {
        return available ? instance : null;
    }

    public static void openUrl(String url) {
        record("openUrl", url);
    }

    public static void shareMsg(String title, String subject, String message, String picture) {
        record("shareMsg", title, subject, message, picture);
    }

    public void showGDTInterstitial(String appId, String placementId) {
        record(this == instance ? "showGDTInterstitial" : "showGDTInterstitial on a stranger", appId, placementId);
    }

    private static synchronized void record(String... call) {
        lastCall = call;
        calls++;
    }

    /** The method name followed by the arguments of the last call. */
    public static synchronized String[] takeLastCall() {
        String[] c = lastCall;
        lastCall = new String[0];
        return c;
    }

    public static synchronized int callCount() {
        return calls;
    }

    public static native void nativeLoadConfig();
    public static native void nativeTimeLimit();
    public static native void nativeDidFindMatch(String players);
    public static native void nativeMatchEnded();
    public static native void nativeOnRealTimeMessageReceived(String json);
    public static native void nativeLookupPlayersOver(String json);

    /** Reports the time limit from a thread of its own, as the application's timer does. */
    public static void reportTimeLimitFromAnotherThread() throws InterruptedException {
        Thread t = new Thread(AppPlatform::nativeTimeLimit);
        t.start();
        t.join();
    }
}
