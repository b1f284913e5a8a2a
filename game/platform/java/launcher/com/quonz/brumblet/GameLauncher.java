package com.quonz.brumblet;

/**
 * Starts the game from Java. The library is loaded from this class, so its JNI_OnLoad finds the
 * application's bridge classes through the class loader that holds them.
 */
public final class GameLauncher {
    private GameLauncher() {}

    /** Loads libbrumblet.so from an absolute path. */
    public static void load(String libraryPath) {
        System.load(libraryPath);
    }

    /** Runs the whole game with these arguments on the calling thread; returns its exit status. */
    public static native int nativeRunGame(String[] args);

    /** Runs the game on a native thread of its own and waits for it; returns its exit status. */
    public static native int nativeRunGameOnOwnThread(String[] args);
}
