package com.quonz.platform;

import java.util.Arrays;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** The desktop's receiver of the deployment settings, which the game reads from its settings files. */
public final class AppConfig {
    /** The names of the settings; they are kept out of every program the host starts. */
    public static final List<String> KEYS = Collections.unmodifiableList(Arrays.asList(
            "ADGDT_APP_ID", "ADGDT_BANNER_ID", "ADGDT_INTERSTITIAL_ID", "ADMOB_BANNER_ID",
            "ADMOB_INTERSTITIAL_ID", "CHARTBOOST_ID", "CHARTBOOST_SIGNATURE", "KTPLAY_KEY", "KTPLAY_SECRET"));

    private static Map<String, String> config = Collections.emptyMap();

    private AppConfig() {}

    public static synchronized void initConfig(HashMap<String, String> settings) {
        config = settings == null ? Collections.emptyMap() : new HashMap<>(settings);
    }

    /** A setting's value, "" when the deployment did not set it. */
    public static synchronized String get(String key) {
        return config.getOrDefault(key, "");
    }
}
