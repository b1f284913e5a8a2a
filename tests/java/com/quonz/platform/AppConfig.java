package com.quonz.platform;

import java.util.Map;
import java.util.TreeMap;

/** Test stand-in for the application's configuration receiver: keeps what initConfig was given. */
public class AppConfig {
    private static Object lastConfig;
    private static int calls;

    public static synchronized void initConfig(java.util.HashMap<String, String> config) {
        lastConfig = config;
        calls++;
    }

    public static synchronized int callCount() {
        return calls;
    }

    /**
     * The last map as "class" then one "key=value" line per entry in key order; an entry whose key or
     * value is not a java.lang.String shows as "key=<not a String>".
     */
    public static synchronized String describeLastConfig() {
        if (lastConfig == null) return "null";
        StringBuilder sb = new StringBuilder(lastConfig.getClass().getName());
        TreeMap<String, String> sorted = new TreeMap<>();
        for (Map.Entry<?, ?> e : ((Map<?, ?>) lastConfig).entrySet()) {
            boolean strings = e.getKey() instanceof String && e.getValue() instanceof String;
            sorted.put(String.valueOf(e.getKey()), strings ? (String) e.getValue() : "<not a String>");
        }
        for (Map.Entry<String, String> e : sorted.entrySet()) sb.append('\n').append(e.getKey()).append('=').append(e.getValue());
        return sb.toString();
    }
}
