package com.quonz.platform;

/**
 * Test stand-in for the application's bridge class: records the last call the native side made and lets
 * tests call the native callbacks from Java, the way the application does.
 */
public class AppPlatform {
    private static final AppPlatform instance = new AppPlatform();
    private static String[] lastCall = new String[0];
    private static int calls;
    private static final java.util.List<String> allCalls = new java.util.ArrayList<>();
    /** When true, every call is also kept, as one line of its name and arguments, for takeCalls. */
    public static volatile boolean keepAll;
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
        if (keepAll) allCalls.add(String.join(" | ", call));
    }

    /** The calls kept since the last take, oldest first. */
    public static synchronized java.util.List<String> takeCalls() {
        java.util.List<String> c = new java.util.ArrayList<>(allCalls);
        allCalls.clear();
        return c;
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

    /**
     * Calls every native from this many Java threads at once, each also ending the match now and then,
     * the way the application's services call back on threads of their own.
     */
    public static void callEveryNativeFromThreads(int threads, int rounds) throws InterruptedException {
        Thread[] workers = new Thread[threads];
        for (int t = 0; t < threads; t++) {
            final int id = t;
            workers[t] = new Thread(() -> {
                for (int i = 0; i < rounds; i++) {
                    nativeOnRealTimeMessageReceived("{\"from\":" + id + ",\"round\":" + i + "}");
                    nativeLookupPlayersOver("{\"playerid\":\"p" + id + "\",\"alias\":\"\\udc00\"}");
                    nativeDidFindMatch(Integer.toString(i));
                    if (i % 7 == id % 7) nativeMatchEnded();
                    if (i % 50 == 0) nativeLoadConfig();
                    if (i % 100 == 0) nativeTimeLimit();
                }
            });
        }
        for (Thread w : workers) w.start();
        for (Thread w : workers) w.join();
    }

    /** Reports the time limit from a thread of its own, as the application's timer does. */
    public static void reportTimeLimitFromAnotherThread() throws InterruptedException {
        Thread t = new Thread(AppPlatform::nativeTimeLimit);
        t.start();
        t.join();
    }
}
