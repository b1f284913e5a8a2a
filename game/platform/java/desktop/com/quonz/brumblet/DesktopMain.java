package com.quonz.brumblet;

import com.quonz.platform.AppPlatform;

import java.io.File;
import java.net.URISyntaxException;

/**
 * Runs the game through libbrumblet.so as a phone app would: loads the library, hands the deployment
 * settings over, then starts the game with the command line given.
 */
public final class DesktopMain {
    private DesktopMain() {}

    public static void main(String[] args) throws URISyntaxException {
        String library = System.getProperty("brumblet.library");
        if (library == null) {
            // Beside the jar, where the build puts both.
            File jar = new File(DesktopMain.class.getProtectionDomain().getCodeSource().getLocation().toURI());
            library = new File(jar.getParentFile(), "libbrumblet.so").getAbsolutePath();
        }
        GameLauncher.load(new File(library).getAbsolutePath());
        AppPlatform.nativeLoadConfig();
        System.exit(GameLauncher.nativeRunGame(args));
    }
}
